#include "lighting/light2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint {

namespace {
constexpr float kRad2Deg = 57.29578f;
constexpr float kHitTolerance = 0.001f;
constexpr float kSideCos = 0.9999999f;
constexpr float kSideSin = 0.0005f;
constexpr size_t kPartColliders = 4;  // moved colliders within range a partial pass takes
constexpr size_t kPartBoxes = 16;     // shape moves in the range box

Vec2 Normalize(Vec2 v) {
    float m = std::sqrt(v.x * v.x + v.y * v.y);
    return m > 0 ? Vec2{v.x / m, v.y / m} : Vec2{};
}

// Half the clockwise angle from world up, in [0, pi): ascending keys run clockwise from up.
float Key(Vec2 n) { return -std::atan2(n.y - 1.0f, n.x); }

float Lerp01(float a, float b, float t) { return a + (b - a) * mathf::Clamp01(t); }

// assign() takes exactly the room it needs: a list a little longer each time would allocate
// each time. This one grows by doubling, so the lists settle.
template <class T>
void CopyInto(std::vector<T>& to, const std::vector<T>& from) {
    if (from.size() > to.capacity()) to.reserve(2 * from.size());
    to.assign(from.begin(), from.end());
}
}  // namespace

Light2D::Manager* Light2D::_managerBack = nullptr;

Light2D::Manager& Light2D::_manager() {
    if (!_managerBack) _managerBack = new Manager();  // lives for the whole process
    return *_managerBack;
}

// --- registry ------------------------------------------------------------------------------

void Light2D::Manager::RegisterLight(Light2D* light) { _lights.push_back(light); }

void Light2D::Manager::DeregisterLight(Light2D* light) {
    if (!light) return;
    auto it = std::find(_lights.begin(), _lights.end(), light);
    if (it != _lights.end()) _lights.erase(it);
}

namespace {
bool Holds(const std::vector<Ref<Collider2D>>& list, const Collider2D* c) {
    for (const auto& r : list)
        if (r.get() == c) return true;  // a destroyed entry reads as none
    return false;
}
}  // namespace

void Light2D::Manager::RegisterCollider(Collider2D* collider) {
    for (size_t i = 0; i < _lights.size(); ++i)
        if (!Holds(_lights[i]->_colliders, collider)) _lights[i]->RegisterColliderInternal(collider);
}

void Light2D::Manager::DeregisterCollider(Collider2D* collider) {
    for (size_t i = 0; i < _lights.size(); ++i)
        if (Holds(_lights[i]->_colliders, collider)) _lights[i]->DeregisterColliderInternal(collider);
}

void Light2D::RegisterCollider(Collider2D* collider) { _manager().RegisterCollider(collider); }

void Light2D::RegisterCollider(GameObject* go) {
    if (!go) {
        Log::Error("Light2D.RegisterCollider was given no object; nothing registered");
        return;
    }
    RegisterCollider(go->GetComponent<Collider2D>());
}

void Light2D::DeregisterCollider(Collider2D* collider) { _manager().DeregisterCollider(collider); }

Light2D::~Light2D() {
    // Normally gone since OnDestroy; a light torn down without it must not stay reachable.
    if (_managerBack) std::erase(_managerBack->_lights, this);
}

// --- collider set --------------------------------------------------------------------------

void Light2D::AppendPointSet(Collider2D* collider) {
    ++_setVersion;
    _colliders.emplace_back(collider);
    _pointSets.push_back(GetPoints(collider));
    LocalBounds b;
    if (const auto& set = _pointSets.back(); set && !set->empty()) {
        Vec2 lo = set->front(), hi = set->front();
        for (Vec2 p : *set) {
            lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y)};
            hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y)};
        }
        b.center = (lo + hi) * 0.5f;
        b.radius = 0;
        for (Vec2 p : *set) b.radius = std::fmax(b.radius, (p - b.center).magnitude());
        b.world.reserve(std::min(set->size(), _pointBuffer.size()));
    }
    _pointBounds.push_back(std::move(b));  // keeps the reserved world points
}

void Light2D::RemoveAt(size_t index) {
    ++_setVersion;
    // Indices shift: the grid and the list of moved colliders start again.
    for (int h : _movedList) _pointBounds[static_cast<size_t>(h)].moved = false;
    _movedList.clear();
    _gridValid = false;
    _colliders.erase(_colliders.begin() + static_cast<std::ptrdiff_t>(index));
    _pointSets.erase(_pointSets.begin() + static_cast<std::ptrdiff_t>(index));
    _pointBounds.erase(_pointBounds.begin() + static_cast<std::ptrdiff_t>(index));
}

void Light2D::RegisterColliderInternal(Collider2D* collider) { AppendPointSet(collider); }

void Light2D::DeregisterColliderInternal(Collider2D* collider) {
    for (size_t i = 0; i < _colliders.size(); ++i)
        if (_colliders[i].get() == collider) {
            RemoveAt(i);
            return;
        }
}

std::optional<std::vector<Vec2>> Light2D::GetPoints(const Collider2D* collider) {
    if (!collider) return std::nullopt;
    std::vector<Vec2> out;
    if (!collider->GetOutlinePoints(out)) return std::nullopt;
    return out;
}

int Light2D::GetWorldPointsNonAlloc(int index, std::span<Vec2> buffer) const {
    if (index < 0 || static_cast<size_t>(index) >= _pointSets.size()) {
        Log::Error("GetWorldPointsNonAlloc: collider index " + std::to_string(index) + " is out of range",
                   DescribeComponent(this));
        return 0;
    }
    const auto& set = _pointSets[static_cast<size_t>(index)];
    Collider2D* c = _colliders[static_cast<size_t>(index)].get();
    if (!set || !c) return 0;
    int n = static_cast<int>(std::min(buffer.size(), set->size()));
    const Transform* t = c->transform();
    for (int i = 0; i < n; ++i) {
        Vec2 p = (*set)[static_cast<size_t>(i)];
        buffer[static_cast<size_t>(i)] = t->TransformPoint(Vec3{p.x, p.y, 0}).xy();
    }
    return n;
}

