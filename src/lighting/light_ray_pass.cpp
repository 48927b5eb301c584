#include "lighting/light_ray_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lighting/light2d.h"
#include "lighting/light_collider_index.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace glint {

namespace {
constexpr float kRad2Deg = 57.29578f;
constexpr float kHitTolerance = 0.001f;
constexpr float kSideCos = 0.9999999f;
constexpr float kSideSin = 0.0005f;

Vec2 Normalize(Vec2 v) {
    float m = std::sqrt(v.x * v.x + v.y * v.y);
    return m > 0 ? Vec2{v.x / m, v.y / m} : Vec2{};
}

// Half the clockwise angle from world up, in [0, pi): ascending keys run clockwise from up.
float Key(Vec2 n) { return -std::atan2(n.y - 1.0f, n.x); }

float Lerp01(float a, float b, float t) { return a + (b - a) * mathf::Clamp01(t); }

Vec2 Direction(float theta, float psi) {
    float r = (theta - psi) * mathf::kDeg2Rad;
    return Vec2{std::sin(r), std::cos(r)};
}

// Quat * Vec3 written out as math.cpp does it, operation for operation, so the result is the same
// to the last bit; inline, because the ray pass converts every outline entry.
inline Vec3 Rotate(const Quat& q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vec3::Cross(u, t);
}

// assign() takes exactly the room it needs: a list a little longer each time would allocate
// each time. This one grows by doubling, so the lists settle.
template <class T>
void CopyInto(std::vector<T>& to, const std::vector<T>& from) {
    if (from.size() > to.capacity()) to.reserve(2 * from.size());
    to.assign(from.begin(), from.end());
}
}  // namespace

void LightRayPass::Reserve(size_t colliders) {
    // The outline of a frame rarely exceeds this; growing past it happens once.
    for (auto* v : {&hits_, &unsorted_}) v->reserve(256);
    sort_.Reserve(256);
    for (auto* v : {&steps_, &nextSteps_}) v->reserve(256);
    for (auto* v : {&edgePoints_, &nextEdgePoints_}) v->reserve(64);
    for (auto* v : {&chordStart_, &nextChordStart_}) v->reserve(2 * 64 + 1);
    rays_.Reserve(2 * colliders + 16);  // decomposed polygons have several fixtures
}

// --- the steps -----------------------------------------------------------------------------

bool LightRayPass::Start(Light2D& light, LightColliderIndex& index, bool record) {
    light_ = &light;
    index_ = &index;
    record_ = record;
    boxes_ = nullptr;
    hits_.clear();
    if (record) {
        recorded_ = false;
        nextSteps_.clear();
    }
    angle_ = light.Angle;
    range_ = light.Range;
    segments_ = light.segments();
    if (angle_ == 0) return false;
    const Transform* t = light.transform();
    p0_ = t->position().xy();
    psi_ = t->eulerAngles().z;
    // The cone's two ends as Light2D::IsBetween reduces them, once per pass.
    coneFrom_ = std::fmod(angle_ * -0.5f - psi_ + 3600000.0f, 360.0f);
    coneTo_ = std::fmod(angle_ * 0.5f - psi_ + 3600000.0f, 360.0f);
    frame_.root = t->parent() == nullptr;
    if (frame_.root) {
        auto inv = [](float s) { return std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f; };
        const Vec3 s = t->localScale();
        frame_.inverse = t->localRotation().inverse();
        frame_.position = t->localPosition();
        frame_.invScale = {inv(s.x), inv(s.y), inv(s.z)};
    }
    // The boundary polygon's chords come no nearer the light than Range cos(pi / segments).
    const float segs = static_cast<float>(segments_);
    rays_.Begin(light.runtime(), p0_, range_, light.ShadowMask, range_ * std::cos(mathf::kPi / segs) * 0.999f);
    return true;
}

void LightRayPass::Finish() {
    if (record_) {
        steps_.swap(nextSteps_);
        CopyInto(unsorted_, hits_);
        recorded_ = true;
    }
    sort_.Sort(hits_);
    LightPointAngle first = hits_.front();
    hits_.push_back(first);
}

bool LightRayPass::Keeps(const Step* before) const { return before && !Dirty(p0_, before->dir, range_); }

void LightRayPass::Keep(const Step& before) {
    Step copy = before;
    copy.first = static_cast<int>(hits_.size());
    hits_.insert(hits_.end(), unsorted_.begin() + before.first, unsorted_.begin() + before.first + before.count);
    nextSteps_.push_back(copy);
}

