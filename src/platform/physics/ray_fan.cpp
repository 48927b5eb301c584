#include "platform/physics/ray_fan.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/runtime.h"

// Each gathered polygon keeps one numerator per side in a fixed array.
static_assert(glint::RayFan::kPolygonSides == b2_maxPolygonVertices,
              "RayFan's polygon side count must match Box2D's b2_maxPolygonVertices");

namespace glint {

namespace {
// The physics module keeps each fixture's collider in its user data.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

struct Gather : b2QueryCallback {
    std::vector<b2Fixture*>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        // Once per fixture: only shapes of several children (chains) have several proxies.
        if (f->GetShape()->GetChildCount() == 1 || std::find(out->begin(), out->end(), f) == out->end())
            out->push_back(f);
        return true;
    }
};

// A cheap angle: increases with the direction's angle from +x, 0 to 4 over the full turn.
float PseudoAngle(float x, float y) {
    float s = std::fabs(x) + std::fabs(y);
    if (s == 0) return 0;
    if (y >= 0) return x >= 0 ? y / s : 1 - x / s;
    return x < 0 ? 2 - y / s : 3 + x / s;
}

// True when a segment from the origin along unit `d` for `length` cannot touch the circle of
// `radius` about `v` (relative to the origin): behind it, past the end, or too far to the side.
bool MissesCircle(Vec2 v, Vec2 d, float radius, float length) {
    const float along = v.x * d.x + v.y * d.y;
    if (along < -radius || along > length + radius) return true;
    const float side = v.x * d.y - v.y * d.x;
    return side > radius || side < -radius;
}
}  // namespace

void RayFan::Reserve(size_t shapes) {
    fixtures_.reserve(shapes);
    shapes_.reserve(shapes);
    nearestFirst_.reserve(shapes);
    ringShapes_.reserve(shapes);
    allHits_.reserve(64);
    inside_.reserve(8);
    // A shape near the light spans many sectors, a few near ones (the shot passing by) all of them.
    sectorShapes_.reserve(shapes * 8 + 8 * static_cast<size_t>(kSectors));
}

// What of Box2D's ray test depends only on the origin, worked out as b2PolygonShape::RayCast and
// b2CircleShape::RayCast work it out (the same operations in the same order).
void RayFan::Prepare(Shape& s) const {
    const b2Shape* shape = s.fixture->GetShape();
    const b2Transform& xf = s.fixture->GetBody()->GetTransform();
    const b2Vec2 p1(origin_.x, origin_.y);
    s.polygon = nullptr;
    if (shape->GetType() == b2Shape::e_polygon) {
        const auto* poly = static_cast<const b2PolygonShape*>(shape);
        const b2Vec2 o = b2MulT(xf.q, p1 - xf.p);
        s.kind = Kind::Polygon;
        s.polygon = poly;
        s.qc = xf.q.c, s.qs = xf.q.s, s.px = xf.p.x, s.py = xf.p.y, s.ox = o.x, s.oy = o.y;
        for (int i = 0; i < poly->m_count; ++i)
            s.numerator[static_cast<size_t>(i)] = b2Dot(poly->m_normals[i], poly->m_vertices[i] - o);
    } else if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        const b2Vec2 position = xf.p + b2Mul(xf.q, circle->m_p);
        const b2Vec2 d = p1 - position;
        s.kind = Kind::Circle;
        s.ox = d.x, s.oy = d.y;
        s.b = b2Dot(d, d) - circle->m_radius * circle->m_radius;
    } else {
        s.kind = Kind::Other;
    }
}