// The world placement of collider `index` (live, with points), recomputed only when its
// transform or an ancestor's has changed since it was last placed: the bounding circle moved to
// world space with its radius grown by the largest scale of each transform on the way up (a bound
// on how far they can stretch it). The points follow only for colliders a pass looks at.
bool Light2D::Place(size_t index) {
    LocalBounds& b = _pointBounds[index];
    const Transform* t = b.transform;
    if (b.radius < 0 || !t) return false;
    const uint64_t v = t->version();
    if (b.placed && b.version == v) return false;
    float stretch = 1;
    for (const Transform* a = t; a; a = a->parent()) {
        Vec3 s = a->localScale();
        stretch *= std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
    }
    b.worldCenter = t->TransformPoint(Vec3{b.center.x, b.center.y, 0}).xy();
    b.worldRadius = b.radius * stretch;
    b.version = v;
    b.placed = true;
    if (!b.moved) {  // its cells may have changed: the grid takes it in at the next refresh
        b.moved = true;
        _movedList.push_back(static_cast<int>(index));
    }
    return true;
}

const Light2D::LocalBounds& Light2D::Placed(size_t index) {
    Place(index);
    return _pointBounds[index];
}

// Exactly the points GetWorldPointsNonAlloc writes, for the transform the circle was placed at.
const std::vector<Vec2>& Light2D::PlacedPoints(size_t index) {
    LocalBounds& b = _pointBounds[index];
    if (!b.pointsPlaced || b.pointsVersion != b.version) {
        const int m = GetWorldPointsNonAlloc(static_cast<int>(index), _pointBuffer);
        b.world.assign(_pointBuffer.begin(), _pointBuffer.begin() + m);  // within the capacity set at registration
        b.pointsVersion = b.version;
        b.pointsPlaced = true;
    }
    return b.world;
}

void Light2D::RefreshLiveness() {
    const uint64_t state = GameObject::stateEpoch(), freed = Object::freedEpoch();
    if (_liveValid && _liveSet == _setVersion && _liveState == state && _liveFreed == freed) return;
    if (!_liveValid || _liveSet != _setVersion) _placeAll = true;
    _stale = -1;
    _selfCollider = false;
    const Transform* own = transform();
    for (size_t h = 0; h < _colliders.size(); ++h) {
        Collider2D* c = _colliders[h].get();
        LocalBounds& b = _pointBounds[h];
        const Transform* t = c ? c->transform() : nullptr;
        if (t != b.transform) {
            b.transform = t;
            b.placed = false;
            b.pointsPlaced = false;
            _placeAll = true;
            _gridValid = false;
        }
        if (!c || !c->gameObject()->activeInHierarchy()) _stale = static_cast<int>(h);
        if (t == own) _selfCollider = true;
    }
    _liveValid = true;
    _liveSet = _setVersion;
    _liveState = state;
    _liveFreed = freed;
}

void Light2D::RefreshColliders() {
    RefreshLiveness();
    const uint64_t epoch = Transform::changeEpoch();
    if (_placeAll || epoch != _placedEpoch) {
        // One change since the last look, and it was this light's own (a root without children,
        // no collider on it): no collider moved.
        const Transform* own = transform();
        const bool onlyLight = !_placeAll && !_selfCollider && epoch == _placedEpoch + 1 && !own->parent() &&
                               own->childCount() == 0 && own->version() == epoch;
        if (!onlyLight)
            for (size_t h = 0; h < _colliders.size(); ++h) Place(h);
        _placeAll = false;
        _placedEpoch = epoch;
    }
    // A few moved colliders join the list every pass looks at; many moving make the pass look
    // at all of them (cheaper than indexing them again every frame); once they rest, the grid
    // is built again.
    _linear = false;
    const size_t few = std::max<size_t>(16, _colliders.size() / 16);
    if (!_movedList.empty()) {
        if (_gridValid && _gridWide.size() + _movedList.size() <= few) {
            for (int h : _movedList) {
                LocalBounds& b = _pointBounds[static_cast<size_t>(h)];
                if (!b.wide) _gridWide.push_back(h), b.wide = true;
            }
        } else {
            _gridValid = false;
            _linear = true;
        }
        for (int h : _movedList) _pointBounds[static_cast<size_t>(h)].moved = false;
        _movedList.clear();
    }
    if (!_gridValid && !_linear) BuildGrid();
}

namespace {
// A collider's circle grown against rounding: with the query's own margin it covers the margin
// OutOfRange allows.
float GridMargin(Vec2 c, float r) { return 1e-3f * (1.0f + r + std::fabs(c.x) + std::fabs(c.y)); }
constexpr int kGridSide = 64;     // cells per side at most
constexpr int kGridSpread = 16;   // a collider over more cells than this is looked at by every pass
}  // namespace