void LightRayPass::ConeStep(int i, const Step* before) {
    if (Keeps(before)) return Keep(*before);
    const float segs = static_cast<float>(segments_);
    float theta = Lerp01(0, angle_, static_cast<float>(i) / segs) + angle_ * -0.5f;
    Vec2 d = Direction(theta, psi_);
    RaycastHit2D hit = Cast(d);
    Vec2 p = hit ? hit.point : p0_ + d * range_;
    if (record_) nextSteps_.push_back({Step::Kind::Cone, 1, false, i, static_cast<int>(hits_.size()), d, {}});
    hits_.push_back({ToLocal(p), Key(Normalize(p - p0_))});
}

// The two casts along chord e of the boundary polygon: from its first corner forwards and from
// its second backwards.
void LightRayPass::ChordRays(int e, Vec2& v0, Vec2& u0, Vec2& v1, Vec2& u1) const {
    const float segs = static_cast<float>(segments_);
    Vec2 d0 = Direction(Lerp01(0, 360, static_cast<float>(e) / segs), psi_);
    Vec2 d1 = Direction(Lerp01(0, 360, static_cast<float>(e + 1) / segs), psi_);
    v0 = p0_ + d0 * range_, v1 = p0_ + d1 * range_;
    u0 = Normalize(d1 - d0);
    u1 = -u0;
}

// Where colliders cross the boundary polygon (always the whole circle), chord cast by chord
// cast, into the next edge points; with `keep`, a chord cast that meets no moved box keeps the
// crossings it had.
void LightRayPass::Chords(bool keep) {
    const float chord = (range_ + range_) * std::sin(mathf::kPi / static_cast<float>(segments_));
    nextEdgePoints_.clear();
    nextChordStart_.clear();
    for (int e = 0; e < segments_; ++e) {
        Vec2 v[2], u[2];
        ChordRays(e, v[0], u[0], v[1], u[1]);
        for (int side = 0; side < 2; ++side) {
            const size_t c = static_cast<size_t>(2 * e + side);
            nextChordStart_.push_back(static_cast<int>(nextEdgePoints_.size()));
            if (keep && !Dirty(v[side], u[side], chord)) {
                nextEdgePoints_.insert(nextEdgePoints_.end(), edgePoints_.begin() + chordStart_[c],
                                       edgePoints_.begin() + chordStart_[c + 1]);
                continue;
            }
            int n = rays_.CastAll(v[side], u[side], edgeHits_.data(), static_cast<int>(edgeHits_.size()), chord);
            for (int j = 0; j < n; ++j) nextEdgePoints_.push_back(edgeHits_[static_cast<size_t>(j)].point);
        }
    }
    nextChordStart_.push_back(static_cast<int>(nextEdgePoints_.size()));
}

// The crossings the light reaches. A recorded pass lays one step per crossing after the cone
// rays, so the last pass's step of crossing j of chord cast c is found by counting; with
// `keep`, a chord cast that crosses the very same points as before hands its steps on.
void LightRayPass::EdgeSteps(bool keep) {
    const size_t cones = static_cast<size_t>(segments_) + 1;
    for (size_t c = 0; c + 1 < nextChordStart_.size(); ++c) {
        const int n0 = nextChordStart_[c], n1 = nextChordStart_[c + 1];
        const bool same = keep && n1 - n0 == chordStart_[c + 1] - chordStart_[c] &&
                          std::equal(nextEdgePoints_.begin() + n0, nextEdgePoints_.begin() + n1,
                                     edgePoints_.begin() + chordStart_[c],
                                     [](Vec2 a, Vec2 b) { return std::memcmp(&a, &b, sizeof a) == 0; });
        for (int j = n0; j < n1; ++j) {
            const Step* before = same ? &steps_[cones + static_cast<size_t>(chordStart_[c] + (j - n0))] : nullptr;
            EdgeStep(nextEdgePoints_[static_cast<size_t>(j)], static_cast<int>(c), before);
        }
    }
}

// A crossing of the boundary counts where the light reaches it.
void LightRayPass::EdgeStep(Vec2 q, int chord, const Step* before) {
    if (Keeps(before)) return Keep(*before);
    const size_t first = hits_.size();
    Vec2 n = Normalize(q - p0_);
    float k = Key(n);
    if (InCone(k)) {
        RaycastHit2D hit = Cast(n);
        if (Vec2::Distance(hit.point, q) < kHitTolerance) hits_.push_back({ToLocal(q), k});
    }
    if (record_)
        nextSteps_.push_back({Step::Kind::Edge, static_cast<uint8_t>(hits_.size() - first), false, chord,
                              static_cast<int>(first), n, q});
}

// Whether collider `index` lies within range by its circle (what the pass reaches is recorded,
// whatever its layer or activity) and casts: active and on the light's mask.
bool LightRayPass::Reach(size_t index) {
    const int i = static_cast<int>(index);
    const GameObject* go = index_->collider(index)->gameObject();
    if (LightColliderIndex::OutOfRange(index_->Placed(index), p0_, range_)) {
        if (boxes_) index_->Unreach(i);  // a partial pass: it may have been in reach before
        return false;
    }
    const bool active = go->activeInHierarchy();
    if (record_) index_->Reach(i, go->layer(), active);
    return active && light_->ShadowMask.Contains(go->layer());
}

