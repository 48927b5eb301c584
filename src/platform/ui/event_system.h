#pragma once
// The pointer state of the UI: what each pointer is over, what it pressed, and the selected
// object. The UiSystem feeds it before the game's updates (see ui_system.h), so in the frame
// of a press every game query already sees that press's effect on the selection.
#include <climits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/describe.h"
#include "platform/scene/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/scratch_stack.h"

namespace glint {

// One hit under a screen point, as EventSystem::RaycastAll lists them.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    int sortingOrder = 0;  // the canvas's; INT_MIN for scene colliders
    // For scene colliders depth is their order among the overlaps at the point.
    int depth = 0;         // hierarchy order within its canvas (later draws in front)
    float distance = 0;  // always 0: UI and scene hits carry no depth along a ray
    Vec2 screenPosition;  // the queried point, screen pixels from the bottom left
    Vec2 worldPosition;    // scene colliders only
    bool fromUI = true;    // false: a collider from a Physics2DRaycaster
};

class EventSystem : public Component {
public:
    GLINT_COMPONENT(EventSystem);

    // The first active, enabled event system of the current runtime.
    static EventSystem* current();  // null when there is none or no runtime

    // True while that pointer (a touch's fingerId; -1 the mouse without touch emulation) is over
    // a hit of this event system as of the last UI processing; a touch that ended this frame
    // still reports where it was lifted.
    bool IsPointerOverGameObject(int pointerId) const;  // false for a pointer it has never seen
    GameObject* currentSelectedGameObject() const { return selected_.get(); }  // null when none or destroyed
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }  // null clears it; a weak reference
    // The control a pointer's current press went down on, if any.
    GameObject* pressedObject(int pointerId) const;  // null for none or an unknown pointer
    // Every hit under a screen point, front to back: canvases by sortingOrder, within one the
    // later objects in hierarchy order first, then scene colliders of Physics2DRaycasters.
    // `out` is cleared first; only raycastTarget graphics under groups that block count, and each
    // object appears once.
    void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) const;

private:
    friend class UiSystem;
    struct PointerRecord {
        int id = 0;
        bool over = false;
        bool seen = false;
        Ref<GameObject> pressed;
    };
    PointerRecord* Record(int id);
    std::vector<PointerRecord> pointers_ = WithRoom<PointerRecord>(8);
    Ref<GameObject> selected_;
};

}  // namespace glint