void Light2D::BuildGrid() {
    _gridValid = true;
    _gridWide.clear();
    for (LocalBounds& b : _pointBounds) b.wide = false;
    _gridW = _gridH = 0;
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    auto bucketed = [](const LocalBounds& b) { return b.transform && b.radius >= 0 && b.placed; };
    auto finite = [](const LocalBounds& b) {
        return std::isfinite(b.worldCenter.x) && std::isfinite(b.worldCenter.y) && std::isfinite(b.worldRadius);
    };
    for (const LocalBounds& b : _pointBounds) {
        if (!bucketed(b) || !finite(b)) continue;
        const float e = b.worldRadius + GridMargin(b.worldCenter, b.worldRadius);
        lo = {std::fmin(lo.x, b.worldCenter.x - e), std::fmin(lo.y, b.worldCenter.y - e)};
        hi = {std::fmax(hi.x, b.worldCenter.x + e), std::fmax(hi.y, b.worldCenter.y + e)};
    }
    float cell = std::isfinite(Range) && Range > 0 ? Range * 0.5f : 1.0f;
    cell = std::fmax(cell, std::fmax(hi.x - lo.x, hi.y - lo.y) / kGridSide);
    const bool usable = lo.x <= hi.x && std::isfinite(cell) && cell > 0;
    if (usable) {
        _gridCell = cell;
        _gridMin = lo;
        _gridW = std::min(kGridSide, static_cast<int>((hi.x - lo.x) / cell) + 1);
        _gridH = std::min(kGridSide, static_cast<int>((hi.y - lo.y) / cell) + 1);
    }
    // The cells a circle covers; false when it goes to the list every pass looks at.
    auto span = [&](const LocalBounds& b, int& x0, int& x1, int& y0, int& y1) {
        if (!usable || !finite(b)) return false;
        const float e = b.worldRadius + GridMargin(b.worldCenter, b.worldRadius);
        x0 = std::clamp(static_cast<int>((b.worldCenter.x - e - lo.x) / cell), 0, _gridW - 1);
        x1 = std::clamp(static_cast<int>((b.worldCenter.x + e - lo.x) / cell), 0, _gridW - 1);
        y0 = std::clamp(static_cast<int>((b.worldCenter.y - e - lo.y) / cell), 0, _gridH - 1);
        y1 = std::clamp(static_cast<int>((b.worldCenter.y + e - lo.y) / cell), 0, _gridH - 1);
        return (x1 - x0 + 1) * (y1 - y0 + 1) <= kGridSpread;
    };
    const size_t cells = static_cast<size_t>(_gridW) * static_cast<size_t>(_gridH);
    _cellStart.assign(cells + 1, 0);
    int x0, x1, y0, y1;
    for (size_t h = 0; h < _pointBounds.size(); ++h) {
        const LocalBounds& b = _pointBounds[h];
        if (!bucketed(b)) continue;
        if (!span(b, x0, x1, y0, y1)) {
            _gridWide.push_back(static_cast<int>(h));
            _pointBounds[h].wide = true;
            continue;
        }
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ++_cellStart[static_cast<size_t>(y * _gridW + x) + 1];
    }
    for (size_t k = 0; k < cells; ++k) _cellStart[k + 1] += _cellStart[k];
    _cellItems.resize(static_cast<size_t>(_cellStart[cells]));
    _cellFill.assign(_cellStart.begin(), _cellStart.end() - 1);
    for (size_t h = 0; h < _pointBounds.size(); ++h) {
        const LocalBounds& b = _pointBounds[h];
        if (!bucketed(b) || !span(b, x0, x1, y0, y1)) continue;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                _cellItems[static_cast<size_t>(_cellFill[static_cast<size_t>(y * _gridW + x)]++)] = static_cast<int>(h);
    }
}

// The colliders whose circles may lie within range, in the order of the collider set (the order
// a pass adds their corners in).
void Light2D::CollectCandidates(Vec2 p0) {
    _candidates.clear();
    const size_t n = _colliders.size();
    const float q = Range + 1e-3f * (1.0f + Range + std::fabs(p0.x) + std::fabs(p0.y));
    if (_linear || !std::isfinite(q) || !std::isfinite(p0.x) || !std::isfinite(p0.y)) {
        for (size_t h = 0; h < n; ++h) _candidates.push_back(static_cast<int>(h));
        return;
    }
    if (_mark.size() < n) _mark.resize(n, 0);
    if (++_markStamp == 0) {
        std::fill(_mark.begin(), _mark.end(), 0u);
        _markStamp = 1;
    }
    auto take = [&](int h) {
        if (_mark[static_cast<size_t>(h)] == _markStamp) return;
        _mark[static_cast<size_t>(h)] = _markStamp;
        _candidates.push_back(h);
    };
    for (int h : _gridWide) take(h);
    if (_gridW > 0 && q >= 0) {
        const float fx0 = (p0.x - q - _gridMin.x) / _gridCell, fx1 = (p0.x + q - _gridMin.x) / _gridCell;
        const float fy0 = (p0.y - q - _gridMin.y) / _gridCell, fy1 = (p0.y + q - _gridMin.y) / _gridCell;
        if (fx1 >= 0 && fy1 >= 0 && fx0 < static_cast<float>(_gridW) && fy0 < static_cast<float>(_gridH)) {
            const int x0 = static_cast<int>(std::fmax(fx0, 0.0f)), x1 = static_cast<int>(std::fmin(fx1, _gridW - 1.0f));
            const int y0 = static_cast<int>(std::fmax(fy0, 0.0f)), y1 = static_cast<int>(std::fmin(fy1, _gridH - 1.0f));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const size_t cell = static_cast<size_t>(y * _gridW + x);
                    for (int i = _cellStart[cell]; i < _cellStart[cell + 1]; ++i) take(_cellItems[static_cast<size_t>(i)]);
                }
        }
    }
    std::sort(_candidates.begin(), _candidates.end());
}

// Whether every point of the collider lies beyond Range from p0, with a margin far above the
// rounding of the points' own transforms. Colliders that pass would have had every point
// rejected by the range test.
bool Light2D::OutOfRange(const LocalBounds& b, Vec2 p0) const {
    if (b.radius < 0) return true;  // no points at all
    const Vec2 c = b.worldCenter;
    const float r = b.worldRadius;
    float d = (c - p0).magnitude();
    float margin = 1e-3f * (1.0f + r + Range + std::fabs(c.x) + std::fabs(c.y) + std::fabs(p0.x) + std::fabs(p0.y));
    return d > Range + r + margin;
}