// Every corner of collider `index` (live, within range by its circle) that the light can see.
void LightRayPass::CornerSteps(size_t index) {
    Collider2D* col = index_->collider(index);
    for (Vec2 c : index_->PlacedPoints(index)) {
        if (Vec2::Distance(p0_, c) > range_) continue;
        CornerStep(col, static_cast<int>(index), c, nullptr);
    }
}

// One corner within range: its own entry where the light reaches it, and a ray just beside it on
// either side. A point light needs no sort key for a corner before it is known to be lit. With
// the last pass's step of the same corner, each of the three rays that meets no moved box keeps
// its outcome.
void LightRayPass::CornerStep(Collider2D* col, int index, Vec2 c, const Step* before) {
    const LightPointAngle* kept = before && before->count != 0
                                      ? &unsorted_[static_cast<size_t>(before->first + (before->lit ? 1 : 0))]
                                      : nullptr;
    if (Keeps(before)) {
        Step copy = *before;
        copy.first = static_cast<int>(hits_.size());
        if (kept) {  // otherwise hidden behind another collider, as before
            if (before->lit) hits_.push_back(unsorted_[static_cast<size_t>(before->first)]);
            SideRays(before->dir, kept);
        }
        nextSteps_.push_back(copy);
        return;
    }
    const Vec2 p0 = p0_;
    const bool point = angle_ == 360.0f;
    Vec2 n = Normalize(c - p0);
    float k = 0;
    if (!point) {
        k = Key(n);
        if (!InCone(k)) return;
    }
    const size_t first = hits_.size();
    Step step{Step::Kind::Corner, 0, false, index, static_cast<int>(first), n, c};
    RaycastHit2D hit = Cast(n);
    if (hit) {
        if (hit.collider != col && (p0 - c).sqrMagnitude() > (p0 - hit.point).sqrMagnitude()) {
            if (record_) nextSteps_.push_back(step);
            return;
        }
        if (Vec2::Distance(hit.point, c) < kHitTolerance) {
            hits_.push_back({ToLocal(hit.point), point ? Key(n) : k});
            step.lit = true;
        }
    } else {
        hits_.push_back({ToLocal(c), point ? Key(n) : k});
        step.lit = true;
    }
    SideRays(n, kept);
    step.count = static_cast<uint8_t>(hits_.size() - first);
    if (record_) nextSteps_.push_back(step);
}

// The rays just beside a corner's direction n, either side; `kept`: their entries of the last
// pass, kept for a ray that meets no moved box.
void LightRayPass::SideRays(Vec2 n, const LightPointAngle* kept) {
    const float x = n.x, y = n.y;
    const Vec2 side[2] = {{x * kSideCos - y * kSideSin, x * kSideSin + y * kSideCos},
                          {x * kSideCos + y * kSideSin, y * kSideCos - x * kSideSin}};
    for (int j = 0; j < 2; ++j) {
        const Vec2 d = side[j];
        if (kept && !Dirty(p0_, d, range_)) {
            hits_.push_back(kept[j]);
            continue;
        }
        RaycastHit2D h = Cast(d);
        hits_.push_back({ToLocal(h ? h.point : p0_ + d * range_), Key(d)});
    }
}

// The stale collider leaves the set; corner steps after it follow the shifted indices (the
// stale one cast nothing).
void LightRayPass::DropStale() {
    const int gone = index_->DropStale();
    for (Step& st : nextSteps_)
        if (st.kind == Step::Kind::Corner) st.index -= st.index > gone;
}

// For n in [0, 360), fmod(n, 360) is n and fmod(n + 360, 360) is the exact difference
// (n + 360) - 360, or 0 where the sum rounds to 720; other angles take the general reduction.
float LightRayPass::ReduceDegrees(float n) {
    if (n >= 0.0f && n < 360.0f) {
        const float s = n + 360.0f;
        return s < 720.0f ? s - 360.0f : 0.0f;
    }
    return std::fmod(std::fmod(n, 360.0f) + 360.0f, 360.0f);
}

// Light2D::IsBetween(key in degrees, the cone's ends), with the ends reduced in Start.
bool LightRayPass::InCone(float key) const {
    if (angle_ == 360.0f) return true;
    const float np = ReduceDegrees(key * 2.0f * kRad2Deg);
    if (coneFrom_ < coneTo_) return coneFrom_ <= np && np <= coneTo_;
    return np >= coneFrom_ || np <= coneTo_;
}

