/*
 * Turns by speed times frame time: 90 degrees per second over 0.02 s is 1.8 degrees.
 */
#include "behaviours/orbit_target.h"

#include "platform/scene/time.h"

namespace glint {

void OrbitTarget::OnUpdate() {
    if (target) transform()->RotateAround(target->position(), {0, 0, 1}, speed * Time::deltaTime);
}

}  // namespace glint