bool RayFan::Begin(Runtime& rt, Vec2 origin, float distance, LayerMask mask, float ring) {
    shapes_.clear();
    inside_.clear();
    fixtures_.clear();
    ringShapes_.clear();
    active_ = false;
    rt_ = &rt;
    PhysicsWorld* world = rt.GetSystem<PhysicsWorld>();
    if (!world || !(distance > 0)) return false;
    world->Flush();
    mask_ = mask;
    origin_ = origin;
    length_ = std::min(distance, 1e6f);
    ring_ = ring;

    b2AABB box;
    // With a ring, a little beyond the rays' reach: the ring's segments end on the range circle,
    // and those along the axes would otherwise end on the box's edge, outside what CastAll answers.
    const float beyond = ring > 0 ? 0.1f + 1e-3f * length_ : 0.0f;
    box.lowerBound = {origin.x - length_ - beyond, origin.y - length_ - beyond};
    box.upperBound = {origin.x + length_ + beyond, origin.y + length_ + beyond};
    boxMin_ = {box.lowerBound.x, box.lowerBound.y};
    boxMax_ = {box.upperBound.x, box.upperBound.y};
    Gather g;
    g.out = &fixtures_;
    world->world_->QueryAABB(&g, box);

    const b2Vec2 o(origin.x, origin.y);
    // The ring runs from `ring` out to the gathering distance, each end widened against rounding.
    const float slack = 1e-3f * (1.0f + ring + length_ + std::fabs(origin.x) + std::fabs(origin.y));
    const float ringFrom = ring > 0 ? ring - slack : 0;
    ringTo_ = length_ + slack;
    for (b2Fixture* f : fixtures_) {
        Collider2D* c = ColliderOf(f);
        if (!c || f->IsSensor() || !mask.Contains(c->gameObject()->layer())) continue;
        const b2Shape* shape = f->GetShape();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB b;
            shape->ComputeAABB(&b, f->GetBody()->GetTransform(), child);
            // A ray does not hit the collider it starts in; any fixture holding the origin is
            // gathered (and holds it within its bounds).
            if (child == 0 && o.x >= b.lowerBound.x && o.x <= b.upperBound.x && o.y >= b.lowerBound.y &&
                o.y <= b.upperBound.y && f->TestPoint(o) && std::find(inside_.begin(), inside_.end(), c) == inside_.end())
                inside_.push_back(c);
            const Vec2 lo{b.lowerBound.x, b.lowerBound.y}, hi{b.upperBound.x, b.upperBound.y};
            const float grow = 1e-3f * (1.0f + std::fabs(lo.x) + std::fabs(lo.y) + std::fabs(hi.x) + std::fabs(hi.y));
            const Vec2 center = (lo + hi) * 0.5f;
            const float radius = (hi - lo).magnitude() * 0.5f + grow;
            const float d = (center - origin).magnitude();
            if (ring > 0 && d + radius >= ringFrom && d - radius <= ringTo_)
                ringShapes_.push_back({f, child, c, center, radius});
            const float nearest = d - radius;
            if (nearest > length_) continue;  // out of every ray's reach
            Shape s{};
            s.fixture = f, s.child = child, s.collider = c, s.center = center, s.radius = radius, s.nearest = nearest;
            shapes_.push_back(s);  // sectors and the ray test's constants below
        }
    }
    std::erase_if(shapes_, [this](const Shape& s) {
        return std::find(inside_.begin(), inside_.end(), s.collider) != inside_.end();
    });
    for (Shape& s : shapes_) Prepare(s);
    // Each sector lists its shapes nearest first: a ray stops looking once the next circle lies
    // beyond its hit. The order among equally near shapes changes no hit (the tie rule decides).
    nearestFirst_.clear();
    for (size_t i = 0; i < shapes_.size(); ++i) nearestFirst_.push_back({shapes_[i].nearest, static_cast<int>(i)});
    std::sort(nearestFirst_.begin(), nearestFirst_.end(),
              [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first < b.first; });

    // The sectors each circle spans, one more on either side against rounding.
    constexpr float kPerUnit = kSectors / 4.0f;
    sectorStart_.fill(0);
    for (Shape& s : shapes_) {
        const Vec2 v = s.center - origin;
        const float d = v.magnitude();
        if (d <= s.radius * 1.01f + 1e-3f) {  // at or around the origin: every direction
            s.firstSector = 0;
            s.sectorCount = kSectors;
        } else {
            // The two tangent directions: v turned either way by the half angle the circle spans.
            const float sh = s.radius / d, ch = std::sqrt(1.0f - sh * sh);
            const float lo = PseudoAngle(v.x * ch + v.y * sh, v.y * ch - v.x * sh);
            const float hi = PseudoAngle(v.x * ch - v.y * sh, v.y * ch + v.x * sh);
            int first = static_cast<int>(std::floor(lo * kPerUnit)) - 1;
            int last = static_cast<int>(std::floor(hi * kPerUnit)) + 1;
            if (last < first) last += kSectors;  // wraps through +x
            s.firstSector = (first + kSectors) % kSectors;
            s.sectorCount = std::min(last - first + 1, kSectors);
        }
        for (int k = 0; k < s.sectorCount; ++k) ++sectorStart_[static_cast<size_t>((s.firstSector + k) % kSectors) + 1];
    }
    for (int k = 0; k < kSectors; ++k) sectorStart_[static_cast<size_t>(k) + 1] += sectorStart_[static_cast<size_t>(k)];
    const size_t listed = static_cast<size_t>(sectorStart_[kSectors]);
    if (listed > sectorShapes_.capacity()) sectorShapes_.reserve(listed * 2);  // grows rarely, then settles
    sectorShapes_.resize(listed);
    std::array<int, kSectors> fill;
    std::copy(sectorStart_.begin(), sectorStart_.end() - 1, fill.begin());
    for (const auto& [nearest, i] : nearestFirst_) {
        const Shape& s = shapes_[static_cast<size_t>(i)];
        for (int k = 0; k < s.sectorCount; ++k)
            sectorShapes_[static_cast<size_t>(fill[static_cast<size_t>((s.firstSector + k) % kSectors)]++)] = i;
    }
    active_ = true;
    return true;
}