// --- ray pass ------------------------------------------------------------------------------

bool Light2D::IsBetween(float n, float a, float b) {
    float np = std::fmod(std::fmod(n, 360.0f) + 360.0f, 360.0f);
    float ap = std::fmod(a + 3600000.0f, 360.0f);
    float bp = std::fmod(b + 3600000.0f, 360.0f);
    if (ap < bp) return ap <= np && np <= bp;
    return np >= ap || np <= bp;
}

bool Light2D::CloseEnough(float f, float t, float p) { return t - p <= f && f <= t + p; }

int Light2D::ComparePointAngles(const PointAngle& a, const PointAngle& b) {
    bool na = std::isnan(a.angle), nb = std::isnan(b.angle);
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    if (a.angle < b.angle) return -1;
    if (a.angle > b.angle) return 1;
    return 0;
}

bool Light2D::InCone(float key, float psi) const {
    if (Angle == 360.0f) return true;
    return IsBetween(key * 2.0f * kRad2Deg, Angle * -0.5f - psi, Angle * 0.5f - psi);
}

namespace {
// Quat * Vec3 written out as math.cpp does it, operation for operation, so the result is the same
// to the last bit; inline, because the ray pass converts every outline entry.
inline Vec3 Rotate(const Quat& q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vec3::Cross(u, t);
}
}  // namespace

// As transform()->InverseTransformPoint, with the light's inverse taken once per pass.
Vec2 Light2D::ToLocal(Vec2 world) const {
    if (!_frame.root) return transform()->InverseTransformPoint(Vec3{world.x, world.y, 0}).xy();
    Vec3 r = Rotate(_frame.inverse, Vec3{world.x, world.y, 0} - _frame.position);
    return {r.x * _frame.invScale.x, r.y * _frame.invScale.y};
}

RaycastHit2D Light2D::Cast(Vec2 direction) const { return _rays.Cast(direction); }

void Light2D::CastRays() {
    _reuse.valid = false;  // until RememberPass pairs this outline with its mesh
    Pass(false);
}

void Light2D::StartPass() {
    const Transform* t = transform();
    _p0 = t->position().xy();
    _psi = t->eulerAngles().z;
    _frame.root = t->parent() == nullptr;
    if (_frame.root) {
        auto inv = [](float s) { return std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f; };
        const Vec3 s = t->localScale();
        _frame.inverse = t->localRotation().inverse();
        _frame.position = t->localPosition();
        _frame.invScale = {inv(s.x), inv(s.y), inv(s.z)};
    }
    // The boundary polygon's chords come no nearer the light than Range cos(pi / segments).
    const float segs = static_cast<float>(_segments);
    _rays.Begin(runtime(), _p0, Range, ShadowMask, Range * std::cos(mathf::kPi / segs) * 0.999f);
}

namespace {
Vec2 Direction(float theta, float psi) {
    float r = (theta - psi) * mathf::kDeg2Rad;
    return Vec2{std::sin(r), std::cos(r)};
}
}  // namespace

// The two casts along chord e of the boundary polygon: from its first corner forwards and from
// its second backwards.
void Light2D::ChordRays(int e, Vec2& v0, Vec2& u0, Vec2& v1, Vec2& u1) const {
    const float segs = static_cast<float>(_segments);
    Vec2 d0 = Direction(Lerp01(0, 360, static_cast<float>(e) / segs), _psi);
    Vec2 d1 = Direction(Lerp01(0, 360, static_cast<float>(e + 1) / segs), _psi);
    v0 = _p0 + d0 * Range, v1 = _p0 + d1 * Range;
    u0 = Normalize(d1 - d0);
    u1 = -u0;
}

void Light2D::ConeStep(int i, bool record) {
    const float segs = static_cast<float>(_segments);
    float theta = Lerp01(0, Angle, static_cast<float>(i) / segs) + Angle * -0.5f;
    Vec2 d = Direction(theta, _psi);
    RaycastHit2D hit = Cast(d);
    Vec2 p = hit ? hit.point : _p0 + d * Range;
    if (record) _nextSteps.push_back({Step::Kind::Cone, 1, false, i, static_cast<int>(_raycastHits.size()), d, {}});
    _raycastHits.push_back({ToLocal(p), Key(Normalize(p - _p0))});
}

// A crossing of the boundary counts where the light reaches it.
void Light2D::EdgeStep(Vec2 q, int chord, bool record) {
    const size_t first = _raycastHits.size();
    Vec2 n = Normalize(q - _p0);
    float k = Key(n);
    if (InCone(k, _psi)) {
        RaycastHit2D hit = Cast(n);
        if (Vec2::Distance(hit.point, q) < kHitTolerance) _raycastHits.push_back({ToLocal(q), k});
    }
    if (record)
        _nextSteps.push_back({Step::Kind::Edge, static_cast<uint8_t>(_raycastHits.size() - first), false, chord,
                              static_cast<int>(first), n, q});
}

