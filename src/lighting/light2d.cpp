/*
 * Runs a light's life and its frame: creation attaches the mesh parts, joins the process-wide
 * registry and gathers the scene's colliders through `Refresh`. Each update then lets the planner
 * choose between keeping the last mesh, recasting part of the outline or casting all of it. A new
 * outline is drawn first and remembered by the planner afterwards, so that a later frame can reuse
 * the pair. Colliders registered later reach the lights through the registry.
 */
#include "lighting/light2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint {

Light2D::Manager* Light2D::_managerBack = nullptr;

// The pointer is never deleted, so lights destroyed late in the process can still deregister.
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

// The `Holds` test keeps a collider that a light's `Refresh` has already found from being added a
// second time.
void Light2D::Manager::RegisterCollider(Collider2D* collider) {
    for (size_t i = 0; i < _lights.size(); ++i)
        if (!_lights[i]->_index.Holds(collider)) _lights[i]->RegisterColliderInternal(collider);
}

void Light2D::Manager::DeregisterCollider(Collider2D* collider) {
    for (size_t i = 0; i < _lights.size(); ++i)
        if (_lights[i]->_index.Holds(collider)) _lights[i]->DeregisterColliderInternal(collider);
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

// Reads the pointer directly, since `_manager()` would create a registry just to leave it. Unlike
// `DeregisterLight`, this removes every entry of the light.
Light2D::~Light2D() {
    // Normally gone since OnDestroy; a light torn down without it must not stay reachable.
    if (_managerBack) std::erase(_managerBack->_lights, this);
}

// --- collider set --------------------------------------------------------------------------

void Light2D::RegisterColliderInternal(Collider2D* collider) { _index.Append(collider, GetPoints(collider)); }

void Light2D::DeregisterColliderInternal(Collider2D* collider) { _index.Remove(collider); }

// Callers append the collider to the index even when the result is empty, so an entry there
// doesn't imply an outline.
std::optional<std::vector<Vec2>> Light2D::GetPoints(const Collider2D* collider) {
    if (!collider) return std::nullopt;
    std::vector<Vec2> out;
    if (!collider->GetOutlinePoints(out)) return std::nullopt;
    return out;
}

// A bad index is logged and gives 0 points, with the buffer left untouched.
int Light2D::GetWorldPointsNonAlloc(int index, std::span<Vec2> buffer) const {
    if (index < 0 || static_cast<size_t>(index) >= _index.size()) {
        Log::Error("GetWorldPointsNonAlloc: collider index " + std::to_string(index) + " is out of range",
                   DescribeComponent(this));
        return 0;
    }
    return _index.WorldPoints(static_cast<size_t>(index), buffer);
}

// --- ray pass ------------------------------------------------------------------------------

bool Light2D::IsBetween(float n, float a, float b) {
    // The second `fmod` brings negative angles into range: -30 becomes 330.
    float np = std::fmod(std::fmod(n, 360.0f) + 360.0f, 360.0f);
    // The added 3600000 is 10000 full turns, which makes negative bounds positive before the
    // remainder is taken.
    float ap = std::fmod(a + 3600000.0f, 360.0f);
    float bp = std::fmod(b + 3600000.0f, 360.0f);
    // An arc from 350 to 10 crosses zero and takes the second return: 5 passes, 180 doesn't.
    // Bounds that map to the same angle, such as 0 and 360, also land there and accept every
    // number.
    if (ap < bp) return ap <= np && np <= bp;
    return np >= ap || np <= bp;
}

bool Light2D::CloseEnough(float f, float t, float p) { return t - p <= f && f <= t + p; }

// NaN needs its own step: the plain comparisons would call it equal to every number, which is no
// consistent order for a sort.
int Light2D::ComparePointAngles(const PointAngle& a, const PointAngle& b) {
    bool na = std::isnan(a.angle), nb = std::isnan(b.angle);
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    if (a.angle < b.angle) return -1;
    if (a.angle > b.angle) return 1;
    return 0;
}

void Light2D::CastRays() {
    _planner.Forget();  // until Remember pairs this outline with its mesh
    _pass.Full(*this, _index, false);
}

// --- lifecycle -----------------------------------------------------------------------------

void Light2D::Refresh() {
    // The remembered outline belongs to the old collider set and the old buffers.
    _planner.Forget();
    std::vector<Collider2D*> found;
    runtime().FindAll<Collider2D>(found);
    _index.Share(LightPlacements::For(runtime()));
    _index.Reset(found.size());
    for (Collider2D* c : found) _index.Append(c, GetPoints(c));

    int capacity = MaxVertCount;
    if (capacity < 1) {
        Log::Error("MaxVertCount must be at least 1 (is " + std::to_string(MaxVertCount) + "); using 1",
                   DescribeComponent(this));
        capacity = 1;
    }
    // One size serves all the buffers, with three indices per vertex; it can differ from
    // `MaxVertCount` because of the budget.
    const size_t n = MeshCapacityWithinBudget(static_cast<size_t>(capacity));
    _vertBuffer = std::vector<Vec3>(n);
    _uvBuffer = std::vector<Vec2>(n);
    _colorBuffer = std::vector<Color>(n, Color{0, 0, 0, 0});
    _triBuffer = std::vector<int>(3 * n, 0);
    // The buffers are new, so no written prefix is left to clear.
    _vertsWritten = _trisWritten = 0;
    // Space is set aside here so that the frames that follow seldom have to allocate.
    _pass.Reserve(found.size());
    _planner.Reserve();
    _verifyHits.reserve(256);
}

// Call once per light: each call adds another registry entry, and `OnDestroy` takes out just one.
void Light2D::Init() {
    AttachMeshComponents();
    _manager().RegisterLight(this);
}

void Light2D::OnCreate() {
    Init();
    Refresh();
}

// --- the frame -----------------------------------------------------------------------------

namespace {
// Only the point and the angle count. With `==`, two identical NaN keys would differ, and 0 would
// match -0.
bool SameHits(const std::vector<Light2D::PointAngle>& a, const std::vector<Light2D::PointAngle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)  // bit for bit: NaN keys and signed zeros included
        if (std::memcmp(&a[i].point, &b[i].point, sizeof(Vec2)) != 0 ||
            std::memcmp(&a[i].angle, &b[i].angle, sizeof(float)) != 0)
            return false;
    return true;
}

// Reserves double when it must grow, so a slowly rising count rarely allocates: 300 entries into a
// capacity of 256 reserve 600.
template <class T>
void CopyInto(std::vector<T>& to, const std::vector<T>& from) {
    if (from.size() > to.capacity()) to.reserve(2 * from.size());
    to.assign(from.begin(), from.end());
}
}  // namespace

