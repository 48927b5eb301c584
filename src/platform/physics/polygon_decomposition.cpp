/*
 * Splits an outline into convex pieces by ear clipping: corners are cleaned and put in
 * counter-clockwise order, triangles are cut off one by one, then neighbours are merged greedily.
 * Until the end, pieces hold indices into the cleaned corner list, so a shared edge is found by
 * comparing integers. The turn tests rest on the sign of Cross and need that counter-clockwise
 * order.
 */
#include "platform/physics/polygon_decomposition.h"

#include <algorithm>
#include <cmath>

namespace glint {
namespace {

// Twice the signed area of triangle o, a, b; positive when b lies left of the line from o to a.
// (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for counter-clockwise corners.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Closed triangle: a point on an edge blocks the ear too, which keeps the cut simple.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// The small negative tolerance lets nearly straight corners pass despite rounding.
bool Convex(const std::vector<int>& poly, const std::vector<Vec2>& v) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = v[poly[i]], b = v[poly[(i + 1) % n]], c = v[poly[(i + 2) % n]];
        if (Cross(a, b, c) < -1e-7f) return false;
    }
    return true;
}

// Merged outline of p and q along their shared edge, or empty if they share none.
std::vector<int> Merge(const std::vector<int>& p, const std::vector<int>& q) {
    size_t np = p.size(), nq = q.size();
    // Both pieces run counter-clockwise, so a shared edge goes a to b in one and b to a in the
    // other. {0,1,2} and {0,2,3} share 2-0 and give {0,1,2,3}.
    for (size_t i = 0; i < np; ++i) {
        int a = p[i], b = p[(i + 1) % np];
        for (size_t j = 0; j < nq; ++j) {
            if (q[j] != b || q[(j + 1) % nq] != a) continue;
            std::vector<int> m;
            for (size_t k = 0; k < np; ++k) m.push_back(p[(i + 1 + k) % np]);  // b ... a
            for (size_t k = 2; k < nq; ++k) m.push_back(q[(j + k) % nq]);      // after a, before b
            return m;
        }
    }
    return {};
}

// The strict signs mean that segments which only touch or lie along each other don't count as
// crossing.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool CrossesItself(const std::vector<Vec2>& v) {
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing corner
            if (SegmentsCross(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n])) return true;
        }
    return false;
}

}  // namespace

// Appends to out. False with nothing added means a degenerate outline; false for a crossing one
// can still come with pieces.
bool DecomposePolygon(const std::vector<Vec2>& outline, int maxVertices, std::vector<std::vector<Vec2>>& out) {
    // Drop repeated corners (including a closing copy of the first one).
    std::vector<Vec2> v;
    // The limit is on squared length, so corners within 1e-5 of the last kept one are dropped.
    for (Vec2 p : outline)
        if (v.empty() || (p - v.back()).sqrMagnitude() > 1e-10f) v.push_back(p);
    while (v.size() > 1 && (v.front() - v.back()).sqrMagnitude() <= 1e-10f) v.pop_back();
    if (v.size() < 3) return false;
    float area = SignedArea(v);
    if (std::fabs(area) < 1e-7f) return false;
    if (area < 0) std::reverse(v.begin(), v.end());

    std::vector<int> ring(v.size());
    for (size_t i = 0; i < v.size(); ++i) ring[i] = static_cast<int>(i);
    std::vector<std::vector<int>> pieces;
    bool simple = !CrossesItself(v);
    int guard = 0;
    while (ring.size() > 3) {
        size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
            Vec2 a = v[ia], b = v[ib], c = v[ic];
            float turn = Cross(a, b, c);
            if (turn < 0) continue;  // reflex corner
            if (turn == 0) {          // straight corner: drop it, no triangle
                ring.erase(ring.begin() + static_cast<long>(i));
                clipped = true;
                break;
            }
            bool blocked = false;
            for (size_t k = 0; k < n && !blocked; ++k) {
                int ik = ring[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                Vec2 p = v[ik];
                // Another index can share a position where the outline touches itself; the closed
                // triangle test would count it as blocking.
                if (p == a || p == b || p == c) continue;
                blocked = InTriangle(p, a, b, c);
            }
            if (blocked) continue;
            pieces.push_back({ia, ib, ic});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (!clipped || ++guard > 100000) {  // no ear: the outline crosses itself
            // Pieces cut so far are kept; the rest of the ring is left out.
            simple = false;
            break;
        }
    }
    if (ring.size() == 3 && Cross(v[ring[0]], v[ring[1]], v[ring[2]]) > 0) pieces.push_back(ring);

    // Merge neighbours while the result stays convex and small enough.
    bool merged = true;
    // Each merge erases a piece and shifts the indices, so both loops stop and the search starts
    // over.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i)
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                // The two shared corners count once: two triangles give 3 + 3 - 2 = 4.
                if (static_cast<int>(pieces[i].size() + pieces[j].size()) - 2 > maxVertices) continue;
                std::vector<int> m = Merge(pieces[i], pieces[j]);
                if (m.empty() || !Convex(m, v)) continue;
                pieces[i] = std::move(m);
                pieces.erase(pieces.begin() + static_cast<long>(j));
                merged = true;
            }
    }
    for (auto& p : pieces) {
        std::vector<Vec2> pts;
        for (int i : p) pts.push_back(v[i]);
        out.push_back(std::move(pts));
    }
    return simple;
}

}  // namespace glint
