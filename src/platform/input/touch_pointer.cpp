/*
 * Turns the touches held by Input into pointer states and world positions, reading them afresh on
 * each call and keeping no state of its own.
 */
#include "platform/input/touch_pointer.h"

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"

namespace glint {

PointerState TouchPointerState(int32_t index) {
    if (index < 0 || index >= Input::touchCount()) return PointerState::NONE;
    switch (Input::GetTouch(index).phase) {
        case TouchPhase::Began: return PointerState::DOWN;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: return PointerState::HOLD;
        // A cancelled touch reads as UP just like a lifted one, so the caller cannot tell them
        // apart.
        case TouchPhase::Ended:
        case TouchPhase::Canceled: return PointerState::UP;
    }
    return PointerState::NONE;
}

Vec2 TouchWorldPosition(int32_t index) {
    Vec2 screen = Input::GetTouch(index).position;
    Camera* camera = Camera::main();
    if (!camera) throw RuntimeError("the scene has no main camera to place the pointer in the world");
    Vec3 world = camera->ScreenToWorldPoint(Vec3{screen.x, screen.y, 0.0f});
    return {world.x, world.y};
}

}  // namespace glint
