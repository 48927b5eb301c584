/*
 * Forwards the static queries to the physics world of the current runtime and turns a missing
 * world into an empty answer. Each ray, circle and point query looks the world up anew through one
 * helper, so none of them holds a pointer that could outlive a runtime. The layer names and the
 * gravity are read from the runtime's project instead, so they need a current runtime but no
 * physics world.
 */
#include "platform/physics/physics2d.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"

namespace glint {
namespace {
// Null covers two cases, no current runtime and a runtime without a physics system; callers must
// test the result before using it.
PhysicsWorld* World() {
    Runtime* rt = Runtime::CurrentOrNull();
    PhysicsWorld* w = rt ? rt->GetSystem<PhysicsWorld>() : nullptr;
    if (!w) {
        static bool told = false;  // once: an editor view without physics asks every frame
        if (!told) Log::Error("a physics query was made but no runtime has physics installed", "Physics2D");
        told = true;
    }
    return w;
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    PhysicsWorld* w = World();
    return w ? w->Raycast(origin, direction, distance, mask) : RaycastHit2D{};
}

int Physics2D::RaycastNonAlloc(Vec2 origin, Vec2 direction, RaycastHit2D* results, int capacity, float distance,
                               LayerMask mask) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(origin, direction, results, capacity, distance, mask) : 0;
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask,
                                   bool hitTriggers) {
    PhysicsWorld* w = World();
    return w ? w->CircleCast(origin, radius, direction, distance, mask, hitTriggers) : RaycastHit2D{};
}

RaycastHit2D Physics2D::CircleCastStepped(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask,
                                          bool hitTriggers, float stepLength, float phase) {
    PhysicsWorld* w = World();
    // Runs the same sweep as CircleCast; a step length of 0 or less skips the test at the step
    // ends.
    return w ? w->CircleCast(origin, radius, direction, distance, mask, hitTriggers, stepLength, phase) : RaycastHit2D{};
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) {
    PhysicsWorld* w = World();
    return w ? w->OverlapPoint(point, mask) : nullptr;
}

int Physics2D::OverlapPointAll(Vec2 point, Collider2D** results, int capacity, LayerMask mask) {
    PhysicsWorld* w = World();
    return w ? w->OverlapPointAll(point, results, capacity, mask) : 0;
}

int Physics2D::NameToLayer(const std::string& name) { return Runtime::Current().project().LayerIndex(name); }

const std::string& Physics2D::LayerToName(int layer) { return Runtime::Current().project().LayerName(layer); }

// Reads the project setting, not the simulated world, which takes a changed value over at its next
// fixed step.
Vec2 Physics2D::gravity() { return Runtime::Current().project().gravity; }

}  // namespace glint