// One corner within range: its own entry where the light reaches it, and a ray just beside it on
// either side. A point light needs no sort key for a corner before it is known to be lit.
void Light2D::CornerStep(Collider2D* col, int index, Vec2 c, bool record) {
    const Vec2 p0 = _p0;
    const bool point = Angle == 360.0f;
    Vec2 n = Normalize(c - p0);
    float k = 0;
    if (!point) {
        k = Key(n);
        if (!InCone(k, _psi)) return;
    }
    const size_t first = _raycastHits.size();
    Step step{Step::Kind::Corner, 0, false, index, static_cast<int>(first), n, c};
    RaycastHit2D hit = Cast(n);
    if (hit) {
        if (hit.collider != col && (p0 - c).sqrMagnitude() > (p0 - hit.point).sqrMagnitude()) {
            if (record) _nextSteps.push_back(step);
            return;
        }
        if (Vec2::Distance(hit.point, c) < kHitTolerance) {
            _raycastHits.push_back({ToLocal(hit.point), point ? Key(n) : k});
            step.lit = true;
        }
    } else {
        _raycastHits.push_back({ToLocal(c), point ? Key(n) : k});
        step.lit = true;
    }
    const float x = n.x, y = n.y;
    const Vec2 a{x * kSideCos - y * kSideSin, x * kSideSin + y * kSideCos};
    const Vec2 b{x * kSideCos + y * kSideSin, y * kSideCos - x * kSideSin};
    RaycastHit2D ha = Cast(a);
    RaycastHit2D hb = Cast(b);
    _raycastHits.push_back({ToLocal(ha ? ha.point : p0 + a * Range), Key(a)});
    _raycastHits.push_back({ToLocal(hb ? hb.point : p0 + b * Range), Key(b)});
    step.count = static_cast<uint8_t>(_raycastHits.size() - first);
    if (record) _nextSteps.push_back(step);
}

// Every corner of collider `index` (live, within range by its circle) that the light can see.
void Light2D::CornerSteps(size_t index, Collider2D* col, bool record) {
    for (Vec2 c : PlacedPoints(index)) {
        if (Vec2::Distance(_p0, c) > Range) continue;
        CornerStep(col, static_cast<int>(index), c, record);
    }
}

void Light2D::Pass(bool plain) {
    const bool record = !plain;
    _raycastHits.clear();
    if (record) {
        _stepsValid = false;
        _nextSteps.clear();
    }
    if (Angle == 0) return;
    StartPass();
    const Vec2 p0 = _p0;

    // Cone rays.
    for (int i = 0; i <= _segments; ++i) ConeStep(i, record);
    _maxAngle = _raycastHits.back().angle;

    // Where colliders cross the boundary polygon (always the whole circle), then the crossings
    // the light reaches.
    _edgePoints.clear();
    _chordStart.clear();
    for (int e = 0; e < _segments; ++e) {
        Vec2 v0, u0, v1, u1;
        ChordRays(e, v0, u0, v1, u1);
        const float chord = (Range + Range) * std::sin(mathf::kPi / static_cast<float>(_segments));
        _chordStart.push_back(static_cast<int>(_edgePoints.size()));
        int n = _rays.CastAll(v0, u0, _edgeHitBuffer.data(), static_cast<int>(_edgeHitBuffer.size()), chord);
        for (int j = 0; j < n; ++j) _edgePoints.push_back(_edgeHitBuffer[static_cast<size_t>(j)].point);
        _chordStart.push_back(static_cast<int>(_edgePoints.size()));
        n = _rays.CastAll(v1, u1, _edgeHitBuffer.data(), static_cast<int>(_edgeHitBuffer.size()), chord);
        for (int j = 0; j < n; ++j) _edgePoints.push_back(_edgeHitBuffer[static_cast<size_t>(j)].point);
    }
    _chordStart.push_back(static_cast<int>(_edgePoints.size()));
    for (size_t c = 0; c + 1 < _chordStart.size(); ++c)
        for (int j = _chordStart[c]; j < _chordStart[c + 1]; ++j)
            EdgeStep(_edgePoints[static_cast<size_t>(j)], static_cast<int>(c), record);

    // Collider corners.
    RefreshColliders();
    if (plain) {
        _candidates.clear();
        for (size_t h = 0; h < _colliders.size(); ++h) _candidates.push_back(static_cast<int>(h));
    } else {
        CollectCandidates(p0);
        _reached.clear();
    }
    for (int index : _candidates) {
        const size_t h = static_cast<size_t>(index);
        Collider2D* col = _colliders[h].get();
        if (!col) continue;  // stale: dropped below
        const GameObject* go = col->gameObject();
        if (plain && (!go->activeInHierarchy() || !ShadowMask.Contains(go->layer()))) continue;
        const LocalBounds& placed = Placed(h);
        if (OutOfRange(placed, p0)) continue;
        const bool active = go->activeInHierarchy();
        if (record) _reached.push_back({index, go->layer(), active});
        if (!active || !ShadowMask.Contains(go->layer())) continue;
        CornerSteps(h, col, record);
    }
    if (record && _stale != -1) {
        const int gone = _stale;
        RemoveAt(static_cast<size_t>(gone));
        std::erase_if(_reached, [gone](const Reached& r) { return r.index == gone; });
        for (Reached& r : _reached) r.index -= r.index > gone;
        for (Step& st : _nextSteps)
            if (st.kind == Step::Kind::Corner) st.index -= st.index > gone;  // the stale one cast nothing
    }
    if (record) {
        _steps.swap(_nextSteps);
        CopyInto(_unsorted, _raycastHits);
        _stepsValid = true;
    }
    std::sort(_raycastHits.begin(), _raycastHits.end(), _compare);
    PointAngle first = _raycastHits.front();
    _raycastHits.push_back(first);
}

// Whether the segment from `from` along `direction` (about unit) can meet a box a moved shape
// was in or is in now; generous (the boxes are grown in RecastPart), as only rays that cannot
// are kept.
bool Light2D::Dirty(Vec2 from, Vec2 direction, float length) const {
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
    for (const Aabb2D& b : _dirtyBoxes) {
        float t0 = -1e-3f, t1 = length * 1.001f + 1e-3f;
        if (slab(from.x, direction.x, b.min.x, b.max.x, t0, t1) && slab(from.y, direction.y, b.min.y, b.max.y, t0, t1))
            return true;
    }
    return false;
}