RaycastHit2D RayFan::Cast(Vec2 direction) const {
    RaycastHit2D best;
    Vec2 d = direction.normalized();
    if (!active_ || d.sqrMagnitude() == 0) return best;
    b2RayCastInput input;
    input.p1 = b2Vec2(origin_.x, origin_.y);
    input.p2 = b2Vec2(origin_.x + d.x * length_, origin_.y + d.y * length_);
    input.maxFraction = 1.0f;
    const b2Vec2 r = input.p2 - input.p1;  // the circle test's segment
    const float rr = b2Dot(r, r);
    float reach = length_;
    const Shape* hitShape = nullptr;
    b2Vec2 hitNormal(0, 0);
    int hitSide = -1;
    const int sector = std::min(static_cast<int>(PseudoAngle(d.x, d.y) * (kSectors / 4.0f)), kSectors - 1);
    const int end = sectorStart_[static_cast<size_t>(sector) + 1];
    for (int i = sectorStart_[static_cast<size_t>(sector)]; i < end; ++i) {
        const Shape& s = shapes_[static_cast<size_t>(sectorShapes_[static_cast<size_t>(i)])];
        if (s.nearest > reach) break;
        // Skip shapes whose circle the segment cannot touch: behind the origin, past the end
        // still in reach, or too far to the side.
        if (MissesCircle(s.center - origin_, d, s.radius, reach)) continue;
        float fraction;
        int index = -1;
        if (s.kind == Kind::Polygon) {
            // b2PolygonShape::RayCast with the origin's part from Prepare.
            const b2PolygonShape* poly = s.polygon;
            const float vx = input.p2.x - s.px, vy = input.p2.y - s.py;
            const float lx = s.qc * vx + s.qs * vy, ly = -s.qs * vx + s.qc * vy;
            const float dx = lx - s.ox, dy = ly - s.oy;
            float lower = 0.0f, upper = input.maxFraction;
            bool miss = false;
            for (int k = 0; k < poly->m_count; ++k) {
                const float numerator = s.numerator[static_cast<size_t>(k)];
                const float denominator = poly->m_normals[k].x * dx + poly->m_normals[k].y * dy;
                if (denominator == 0.0f) {
                    if (numerator < 0.0f) {
                        miss = true;
                        break;
                    }
                } else if (denominator < 0.0f && numerator < lower * denominator) {
                    lower = numerator / denominator;
                    index = k;
                } else if (denominator > 0.0f && numerator < upper * denominator) {
                    upper = numerator / denominator;
                }
                if (upper < lower) {
                    miss = true;
                    break;
                }
            }
            if (miss || index < 0) continue;
            fraction = lower;
        } else if (s.kind == Kind::Circle) {
            // b2CircleShape::RayCast with the origin's part from Prepare.
            const float c = s.ox * r.x + s.oy * r.y;
            const float sigma = c * c - rr * s.b;
            if (sigma < 0.0f || rr < b2_epsilon) continue;
            float a = -(c + b2Sqrt(sigma));
            if (!(0.0f <= a && a <= input.maxFraction * rr)) continue;
            fraction = a / rr;
        } else {
            b2RayCastOutput out;
            if (!s.fixture->RayCast(&out, input, s.child)) continue;
            fraction = out.fraction;
            hitNormal = out.normal;  // kept only if this one wins
        }
        // As the physics world reports a hit: the point from the fraction, the nearest kept, and
        // at the same fraction the collider the tie rule puts first.
        if (best.collider && fraction == best.fraction && !TieBefore(s.collider, best.collider)) continue;
        const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        best.collider = s.collider;
        best.point = {point.x, point.y};
        best.fraction = fraction;
        best.distance = fraction * length_;
        hitShape = &s;
        hitSide = index;
        if (s.kind == Kind::Other) best.normal = {hitNormal.x, hitNormal.y};
        input.maxFraction = fraction;
        reach = length_ * fraction * 1.0001f + 1e-4f;  // kept a hair long: shapes in a tie are still tried
    }
    // The winner's normal, as its shape's test would have written it.
    if (hitShape && hitShape->kind == Kind::Polygon) {
        const b2Vec2& m = hitShape->polygon->m_normals[hitSide];
        best.normal = {hitShape->qc * m.x - hitShape->qs * m.y, hitShape->qs * m.x + hitShape->qc * m.y};
    } else if (hitShape && hitShape->kind == Kind::Circle) {
        b2Vec2 n(hitShape->ox + best.fraction * r.x, hitShape->oy + best.fraction * r.y);
        n.Normalize();
        best.normal = {n.x, n.y};
    }
    return best;
}

