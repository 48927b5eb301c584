#include "lighting/light_reuse_planner.h"

#include <cmath>

#include "lighting/light2d.h"
#include "lighting/light_collider_index.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint {

namespace {
constexpr size_t kPartColliders = 4;  // moved colliders within range a partial pass takes
constexpr size_t kPartBoxes = 16;     // shape moves in the range box
}  // namespace

void LightReusePlanner::Reserve() {
    movedBoxes_.reserve(kPartBoxes);
    movedColliders_.reserve(kPartColliders);
}

// Reuse: last pass's outline and mesh are still exactly what a full pass would make. Four
// process-wide counters answer most frames at once: no transform moved, no object changed layer
// or activity, none was freed, no physics shape changed. Otherwise only what the pass read is
// checked: the light's own transform, the shapes in its range box, the colliders within range
// then, and those that moved since (versions are numbers from one counter, so a transform that
// changed after the pass has a larger one). Part: only a few colliders within range moved and
// every shape change in the box was a move.
LightReusePlanner::Plan LightReusePlanner::Decide(Light2D& light, LightColliderIndex& index, bool partial) {
    Key& k = key_;
    if (!k.valid || light.Angle == 0) return Plan::Full;
    PhysicsWorld* world = light.runtime().GetSystem<PhysicsWorld>();
    if (!world || world != k.world) return Plan::Full;
    world->Flush();  // as the ray pass would
    if (!k.mesh || light.DrawnMesh() != k.mesh || index.version() != k.set) return Plan::Full;
    if (!(light.Range == k.range) || !(light.Angle == k.angle) || !(light.Intensity == k.intensity) ||
        !(light.LightColor == k.color) || light.ShadowMask.value != k.mask || light.segments() != k.segments)
        return Plan::Full;
    // A pass drops one stale collider each time: while there is one, every frame is a pass.
    if (index.stale() != -1) return Plan::Full;
    const Transform* own = light.transform();
    const bool moved = Transform::changeEpoch() != k.transforms;
    const bool states = GameObject::stateEpoch() != k.objects || Object::freedEpoch() != k.freed;
    const bool shapes = world->shapesVersion() != k.shapes;
    if (!moved && !states && !shapes) return Plan::Reuse;
    if (moved && own->version() != k.light) return Plan::Full;
    const bool part = partial && !states;
    movedBoxes_.clear();
    movedColliders_.clear();
    bool shapesMoved = false;
    if (shapes && world->ChangedWithin({k.reachMin, k.reachMax}, k.shapes)) {
        if (!part || !world->OnlyMovesWithin({k.reachMin, k.reachMax}, k.shapes, movedBoxes_, kPartBoxes))
            return Plan::Full;
        shapesMoved = true;
    }
    if (moved || states) {
        index.RefreshLiveness(own);
        if (index.stale() != -1) return Plan::Full;
    }
    if (states)
        for (const LightColliderIndex::Reached& r : index.reached()) {
            const GameObject* go = index.collider(static_cast<size_t>(r.index))->gameObject();
            if (go->layer() != r.layer || go->activeInHierarchy() != r.active) return Plan::Full;
        }
    if (moved) {
        // A collider that moved counts only where its corners could reach the light (before or
        // after): elsewhere the pass would skip it by range.
        const Vec2 p0 = own->position().xy();
        for (size_t h = 0; h < index.size(); ++h) {
            const LightColliderIndex::Bounds& b = index.bounds(h);
            if (b.radius < 0 || b.transform->version() <= k.transforms) continue;
            if (!index.wasReached(h) && !index.InReach(h, p0, light.Range)) continue;
            if (!part || movedColliders_.size() == kPartColliders) return Plan::Full;
            movedColliders_.push_back(static_cast<int>(h));
        }
    }
    if (shapesMoved || !movedColliders_.empty()) return Plan::Part;
    // What changed lies outside everything this light reads: the state is as good as the last pass's.
    k.transforms = Transform::changeEpoch();
    k.objects = GameObject::stateEpoch();
    k.freed = Object::freedEpoch();
    k.shapes = world->shapesVersion();
    return Plan::Reuse;
}

void LightReusePlanner::Remember(Light2D& light, LightColliderIndex& index) {
    PhysicsWorld* world = light.runtime().GetSystem<PhysicsWorld>();
    key_.valid = world && light.DrawnMesh() && light.Angle != 0;
    if (!key_.valid) return;
    const Transform* own = light.transform();
    key_.world = world;
    key_.shapes = world->shapesVersion();
    key_.transforms = Transform::changeEpoch();
    key_.objects = GameObject::stateEpoch();
    key_.freed = Object::freedEpoch();
    key_.set = index.version();
    key_.light = own->version();
    // The ray pass gathers from this box (origin and range); grown against rounding.
    const Vec2 p0 = own->position().xy();
    const float range = light.Range;
    const float r = range + 1e-3f * (1.0f + range + std::fabs(p0.x) + std::fabs(p0.y));
    key_.reachMin = {p0.x - r, p0.y - r};
    key_.reachMax = {p0.x + r, p0.y + r};
    key_.range = range;
    key_.angle = light.Angle;
    key_.intensity = light.Intensity;
    key_.color = light.LightColor;
    key_.mask = light.ShadowMask.value;
    key_.segments = light.segments();
    key_.mesh = light.DrawnMesh();
    index.MarkReached();
    index.RefreshLiveness(own);  // whether a stale collider is left after the one this pass dropped
}

}  // namespace glint
