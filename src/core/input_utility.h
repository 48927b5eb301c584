#pragma once
// The game's one view of the player's finger. Pointers are touches only: the mouse is never
// read, so with no finger down every state is NONE. Stateless; each query reads the touch list
// of the current frame, so every caller of a frame sees the same DOWN or UP.
#include <cstdint>
#include <vector>

#include "platform/input/touch_pointer.h"
#include "platform/scene/math.h"
#include "platform/ui/event_system.h"

namespace glint {

class Collider2D;

class InputUtility {
public:
    using PointerState = ::glint::PointerState;  // the input module's one pointer rule

    InputUtility() = delete;

    // pointerIndex is a position in this frame's touch list (0 = first touch), not a finger id.
    static PointerState GetPointerState(int32_t pointerIndex);
    // Throw NoPointerException when there is no touch at that index.
    static Vec2 GetPointerScreenPosition(int32_t pointerIndex);
    static Vec2 GetPointerWorldPosition(int32_t pointerIndex);
    // Positions are read only when the state matches, so this never throws for DOWN, HOLD or UP.
    static bool IsPointerStateOnCollider2D(int32_t pointerIndex, PointerState state, Collider2D* collider);
    // Every UI hit under the pointer, in the event system's order; empty without a pointer or
    // without an event system.
    static std::vector<RaycastResult> GetAllUnderPointer(int32_t pointerIndex);
    // The same into `out` (emptied first): callers asking every frame keep one list.
    static void GetAllUnderPointer(int32_t pointerIndex, std::vector<RaycastResult>& out);
    // Over a control, or any control is selected, or anything of the UI lies under the pointer.
    static bool IsOverUIObject(int32_t pointerIndex);
};

}  // namespace glint
