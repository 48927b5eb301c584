/*
 * Measures the lit area by sweeping a ray direction around the light and adding up the pieces
 * between successive events. Compute gathers the physics shapes, moves them so that the light is
 * at (0, 0), and turns them into segments and circles. AddPrim stores each with start and end
 * events, while AddAngle adds split points where the nearest shape may change in between. After
 * sorting, the sweep keeps the set of shapes under the ray and asks Distance which is nearest in
 * each piece. The member vectors are scratch reused between calls, so one instance serves one call
 * at a time, and the range and cone fields must be set before the helpers run.
 */
#include "bench/exact_visibility.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/runtime.h"

namespace glint::bench {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Positive when b lies counter-clockwise from a; the facing and ordering tests below rely on this
// sign.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }
}  // namespace

// Distance from the light along the unit direction d. The segment is treated as its infinite line,
// so callers must ask only for directions inside the primitive's angular interval. For a = (2,
// -1), b = (2, 1), d = (1, 0): den = 2, the numerator is 4, and t = 2.
double ExactVisibility::Distance(const Prim& p, DVec d) const {
    if (p.kind == 0) {
        const double ex = p.b.x - p.a.x, ey = p.b.y - p.a.y;
        const double den = Cross(d.x, d.y, ex, ey);
        // Returning the range means no hit, since the sweep accepts only distances strictly below
        // it.
        if (den == 0) return range_;
        const double t = Cross(p.a.x, p.a.y, ex, ey) / den;
        return t < 0 ? range_ : t;
    }
    // `along` is the centre's projection on the ray and `side` its offset from it, so h is half
    // the chord squared. A centre at (5, 0) with radius 3 and d = (1, 0) gives 5 - sqrt(9) = 2,
    // the near side.
    const double along = d.x * p.a.x + d.y * p.a.y, side = Cross(d.x, d.y, p.a.x, p.a.y);
    const double h = p.r * p.r - side * side;
    if (h < 0 || along < 0) return range_;
    return along - std::sqrt(h);
}

void ExactVisibility::AddAngle(DVec p) {
    double u = std::atan2(p.y, p.x) - start_;
    // Wraps the angle into one turn counted from the start of the cone: -pi/2 with a start of pi/2
    // gives -pi, which becomes pi.
    u -= kTwoPi * std::floor(u / kTwoPi);
    if (full_ || u <= span_) events_.push_back({u, -1, false});
}

// Adds the primitive's angular interval (split where it wraps, clipped to the cone).
void ExactVisibility::AddPrim(const Prim& p) {
    double lo, width;
    if (p.kind == 0) {
        const double c = Cross(p.a.x, p.a.y, p.b.x, p.b.y);
        const double la = std::hypot(p.a.x, p.a.y), lb = std::hypot(p.b.x, p.b.y);
        // c is la * lb times the sine of the angle between the ends, so the tolerance does not
        // depend on scale. An end exactly at the light gives 0 <= 0 and is dropped too.
        if (std::fabs(c) <= 1e-12 * la * lb) return;  // seen end on: no width
        // Orders the ends counter-clockwise, so the interval runs from `first` and its width is
        // positive and below pi.
        const DVec first = c > 0 ? p.a : p.b, second = c > 0 ? p.b : p.a;
        lo = std::atan2(first.y, first.x);
        width = std::atan2(c > 0 ? c : -c, first.x * second.x + first.y * second.y);
    } else {
        const double d = std::hypot(p.a.x, p.a.y);
        // The cap keeps asin in its domain when the light touches the circle and rounding puts r /
        // d above 1.
        const double half = std::asin(std::min(1.0, p.r / d));
        lo = std::atan2(p.a.y, p.a.x) - half;
        width = 2 * half;
    }
    const int index = static_cast<int>(prims_.size());
    prims_.push_back(p);
    double u = lo - start_;
    u -= kTwoPi * std::floor(u / kTwoPi);
    const double limit = full_ ? kTwoPi : span_;
    // The second copy, one turn back, catches the part that wraps past zero. On a full disc, u =
    // 6.14 with width 0.5 gives 6.14 to 6.28 from the first copy and 0 to 0.36 from the second.
    // Empty parts add no events, so each stored start lies strictly before its end.
    for (double base : {u, u - kTwoPi}) {
        const double s = std::max(base, 0.0), e = std::min(base + width, limit);
        if (e > s) {
            events_.push_back({s, index, true});
            events_.push_back({e, index, false});
        }
    }
}