int RayFan::CastAll(Vec2 from, Vec2 direction, RaycastHit2D* results, int capacity, float distance) {
    Vec2 d = direction.normalized();
    if (capacity <= 0 || !results || d.sqrMagnitude() == 0 || !(distance > 0)) return 0;
    PhysicsWorld* world = rt_ ? rt_->GetSystem<PhysicsWorld>() : nullptr;
    if (!world) return 0;
    const float length = std::min(distance, 1e6f);
    b2RayCastInput input;
    input.p1 = b2Vec2(from.x, from.y);
    input.p2 = b2Vec2(from.x + d.x * length, from.y + d.y * length);
    input.maxFraction = 1.0f;
    // Only a segment wholly inside what was gathered (the gathering box less a margin well inside
    // Box2D's fattened bounds) and within the ring (no nearer the origin than its inner edge, no
    // end beyond its outer one: the farthest point of a segment is an end) can be answered here.
    const float pad = 0.05f;
    const Vec2 p2{input.p2.x, input.p2.y};
    auto inBox = [&](Vec2 p) {
        return p.x >= boxMin_.x + pad && p.y >= boxMin_.y + pad && p.x <= boxMax_.x - pad && p.y <= boxMax_.y - pad;
    };
    const Vec2 w = origin_ - from;
    const float t = std::clamp(w.x * d.x + w.y * d.y, 0.0f, length);
    const float nearest = (from + d * t - origin_).magnitude();
    const float outer = ringTo_ - 1e-3f * (1.0f + length);
    if (!active_ || !(ring_ > 0) || !(nearest >= ring_) || !inBox(from) || !inBox(p2) ||
        !((from - origin_).magnitude() <= outer) || !((p2 - origin_).magnitude() <= outer))
        return world->RaycastAll(from, direction, results, capacity, distance, mask_);

    allHits_.clear();
    Collider2D* insideOf = nullptr;
    bool insideAnswer = false;
    for (const RingShape& s : ringShapes_) {
        if (MissesCircle(s.center - from, d, s.radius, length)) continue;
        b2RayCastOutput out;
        if (!s.fixture->RayCast(&out, input, s.child)) continue;
        if (s.collider != insideOf) {
            insideOf = s.collider;
            insideAnswer = PhysicsWorld::OriginInside(s.collider, from);
        }
        if (insideAnswer) continue;
        RaycastHit2D h;
        h.collider = s.collider;
        const b2Vec2 point = (1.0f - out.fraction) * input.p1 + out.fraction * input.p2;
        h.point = {point.x, point.y};
        h.normal = {out.normal.x, out.normal.y};
        h.fraction = out.fraction;
        h.distance = out.fraction * length;
        bool merged = false;
        for (auto& e : allHits_)
            if (e.collider == s.collider) {
                if (h.fraction < e.fraction) e = h;
                merged = true;
                break;
            }
        if (!merged) allHits_.push_back(h);
    }
    std::sort(allHits_.begin(), allHits_.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.fraction < b.fraction || (a.fraction == b.fraction && TieBefore(a.collider, b.collider));
    });
    const int n = std::min(capacity, static_cast<int>(allHits_.size()));
    for (int i = 0; i < n; ++i) results[i] = allHits_[static_cast<size_t>(i)];
    return n;
}

}  // namespace glint