// Every frame's outline against a plain full pass, bit for bit.
void Light2D::Verify(LightSwitches& switches) {
    // Saved first, because the full pass below overwrites the hits and the largest angle in
    // `_pass`.
    CopyInto(_verifyHits, _pass.hits());
    const float maxAngle = _pass.maxAngle();
    _pass.Full(*this, _index, true);
    const float plainMax = _pass.maxAngle();
    if (!SameHits(_verifyHits, _pass.hits()) || std::memcmp(&maxAngle, &plainMax, sizeof(float)) != 0) {
        ++switches.stats.mismatches;
        Log::Error("Light2D \"" + gameObject()->name() + "\" kept or recast an outline that a full pass does not make",
                   DescribeComponent(this));
        // `_pass` now holds the full pass's outline, so the mesh is redrawn from it and the
        // planner remembers that pair. On a match the mesh already drawn stays valid.
        DrawMesh();
        _pass.Forget();
        _planner.Remember(*this, _index);
    }
}

void Light2D::OnUpdate() {
    static const LightSwitches kDefaults;
    LightSwitches* installed = runtime().GetSystem<LightSwitches>();
    const LightSwitches& sw = installed ? *installed : kDefaults;
    // Without installed switches the counts go into this throwaway, so the cases below need no
    // null test.
    LightSwitches::Stats unused;
    LightSwitches::Stats& stats = installed ? installed->stats : unused;
    // Done before the plan and the rays, so both work with the flattened rotation.
    LockRotation();
    // Leaves before any drawing or sorting, so a refused input keeps the last mesh as it is.
    if (!InputsFit()) return;
    // A partial recast is offered only when the pass has a recording to build on; with reuse off,
    // every frame is a full one.
    const auto plan = sw.reuse ? _planner.Decide(*this, _index, sw.partial && _pass.recorded())
                               : LightReusePlanner::Plan::Full;
    switch (plan) {
        case LightReusePlanner::Plan::Reuse:
            ++stats.reused;
            if (_overflowing) WarnOverflow();  // the kept mesh is the abandoned one
            break;
        case LightReusePlanner::Plan::Part:
            ++stats.partial;
            // Forgotten before the recast, as in `CastRays`. The moved lists are read just after
            // this, so `Forget` must leave them filled.
            _planner.Forget();
            _pass.Part(*this, _index, _planner.movedColliders(), _planner.movedBoxes());
            DrawMesh();
            _planner.Remember(*this, _index);
            break;
        case LightReusePlanner::Plan::Full:
            ++stats.computed;
            CastRays();
            DrawMesh();
            _planner.Remember(*this, _index);
            break;
    }
    // Needs installed switches, since mismatches are counted in their stats.
    if (installed && sw.verify) Verify(*installed);
    // Outside the switch, so it runs for a reused mesh too.
    UpdateSorting();
}

void Light2D::OnDestroy() {
    ReleaseMesh();
    _manager().DeregisterLight(this);
}

// Keeps the turn about z alone: (10, 20, 30) becomes (0, 0, 30).
void Light2D::LockRotation() {
    Transform* t = transform();
    Vec3 e = t->eulerAngles();
    t->setEulerAngles({0, 0, e.z});
}

}  // namespace glint