ExactVisibility::Result ExactVisibility::Compute(Runtime& rt, Vec2 origin, float range, LayerMask mask,
                                                 double coneStart, double coneSpan) {
    Result res;
    prims_.clear();
    events_.clear();
    inside_.clear();
    fixturePrims_.clear();
    range_ = range;
    full_ = coneSpan >= kTwoPi;
    // Starting a full disc at -pi lines the sweep up with the range of atan2.
    start_ = full_ ? -kTwoPi / 2 : coneStart;
    span_ = full_ ? kTwoPi : coneSpan;
    PhysicsWorld* world = rt.GetSystem<PhysicsWorld>();
    // Written as a negation so that a NaN range also returns the empty result.
    if (!world || !(range > 0)) return res;
    world->Flush();

    // Gathering is linear in the shapes in reach: the physics module reports each fixture once.
    world->QueryShapes({{origin.x - range, origin.y - range}, {origin.x + range, origin.y + range}}, mask, origin,
                       shapes_);
    std::erase_if(shapes_, [](const PhysicsWorld::WorldShape& w) { return w.trigger; });
    for (const auto& w : shapes_)
        if (w.holdsProbe) inside_.push_back(w.collider);
    // Sorted for the binary search below. The exclusion goes by collider and not by shape: if one
    // shape of a collider holds the light, its other shapes are dropped as well.
    std::sort(inside_.begin(), inside_.end());
    if (!inside_.empty())
        std::erase_if(shapes_, [&](const PhysicsWorld::WorldShape& w) {
            return std::binary_search(inside_.begin(), inside_.end(), static_cast<void*>(w.collider));
        });

    const double R = range, R2 = R * R;
    // Converts to double before subtracting, so little precision is lost far from the world
    // origin.
    auto rel = [&](Vec2 w) { return DVec{static_cast<double>(w.x) - origin.x, static_cast<double>(w.y) - origin.y}; };
    // Tests the point of the segment closest to the light, not its ends. From (3, -4) to (3, 4), t
    // = 0.5 gives (3, 0), which is within a range of 4 although both ends are 5 away. A
    // zero-length segment falls back to its first point.
    auto segInReach = [&](DVec a, DVec b) {
        const double ex = b.x - a.x, ey = b.y - a.y, ll = ex * ex + ey * ey;
        double t = ll > 0 ? -(a.x * ex + a.y * ey) / ll : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double px = a.x + ex * t, py = a.y + ey * t;
        return px * px + py * py < R2;
    };
    using Kind = PhysicsWorld::WorldShape::Kind;
    for (int fi = 0; fi < static_cast<int>(shapes_.size()); ++fi) {
        const PhysicsWorld::WorldShape& w = shapes_[static_cast<size_t>(fi)];
        const int first = static_cast<int>(prims_.size());
        if (w.kind == Kind::Polygon) {
            for (int i = 0; i < w.count; ++i) {
                const DVec a = rel(w.points[i]);
                const DVec b = rel(w.points[(i + 1) % w.count]);
                // Counter-clockwise outline: a side facing away from the light is never the nearest.
                if (Cross(b.x - a.x, b.y - a.y, -a.x, -a.y) <= 0) continue;
                if (segInReach(a, b)) AddPrim({0, a, b, 0, fi});
            }
        } else if (w.kind == Kind::Edge) {
            // An edge has no inside, so it skips the facing test and blocks light from both sides.
            const DVec a = rel(w.points[0]), b = rel(w.points[1]);
            if (segInReach(a, b)) AddPrim({0, a, b, 0, fi});
        } else {
            const DVec p = rel(w.center);
            const double r = w.radius;
            if (std::hypot(p.x, p.y) - r < R) AddPrim({1, p, p, r, fi});
        }
        // Recorded even when the shape added nothing, because the index into this list must match
        // the index into shapes_.
        fixturePrims_.push_back({first, static_cast<int>(prims_.size()) - first});
    }
    res.primitives = static_cast<int>(prims_.size());

    // Where the nearest shape can change other than at an end: crossings between shapes whose
    // boxes overlap, and crossings with the range circle.
    auto segCircle = [&](DVec a, DVec b, DVec c, double r) {
        // Solves |a + t * e - c| = r for t and keeps the roots on the segment. From (3, -4) to (3,
        // 4) against radius 4 at the light, t is about 0.17 and 0.83, which are the points (3,
        // -2.65) and (3, 2.65).
        const double ex = b.x - a.x, ey = b.y - a.y, fx = a.x - c.x, fy = a.y - c.y;
        const double A = ex * ex + ey * ey, B = 2 * (fx * ex + fy * ey), C = fx * fx + fy * fy - r * r;
        const double disc = B * B - 4 * A * C;
        if (A == 0 || disc < 0) return;
        const double sq = std::sqrt(disc);
        for (double t : {(-B - sq) / (2 * A), (-B + sq) / (2 * A)})
            if (t >= 0 && t <= 1) AddAngle({a.x + ex * t, a.y + ey * t});
    };
    auto circleCircle = [&](DVec c0, double r0, DVec c1, double r1) {
        const double dx = c1.x - c0.x, dy = c1.y - c0.y, d = std::hypot(dx, dy);
        if (d == 0 || d > r0 + r1 || d < std::fabs(r0 - r1)) return;
        // `a` is the distance from c0 to the common chord and h half the chord's length. Radii of
        // 5 with centres 6 apart give a = 3 and h = 4. The max guards the root against rounding
        // when the circles only touch.
        const double a = (r0 * r0 - r1 * r1 + d * d) / (2 * d), h = std::sqrt(std::max(0.0, r0 * r0 - a * a));
        const double mx = c0.x + a * dx / d, my = c0.y + a * dy / d;
        AddAngle({mx + h * dy / d, my - h * dx / d});
        AddAngle({mx - h * dy / d, my + h * dx / d});
    };
    auto cross = [&](const Prim& p, const Prim& q) {
        if (p.kind == 0 && q.kind == 0) {
            const double ex = p.b.x - p.a.x, ey = p.b.y - p.a.y, gx = q.b.x - q.a.x, gy = q.b.y - q.a.y;
            const double den = Cross(ex, ey, gx, gy);
            // Parallel sides need no split: if they overlap on one line, the nearest can change
            // only at their ends, which already have events.
            if (den == 0) return;
            const double wx = q.a.x - p.a.x, wy = q.a.y - p.a.y;
            const double s = Cross(wx, wy, gx, gy) / den, t = Cross(wx, wy, ex, ey) / den;
            if (s >= 0 && s <= 1 && t >= 0 && t <= 1) AddAngle({p.a.x + ex * s, p.a.y + ey * s});
        } else if (p.kind == 0) {
            segCircle(p.a, p.b, q.a, q.r);
        } else if (q.kind == 0) {
            segCircle(q.a, q.b, p.a, p.r);
        } else {
            circleCircle(p.a, p.r, q.a, q.r);
        }
    };
    const DVec zero{0, 0};
    // A piece is judged by a single direction, so it must not be partly inside and partly beyond
    // the range; these splits prevent that.
    for (const Prim& p : prims_) {
        if (p.kind == 0) segCircle(p.a, p.b, zero, R);
        else circleCircle(zero, R, p.a, p.r);
    }
    // Sort and sweep over the fixtures' boxes.
    std::vector<std::pair<float, int>>& order = order_;
    order.clear();
    for (int fi = 0; fi < static_cast<int>(shapes_.size()); ++fi)
        if (fixturePrims_[static_cast<size_t>(fi)].second > 0)
            order.push_back({shapes_[static_cast<size_t>(fi)].box.min.x, fi});
    std::sort(order.begin(), order.end());
    // Boxes are sorted by left side, so the inner loop can stop at the first one starting beyond
    // the right side of box i. Starting at i + 1 visits each pair once and never pairs a fixture
    // with itself.
    for (size_t i = 0; i < order.size(); ++i) {
        const Aabb2D bi = shapes_[static_cast<size_t>(order[i].second)].box;
        for (size_t j = i + 1; j < order.size() && order[j].first <= bi.max.x; ++j) {
            const Aabb2D bj = shapes_[static_cast<size_t>(order[j].second)].box;
            if (bj.min.y > bi.max.y || bj.max.y < bi.min.y) continue;
            auto [fa, na] = fixturePrims_[static_cast<size_t>(order[i].second)];
            auto [fb, nb] = fixturePrims_[static_cast<size_t>(order[j].second)];
            for (int x = fa; x < fa + na; ++x)
                for (int y = fb; y < fb + nb; ++y) cross(prims_[static_cast<size_t>(x)], prims_[static_cast<size_t>(y)]);
        }
    }

    // The order among equal angles does not matter, as pieces of zero width are skipped.
    std::sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.u < b.u; });
    active_.clear();
    // Position of each primitive in active_, or -1 while it is not under the ray.
    slot_.assign(prims_.size(), -1);
    double area = 0;
    double prev = 0;
    auto piece = [&](double ua, double ub) {
        if (!(ub > ua)) return;
        // No shapes swap order between two events, so the nearest one at the middle direction is
        // the nearest across the whole piece.
        const double um = 0.5 * (ua + ub) + start_;
        const DVec dm{std::cos(um), std::sin(um)};
        int best = -1;
        double bestT = R;
        for (int k : active_) {
            const double t = Distance(prims_[static_cast<size_t>(k)], dm);
            if (t < bestT) bestT = t, best = k;
        }
        res.pieces += 1;
        if (best < 0) {
            // Nothing within range: a full sector of the light's disc.
            area += 0.5 * R2 * (ub - ua);
            return;
        }
        const Prim& p = prims_[static_cast<size_t>(best)];
        const DVec da{std::cos(ua + start_), std::sin(ua + start_)}, db{std::cos(ub + start_), std::sin(ub + start_)};
        const double ta = Distance(p, da), tb = Distance(p, db);
        // Triangle from the light to the two hit points. The wall from (2, -1) to (2, 1) gives 0.5
        // * 5 * 0.8 = 2, half of base 2 times height 2.
        area += 0.5 * ta * tb * std::fabs(Cross(da.x, da.y, db.x, db.y));
        if (p.kind == 1) {  // minus the part of the circle that bulges towards the light
            const double ax = da.x * ta - p.a.x, ay = da.y * ta - p.a.y, bx = db.x * tb - p.a.x, by = db.y * tb - p.a.y;
            // phi is the angle between the hit points seen from the circle's centre. The triangle
            // ends at their chord, so the circular segment in front of it is taken off: radius 1
            // and phi = pi/2 remove about 0.285.
            const double phi = std::atan2(std::fabs(Cross(ax, ay, bx, by)), ax * bx + ay * by);
            area -= 0.5 * p.r * p.r * (phi - std::sin(phi));
        }
    };
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        // The piece before the event is closed first, while active_ still describes it.
        piece(prev, e.u);
        prev = e.u;
        if (e.prim < 0) continue;
        if (e.start) {
            slot_[static_cast<size_t>(e.prim)] = static_cast<int>(active_.size());
            active_.push_back(e.prim);
        } else if (int s = slot_[static_cast<size_t>(e.prim)]; s >= 0) {
            // Removes in constant time by moving the last entry into the gap. The slot is set to
            // -1 after the move, since the last entry may be the one being removed.
            const int last = active_.back();
            active_[static_cast<size_t>(s)] = last;
            slot_[static_cast<size_t>(last)] = s;
            active_.pop_back();
            slot_[static_cast<size_t>(e.prim)] = -1;
        }
    }
    // Closes the sweep from the last event to the end of the cone. With no shapes this is the only
    // piece, and a full disc yields pi * R * R.
    piece(prev, span_);
    res.area = area;
    return res;
}

}  // namespace glint::bench
