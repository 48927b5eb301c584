#pragma once
// 2D physics: Rigidbody2D, the four colliders, the PhysicsMaterial2D assets and the queries.
#include "platform/physics/physics_world.h"

namespace glint {

void RegisterPhysicsModule();

}  // namespace glint