// The outline a full pass would make when only the colliders of _dirtyColliders moved and every
// shape that moved lies in _dirtyBoxes (before and after): entries of rays that meet none of
// them are kept, the rest recast, in the order a full pass adds them.
void Light2D::RecastPart() {
    _reuse.valid = false;
    _stepsValid = false;
    StartPass();
    const Vec2 p0 = _p0;
    // The moved bounds grown far beyond the rounding of any ray or chord of this light.
    for (Aabb2D& b : _dirtyBoxes) {
        const float m = 1e-3f * (2.0f + std::fabs(b.min.x) + std::fabs(b.min.y) + std::fabs(b.max.x) +
                                 std::fabs(b.max.y) + std::fabs(p0.x) + std::fabs(p0.y) + Range);
        b.min = {b.min.x - m, b.min.y - m};
        b.max = {b.max.x + m, b.max.y + m};
    }
    const std::vector<PointAngle>& old = _unsorted;
    _raycastHits.clear();
    _nextSteps.clear();
    auto keep = [&](const Step& st) {
        Step copy = st;
        copy.first = static_cast<int>(_raycastHits.size());
        _raycastHits.insert(_raycastHits.end(), old.begin() + st.first, old.begin() + st.first + st.count);
        _nextSteps.push_back(copy);
    };
    size_t s = 0;
    // Cone rays.
    for (; s < _steps.size() && _steps[s].kind == Step::Kind::Cone; ++s) {
        const Step& st = _steps[s];
        if (Dirty(p0, st.dir, Range)) ConeStep(st.index, true);
        else keep(st);
    }
    _maxAngle = _raycastHits.back().angle;

    // Boundary crossings: a chord that meets no moved shape crosses the same ones.
    const float chord = (Range + Range) * std::sin(mathf::kPi / static_cast<float>(_segments));
    _nextEdgePoints.clear();
    _nextChordStart.clear();
    for (int e = 0; e < _segments; ++e) {
        Vec2 v[2], u[2];
        ChordRays(e, v[0], u[0], v[1], u[1]);
        for (int side = 0; side < 2; ++side) {
            const size_t c = static_cast<size_t>(2 * e + side);
            _nextChordStart.push_back(static_cast<int>(_nextEdgePoints.size()));
            if (Dirty(v[side], u[side], chord)) {
                int n = _rays.CastAll(v[side], u[side], _edgeHitBuffer.data(), static_cast<int>(_edgeHitBuffer.size()), chord);
                for (int j = 0; j < n; ++j) _nextEdgePoints.push_back(_edgeHitBuffer[static_cast<size_t>(j)].point);
            } else {
                _nextEdgePoints.insert(_nextEdgePoints.end(), _edgePoints.begin() + _chordStart[c],
                                       _edgePoints.begin() + _chordStart[c + 1]);
            }
        }
    }
    _nextChordStart.push_back(static_cast<int>(_nextEdgePoints.size()));
    for (size_t c = 0; c + 1 < _nextChordStart.size(); ++c) {
        const bool same = _nextChordStart[c + 1] - _nextChordStart[c] == _chordStart[c + 1] - _chordStart[c] &&
                          std::equal(_nextEdgePoints.begin() + _nextChordStart[c], _nextEdgePoints.begin() + _nextChordStart[c + 1],
                                     _edgePoints.begin() + _chordStart[c],
                                     [](Vec2 a, Vec2 b) { return std::memcmp(&a, &b, sizeof a) == 0; });
        for (int j = _nextChordStart[c]; j < _nextChordStart[c + 1]; ++j) {
            const Vec2 q = _nextEdgePoints[static_cast<size_t>(j)];
            if (same) {  // the old step of the same crossing
                const Step& st = _steps[s++];
                if (!Dirty(p0, st.dir, Range)) {
                    keep(st);
                    continue;
                }
            }
            EdgeStep(q, static_cast<int>(c), true);
        }
        if (!same) s += static_cast<size_t>(_chordStart[c + 1] - _chordStart[c]);
    }
    _edgePoints.swap(_nextEdgePoints);
    _chordStart.swap(_nextChordStart);
    if (s < _steps.size() && _steps[s].kind != Step::Kind::Corner) return Pass(false);  // not the last pass's steps

    // Corners: the moved colliders' anew, in collider order among the kept ones.
    RefreshColliders();
    size_t d = 0;
    auto fresh = [&](int index) {
        const size_t h = static_cast<size_t>(index);
        Collider2D* col = _colliders[h].get();
        const GameObject* go = col->gameObject();
        std::erase_if(_reached, [index](const Reached& r) { return r.index == index; });
        if (OutOfRange(Placed(h), p0)) return;
        const bool active = go->activeInHierarchy();
        auto at = std::lower_bound(_reached.begin(), _reached.end(), index,
                                   [](const Reached& r, int i) { return r.index < i; });
        _reached.insert(at, {index, go->layer(), active});
        if (active && ShadowMask.Contains(go->layer())) CornerSteps(h, col, true);
    };
    for (; s < _steps.size(); ++s) {
        const Step& st = _steps[s];
        while (d < _dirtyColliders.size() && _dirtyColliders[d] < st.index) fresh(_dirtyColliders[d++]);
        if (d < _dirtyColliders.size() && _dirtyColliders[d] == st.index) continue;  // made anew
        Collider2D* col = _colliders[static_cast<size_t>(st.index)].get();
        if (Dirty(p0, st.dir, Range)) {
            CornerStep(col, st.index, st.at, true);
            continue;
        }
        if (st.count == 0) {  // hidden behind another collider, as before
            _nextSteps.push_back(st);
            _nextSteps.back().first = static_cast<int>(_raycastHits.size());
            continue;
        }
        // The corner's own ray is as before; each side ray is kept unless it meets a moved shape.
        Step copy = st;
        copy.first = static_cast<int>(_raycastHits.size());
        if (st.lit) _raycastHits.push_back(old[static_cast<size_t>(st.first)]);
        const float x = st.dir.x, y = st.dir.y;
        const Vec2 a{x * kSideCos - y * kSideSin, x * kSideSin + y * kSideCos};
        const Vec2 b{x * kSideCos + y * kSideSin, y * kSideCos - x * kSideSin};
        const size_t sides = static_cast<size_t>(st.first) + (st.lit ? 1 : 0);
        if (Dirty(p0, a, Range)) {
            RaycastHit2D ha = Cast(a);
            _raycastHits.push_back({ToLocal(ha ? ha.point : p0 + a * Range), Key(a)});
        } else {
            _raycastHits.push_back(old[sides]);
        }
        if (Dirty(p0, b, Range)) {
            RaycastHit2D hb = Cast(b);
            _raycastHits.push_back({ToLocal(hb ? hb.point : p0 + b * Range), Key(b)});
        } else {
            _raycastHits.push_back(old[sides + 1]);
        }
        _nextSteps.push_back(copy);
    }
    while (d < _dirtyColliders.size()) fresh(_dirtyColliders[d++]);

    _steps.swap(_nextSteps);
    CopyInto(_unsorted, _raycastHits);
    _stepsValid = true;
    std::sort(_raycastHits.begin(), _raycastHits.end(), _compare);
    PointAngle first = _raycastHits.front();
    _raycastHits.push_back(first);
}

