/*
 * Reduces touch 0 to a pointer state and tests its world point against a collider. Nothing is
 * stored between calls; the touch is read afresh each time.
 */
#include "behaviours/primary_pointer.h"

#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"

namespace glint {

PrimaryPointerState GetPrimaryPointerState() {
    if (Input::touchCount() < 1) return PrimaryPointerState::None;
    switch (Input::GetTouch(0).phase) {
        case TouchPhase::Began: return PrimaryPointerState::Down;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: return PrimaryPointerState::Hold;
        case TouchPhase::Ended:
        // A cancelled touch also reads as Up, so a press the system interrupts still ends.
        case TouchPhase::Canceled: return PrimaryPointerState::Up;
    }
    return PrimaryPointerState::None;
}

bool IsPrimaryPointerOnCollider(PrimaryPointerState state, Collider2D* collider) {
    if (!collider || GetPrimaryPointerState() != state) return false;
    Camera* camera = Camera::main();
    if (!camera) return false;  // nothing maps the screen into the world
    Vec2 screen = Input::GetTouch(0).position;
    Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    // The overlap test is flat, so the world point's z is dropped.
    return collider->OverlapPoint(world.xy());
}

}  // namespace glint