// As the light's InverseTransformPoint, with the inverse taken once per pass.
Vec2 LightRayPass::ToLocal(Vec2 world) const {
    if (!frame_.root) return light_->transform()->InverseTransformPoint(Vec3{world.x, world.y, 0}).xy();
    Vec3 r = Rotate(frame_.inverse, Vec3{world.x, world.y, 0} - frame_.position);
    return {r.x * frame_.invScale.x, r.y * frame_.invScale.y};
}

// Whether the segment from `from` along `direction` (about unit) can meet a box a moved shape
// was in or is in now; generous (the boxes are grown in Part), as only rays that cannot are kept.
bool LightRayPass::Dirty(Vec2 from, Vec2 direction, float length) const {
    if (!boxes_) return true;
    // One axis of the slab test: narrows [t0, t1] to where the segment is between lo and hi.
    auto slab = [](float from, float dir, float lo, float hi, float& t0, float& t1) {
        if (std::fabs(dir) < 1e-6f) return from >= lo && from <= hi;
        const float inv = 1.0f / dir;
        float a = (lo - from) * inv, c = (hi - from) * inv;
        if (a > c) std::swap(a, c);
        t0 = std::fmax(t0, a);
        t1 = std::fmin(t1, c);
        return t0 <= t1;
    };
    for (const Aabb2D& b : *boxes_) {
        float t0 = -1e-3f, t1 = length * 1.001f + 1e-3f;
        if (slab(from.x, direction.x, b.min.x, b.max.x, t0, t1) && slab(from.y, direction.y, b.min.y, b.max.y, t0, t1))
            return true;
    }
    return false;
}

// --- the passes ----------------------------------------------------------------------------

void LightRayPass::Full(Light2D& light, LightColliderIndex& index, bool plain) {
    if (!Start(light, index, !plain)) return;
    for (int i = 0; i <= segments_; ++i) ConeStep(i, nullptr);
    maxAngle_ = hits_.back().angle;

    Chords(false);
    EdgeSteps(false);
    if (record_) {
        edgePoints_.swap(nextEdgePoints_);
        chordStart_.swap(nextChordStart_);
    }

    index.Refresh(light.transform(), range_);
    const std::vector<int>& candidates = plain ? index.All() : index.Near(p0_, range_);
    if (record_) index.ForgetReached();
    for (int i : candidates) {
        const size_t h = static_cast<size_t>(i);
        const Collider2D* col = index.collider(h);
        if (!col) continue;  // stale: dropped below
        const GameObject* go = col->gameObject();
        if (plain && (!go->activeInHierarchy() || !light.ShadowMask.Contains(go->layer()))) continue;
        if (Reach(h)) CornerSteps(h);
    }
    if (record_ && index.stale() != -1) DropStale();
    Finish();
}

void LightRayPass::Part(Light2D& light, LightColliderIndex& index, std::span<const int> moved,
                        std::vector<Aabb2D>& boxes) {
    Start(light, index, true);
    // The moved bounds grown far beyond the rounding of any ray or chord of this light.
    for (Aabb2D& b : boxes) {
        const float m = 1e-3f * (2.0f + std::fabs(b.min.x) + std::fabs(b.min.y) + std::fabs(b.max.x) +
                                 std::fabs(b.max.y) + std::fabs(p0_.x) + std::fabs(p0_.y) + range_);
        b.min = {b.min.x - m, b.min.y - m};
        b.max = {b.max.x + m, b.max.y + m};
    }
    boxes_ = &boxes;

    // The record lays the cone rays first, one step per crossing next, then the corners in
    // collider order.
    for (int i = 0; i <= segments_; ++i) ConeStep(i, &steps_[static_cast<size_t>(i)]);
    maxAngle_ = hits_.back().angle;
    Chords(true);
    EdgeSteps(true);
    const size_t corners = static_cast<size_t>(segments_) + 1 + static_cast<size_t>(chordStart_.back());
    edgePoints_.swap(nextEdgePoints_);
    chordStart_.swap(nextChordStart_);

    // Corners: the moved colliders' anew, at their place in collider order among the kept ones.
    index.Refresh(light.transform(), range_);
    size_t d = 0;
    auto fresh = [&](int i) {
        if (Reach(static_cast<size_t>(i))) CornerSteps(static_cast<size_t>(i));
    };
    for (size_t s = corners; s < steps_.size(); ++s) {
        const Step& st = steps_[s];
        while (d < moved.size() && moved[d] < st.index) fresh(moved[d++]);
        if (d < moved.size() && moved[d] == st.index) continue;  // made anew
        CornerStep(index.collider(static_cast<size_t>(st.index)), st.index, st.at, &st);
    }
    while (d < moved.size()) fresh(moved[d++]);
    Finish();
}

}  // namespace glint