// --- lifecycle -----------------------------------------------------------------------------

void Light2D::Refresh() {
    _reuse.valid = false;
    ++_setVersion;
    _movedList.clear();
    std::vector<Collider2D*> found;
    runtime().FindAll<Collider2D>(found);
    _colliders.clear();
    _pointSets.clear();
    _pointBounds.clear();
    _colliders.reserve(found.size());
    _pointSets.reserve(found.size());
    _pointBounds.reserve(found.size());
    for (Collider2D* c : found) AppendPointSet(c);

    int capacity = MaxVertCount;
    if (capacity < 1) {
        Log::Error("MaxVertCount must be at least 1 (is " + std::to_string(MaxVertCount) + "); using 1",
                   DescribeComponent(this));
        capacity = 1;
    }
    const size_t n = MeshCapacityWithinBudget(static_cast<size_t>(capacity));
    _vertBuffer = std::vector<Vec3>(n);
    _uvBuffer = std::vector<Vec2>(n);
    _colorBuffer = std::vector<Color>(n, Color{0, 0, 0, 0});
    _triBuffer = std::vector<int>(3 * n, 0);
    // The outline of a frame rarely exceeds this; growing past it happens once.
    _raycastHits.reserve(256);
    _edgePoints.reserve(64);
    _rays.Reserve(2 * found.size() + 16);  // decomposed polygons have several fixtures
    _liveValid = false;
    _gridValid = false;
    const size_t room = found.size() + 16;
    _candidates.reserve(room);
    _mark.reserve(room);
    _reached.reserve(room);
    _reachedFlag.reserve(room);
    _gridWide.reserve(room);
    _movedList.reserve(room);
    for (auto* v : {&_unsorted, &_verifyHits}) v->reserve(256);
    for (auto* v : {&_steps, &_nextSteps}) v->reserve(256);
    for (auto* v : {&_chordStart, &_nextChordStart}) v->reserve(2 * 64 + 1);
    _nextEdgePoints.reserve(64);
    _dirtyBoxes.reserve(kPartBoxes);
    _dirtyColliders.reserve(kPartColliders);
    _cellItems.reserve(4 * room);
    _cellStart.reserve(static_cast<size_t>(kGridSide * kGridSide + 1));
    _cellFill.reserve(static_cast<size_t>(kGridSide * kGridSide));
}

void Light2D::Init() {
    AttachMeshComponents();
    _manager().RegisterLight(this);
}

void Light2D::OnCreate() {
    Init();
    Refresh();
}

// --- reuse -------------------------------------------------------------------------------

namespace {
bool gReuse = true;
bool gPartial = true;
bool gVerify = false;
Light2D::ReuseStats gStats;

bool SameHits(const std::vector<Light2D::PointAngle>& a, const std::vector<Light2D::PointAngle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)  // bit for bit: NaN keys and signed zeros included
        if (std::memcmp(&a[i].point, &b[i].point, sizeof(Vec2)) != 0 ||
            std::memcmp(&a[i].angle, &b[i].angle, sizeof(float)) != 0)
            return false;
    return true;
}
}  // namespace

void Light2D::SetReuse(bool on) { gReuse = on; }
void Light2D::SetPartial(bool on) { gPartial = on; }
void Light2D::SetVerifyReuse(bool on) { gVerify = on; }
Light2D::ReuseStats Light2D::reuseStats() { return gStats; }
void Light2D::ResetReuseStats() { gStats = {}; }

