#include "core/input_utility.h"

#include "core/no_pointer_exception.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"

namespace glint {

using PointerState = InputUtility::PointerState;

PointerState InputUtility::GetPointerState(int32_t pointerIndex) { return GetTouchState(pointerIndex); }

PointerState InputUtility::GetTouchState(int32_t touchIndex) {
    // A negative index is as absent as one past the end; asking never throws.
    if (touchIndex < 0 || touchIndex >= Input::touchCount()) return PointerState::NONE;
    switch (Input::GetTouch(touchIndex).phase) {
        case TouchPhase::Began: return PointerState::DOWN;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: return PointerState::HOLD;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: return PointerState::UP;
    }
    return PointerState::NONE;
}

Vec2 InputUtility::GetPointerScreenPosition(int32_t pointerIndex) {
    if (pointerIndex < 0 || pointerIndex >= Input::touchCount()) throw NoPointerException();
    return Input::GetTouch(pointerIndex).position;
}

Vec2 InputUtility::GetPointerWorldPosition(int32_t pointerIndex) {
    Vec2 screen = GetPointerScreenPosition(pointerIndex);
    Camera* camera = Camera::main();
    if (!camera) throw RuntimeError("InputUtility: the scene has no main camera to place the pointer in the world");
    Vec3 world = camera->ScreenToWorldPoint(Vec3{screen.x, screen.y, 0.0f});
    return {world.x, world.y};
}

bool InputUtility::IsPointerStateOnCollider2D(int32_t pointerIndex, PointerState state, Collider2D* collider) {
    if (GetTouchState(pointerIndex) != state) return false;
    if (!collider) return false;
    return collider->OverlapPoint(GetPointerWorldPosition(pointerIndex));
}

std::vector<RaycastResult> InputUtility::GetAllUnderPointer(int32_t pointerIndex) {
    std::vector<RaycastResult> results;
    EventSystem* events = EventSystem::current();
    if (!events) return results;
    Vec2 position;
    try {
        position = GetPointerScreenPosition(pointerIndex);
    } catch (const NoPointerException&) {
        return results;
    }
    events->RaycastAll(position, results);
    return results;
}

bool InputUtility::IsOverUIObject(int32_t pointerIndex) {
    EventSystem* events = EventSystem::current();
    if (!events) return false;
    if (events->IsPointerOverGameObject(pointerIndex)) return true;
    // A selected control swallows every press until something else is pressed.
    if (events->currentSelectedGameObject()) return true;
    return !GetAllUnderPointer(pointerIndex).empty();
}

}  // namespace glint
