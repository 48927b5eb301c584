/*
 * Turns an index in the touch list into a state, a position, a collider hit or a list of UI hits.
 * Positions go through GetPointerScreenPosition, whose range check turns a missing touch into
 * NoPointerException; the UI hit list catches that and stays empty. IsOverUIObject asks the event
 * system's ready answers first and casts a ray only when neither settles it.
 */
#include "core/input_utility.h"

#include "core/no_pointer_exception.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/component.h"

namespace glint {


PointerState InputUtility::GetPointerState(int32_t pointerIndex) { return TouchPointerState(pointerIndex); }

Vec2 InputUtility::GetPointerScreenPosition(int32_t pointerIndex) {
    if (pointerIndex < 0 || pointerIndex >= Input::touchCount()) throw NoPointerException();
    return Input::GetTouch(pointerIndex).position;
}

Vec2 InputUtility::GetPointerWorldPosition(int32_t pointerIndex) {
    GetPointerScreenPosition(pointerIndex);  // throws without that touch
    return TouchWorldPosition(pointerIndex);
}

bool InputUtility::IsPointerStateOnCollider2D(int32_t pointerIndex, PointerState state, Collider2D* collider) {
    if (TouchPointerState(pointerIndex) != state) return false;
    if (!collider) return false;
    return collider->OverlapPoint(GetPointerWorldPosition(pointerIndex));
}

namespace {
// Kept, with room made when the program starts: asked at every press.
std::vector<RaycastResult> gHits = [] {
    std::vector<RaycastResult> v;
    v.reserve(16);
    return v;
}();
}  // namespace

std::vector<RaycastResult> InputUtility::GetAllUnderPointer(int32_t pointerIndex) {
    std::vector<RaycastResult> results;
    GetAllUnderPointer(pointerIndex, results);
    return results;
}

void InputUtility::GetAllUnderPointer(int32_t pointerIndex, std::vector<RaycastResult>& out) {
    // Emptied before the early returns, so a list the caller reuses shows no old hits when there
    // is no event system or no touch.
    out.clear();
    EventSystem* events = EventSystem::current();
    if (!events) return;
    Vec2 position;
    try {
        position = GetPointerScreenPosition(pointerIndex);
    } catch (const NoPointerException&) {
        return;
    }
    events->RaycastAll(position, out);
}

bool InputUtility::IsOverUIObject(int32_t pointerIndex) {
    EventSystem* events = EventSystem::current();
    if (!events) return false;
    if (events->IsPointerOverGameObject(pointerIndex)) return true;
    // A selected control swallows every press until something else is pressed.
    if (events->currentSelectedGameObject()) return true;
    // The call empties gHits before filling it, so hits of an earlier press cannot count here.
    // Since the list is shared, two threads must not ask at once.
    GetAllUnderPointer(pointerIndex, gHits);
    return !gHits.empty();
}

}  // namespace glint
