#include "platform/physics/ray_fan.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/runtime.h"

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
}  // namespace

void RayFan::Reserve(size_t shapes) {
    fixtures_.reserve(shapes);
    shapes_.reserve(shapes);
    inside_.reserve(8);
    sectorShapes_.reserve(shapes * 8);  // a shape near the light spans many sectors
}

bool RayFan::Begin(Runtime& rt, Vec2 origin, float distance, LayerMask mask) {
    shapes_.clear();
    inside_.clear();
    fixtures_.clear();
    active_ = false;
    PhysicsWorld* world = rt.GetSystem<PhysicsWorld>();
    if (!world || !(distance > 0)) return false;
    world->Flush();
    origin_ = origin;
    length_ = std::min(distance, 1e6f);

    b2AABB box;
    box.lowerBound = {origin.x - length_, origin.y - length_};
    box.upperBound = {origin.x + length_, origin.y + length_};
    Gather g;
    g.out = &fixtures_;
    world->world_->QueryAABB(&g, box);

    const b2Vec2 o(origin.x, origin.y);
    for (b2Fixture* f : fixtures_) {
        Collider2D* c = ColliderOf(f);
        if (!c || f->IsSensor() || !mask.Contains(c->gameObject()->layer())) continue;
        // A ray does not hit the collider it starts in; any fixture holding the origin is gathered.
        if (f->TestPoint(o) && std::find(inside_.begin(), inside_.end(), c) == inside_.end()) inside_.push_back(c);
        const b2Shape* shape = f->GetShape();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB b;
            shape->ComputeAABB(&b, f->GetBody()->GetTransform(), child);
            const Vec2 lo{b.lowerBound.x, b.lowerBound.y}, hi{b.upperBound.x, b.upperBound.y};
            const float grow = 1e-3f * (1.0f + std::fabs(lo.x) + std::fabs(lo.y) + std::fabs(hi.x) + std::fabs(hi.y));
            const Vec2 center = (lo + hi) * 0.5f;
            const float radius = (hi - lo).magnitude() * 0.5f + grow;
            const float nearest = (center - origin).magnitude() - radius;
            if (nearest > length_) continue;  // out of every ray's reach
            shapes_.push_back({f, child, c, center, radius, nearest, 0, 0});  // sectors below
        }
    }
    std::erase_if(shapes_, [this](const Shape& s) {
        return std::find(inside_.begin(), inside_.end(), s.collider) != inside_.end();
    });
    // Nearest first: a ray stops looking once the next circle lies beyond its hit.
    std::sort(shapes_.begin(), shapes_.end(), [](const Shape& a, const Shape& b) { return a.nearest < b.nearest; });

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
            const float phi = std::atan2(v.y, v.x), half = std::asin(s.radius / d);
            const float lo = PseudoAngle(std::cos(phi - half), std::sin(phi - half));
            const float hi = PseudoAngle(std::cos(phi + half), std::sin(phi + half));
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
    for (size_t i = 0; i < shapes_.size(); ++i)
        for (int k = 0; k < shapes_[i].sectorCount; ++k)
            sectorShapes_[static_cast<size_t>(fill[static_cast<size_t>((shapes_[i].firstSector + k) % kSectors)]++)] =
                static_cast<int>(i);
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
    float reach = length_;
    const int sector = std::min(static_cast<int>(PseudoAngle(d.x, d.y) * (kSectors / 4.0f)), kSectors - 1);
    const int end = sectorStart_[static_cast<size_t>(sector) + 1];
    for (int i = sectorStart_[static_cast<size_t>(sector)]; i < end; ++i) {
        const Shape& s = shapes_[static_cast<size_t>(sectorShapes_[static_cast<size_t>(i)])];
        if (s.nearest > reach) break;
        // Skip shapes whose circle the segment cannot touch: behind the origin, past the end
        // still in reach, or too far to the side.
        const Vec2 v = s.center - origin_;
        const float along = v.x * d.x + v.y * d.y;
        if (along < -s.radius || along > reach + s.radius) continue;
        const float side = v.x * d.y - v.y * d.x;
        if (side > s.radius || side < -s.radius) continue;
        b2RayCastOutput out;
        if (!s.fixture->RayCast(&out, input, s.child)) continue;
        // As the physics world reports a hit: the point from the fraction, the nearest kept, and
        // at the same fraction the collider the tie rule puts first.
        const float fraction = out.fraction;
        if (best.collider && fraction == best.fraction && !TieBefore(s.collider, best.collider)) continue;
        const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        best.collider = s.collider;
        best.point = {point.x, point.y};
        best.normal = {out.normal.x, out.normal.y};
        best.fraction = fraction;
        best.distance = fraction * length_;
        input.maxFraction = fraction;
        reach = length_ * fraction * 1.0001f + 1e-4f;  // kept a hair long: shapes in a tie are still tried
    }
    return best;
}

}  // namespace glint
