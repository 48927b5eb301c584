/*
 * Turns the object by angularSpeed times the frame's duration, so the spin rate does not depend on
 * frame rate.
 */
#include "behaviours/rotate_over_time.h"

#include "platform/scene/time.h"

namespace glint {

void RotateOverTime::OnUpdate() {
    Quat turn = Quat::AngleAxis(angularSpeed * Time::deltaTime, {0, 0, -1});
    transform()->setLocalRotation(transform()->localRotation() * turn);
}

}  // namespace glint