// What this frame needs. Reuse: last pass's outline and mesh are still exactly what a full pass
// would make. Four process-wide counters answer most frames at once: no transform moved, no
// object changed layer or activity, none was freed, no physics shape changed. Otherwise only
// what the pass read is checked: the light's own transform, the shapes in its range box, the
// colliders within range then, and those that moved since (versions are numbers from one
// counter, so a transform that changed after the pass has a larger one). Part: only a few
// colliders within range moved and every shape change in the box was a move.
Light2D::Plan Light2D::PlanPass() {
    ReuseKey& k = _reuse;
    if (!k.valid || Angle == 0) return Plan::Full;
    PhysicsWorld* world = runtime().GetSystem<PhysicsWorld>();
    if (!world || world != k.world) return Plan::Full;
    world->Flush();  // as the ray pass would
    if (!k.mesh || DrawnMesh() != k.mesh || _setVersion != k.set) return Plan::Full;
    if (!(Range == k.range) || !(Angle == k.angle) || !(Intensity == k.intensity) || !(LightColor == k.color) ||
        ShadowMask.value != k.mask || _segments != k.segments)
        return Plan::Full;
    // A pass drops one stale collider each time: while there is one, every frame is a pass.
    if (_stale != -1) return Plan::Full;
    const bool moved = Transform::changeEpoch() != k.transforms;
    const bool states = GameObject::stateEpoch() != k.objects || Object::freedEpoch() != k.freed;
    const bool shapes = world->shapesVersion() != k.shapes;
    if (!moved && !states && !shapes) return Plan::Reuse;
    if (moved && transform()->version() != k.light) return Plan::Full;
    const bool part = gPartial && _stepsValid && !states;
    _dirtyBoxes.clear();
    _dirtyColliders.clear();
    bool shapesMoved = false;
    if (shapes && world->ChangedWithin({k.reachMin, k.reachMax}, k.shapes)) {
        if (!part || !world->OnlyMovesWithin({k.reachMin, k.reachMax}, k.shapes, _dirtyBoxes, kPartBoxes))
            return Plan::Full;
        shapesMoved = true;
    }
    if (moved || states) {
        RefreshLiveness();
        if (_stale != -1) return Plan::Full;
    }
    if (states)
        for (const Reached& r : _reached) {
            const GameObject* go = _colliders[static_cast<size_t>(r.index)].get()->gameObject();
            if (go->layer() != r.layer || go->activeInHierarchy() != r.active) return Plan::Full;
        }
    if (moved) {
        // A collider that moved counts only where its corners could reach the light (before or
        // after): elsewhere the pass would skip it by range.
        const Vec2 p0 = transform()->position().xy();
        for (size_t h = 0; h < _colliders.size(); ++h) {
            const LocalBounds& b = _pointBounds[h];
            if (b.radius < 0 || b.transform->version() <= k.transforms) continue;
            if (!_reachedFlag[h] && !InReach(h, p0)) continue;
            if (!part || _dirtyColliders.size() == kPartColliders) return Plan::Full;
            _dirtyColliders.push_back(static_cast<int>(h));
        }
    }
    if (shapesMoved || !_dirtyColliders.empty()) return Plan::Part;
    // What changed lies outside everything this light reads: the state is as good as the last pass's.
    k.transforms = Transform::changeEpoch();
    k.objects = GameObject::stateEpoch();
    k.freed = Object::freedEpoch();
    k.shapes = world->shapesVersion();
    return Plan::Reuse;
}

void Light2D::RememberPass() {
    PhysicsWorld* world = runtime().GetSystem<PhysicsWorld>();
    _reuse.valid = world && DrawnMesh() && Angle != 0;
    if (!_reuse.valid) return;
    _reuse.world = world;
    _reuse.shapes = world->shapesVersion();
    _reuse.transforms = Transform::changeEpoch();
    _reuse.objects = GameObject::stateEpoch();
    _reuse.freed = Object::freedEpoch();
    _reuse.set = _setVersion;
    _reuse.light = transform()->version();
    // The ray pass gathers from this box (origin and range); grown against rounding.
    const Vec2 p0 = transform()->position().xy();
    const float r = Range + 1e-3f * (1.0f + Range + std::fabs(p0.x) + std::fabs(p0.y));
    _reuse.reachMin = {p0.x - r, p0.y - r};
    _reuse.reachMax = {p0.x + r, p0.y + r};
    _reuse.range = Range;
    _reuse.angle = Angle;
    _reuse.intensity = Intensity;
    _reuse.color = LightColor;
    _reuse.mask = ShadowMask.value;
    _reuse.segments = _segments;
    _reuse.mesh = DrawnMesh();
    _reachedFlag.assign(_colliders.size(), 0);
    for (const Reached& r : _reached) _reachedFlag[static_cast<size_t>(r.index)] = 1;
    RefreshLiveness();  // whether a stale collider is left after the one this pass dropped
}

// Whether the pass would look at collider `index`'s corners, whatever its layer or activity.
bool Light2D::InReach(size_t index, Vec2 p0) { return !OutOfRange(Placed(index), p0); }

// Every frame's outline against a plain full pass, bit for bit.
void Light2D::Verify() {
    CopyInto(_verifyHits, _raycastHits);
    const float maxAngle = _maxAngle;
    Pass(true);
    if (!SameHits(_verifyHits, _raycastHits) || std::memcmp(&maxAngle, &_maxAngle, sizeof(float)) != 0) {
        ++gStats.mismatches;
        Log::Error("Light2D \"" + gameObject()->name() + "\" kept or recast an outline that a full pass does not make",
                   DescribeComponent(this));
        DrawMesh();
        _stepsValid = false;
        RememberPass();
    }
}

void Light2D::OnUpdate() {
    LockRotation();
    if (!InputsFit()) return;
    switch (gReuse ? PlanPass() : Plan::Full) {
        case Plan::Reuse: ++gStats.reused; break;
        case Plan::Part:
            ++gStats.partial;
            RecastPart();
            DrawMesh();
            RememberPass();
            break;
        case Plan::Full:
            ++gStats.computed;
            CastRays();
            DrawMesh();
            RememberPass();
            break;
    }
    if (gVerify) Verify();
    UpdateSorting();
}

void Light2D::OnDestroy() {
    ReleaseMesh();
    _manager().DeregisterLight(this);
}

void Light2D::LockRotation() {
    Transform* t = transform();
    Vec3 e = t->eulerAngles();
    t->setEulerAngles({0, 0, e.z});
}

}  // namespace glint
