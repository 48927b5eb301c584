#pragma once
// Signed distances for procedural sprites, in base pixels (negative inside): the shapes a
// sprite's outline is built from, each exact, so unions (min) and cuts (max with the negated
// other) stay anti-aliased when painted at any size. And the dither every painting shares.
#include <algorithm>
#include <cmath>

#include "platform/scene/math.h"

namespace glint::shape {

// Distance to the segment a-b (a capsule of radius r is SegmentDistance - r).
// Never negative; a == b gives the distance to that point.
inline float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float t = mathf::Clamp01(Vec2::Dot(p - a, ab) / std::max(ab.sqrMagnitude(), 1e-6f));
    return (p - (a + ab * t)).magnitude();
}

// A convex or concave polygon (even-odd rule for the sign).
// `n` points of `v` in order, closed back to the first; fewer than 1 gives 1e9 (far outside).
inline float PolygonDistance(Vec2 p, const Vec2* v, int n) {
    float d = 1e9f;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        d = std::min(d, SegmentDistance(p, v[j], v[i]));
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// An axis-aligned box of half size `half` with corners rounded by `radius`.
// `radius` from 0 to the smaller half size; the box keeps its outer size as the radius grows.
inline float BoxDistance(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    Vec2 q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Interleaved gradient noise in 0..1: a fixed, even dither that hides 8-bit steps in gradients.
// The same value for the same pixel every time, in 0..1.
inline float Dither(int x, int y) {
    float f = 0.06711056f * static_cast<float>(x) + 0.00583715f * static_cast<float>(y);
    f = 52.9829189f * (f - std::floor(f));
    return f - std::floor(f);
}

}  // namespace glint::shape
