#pragma once
// Runs the UI for one runtime: pointer events (ProcessEvents, right after the input snapshot and
// before the first-frame hooks, physics and updates of the frame) and drawing (Render, through
// the overlay).
//
// Pointer rules, per touch (and the mouse as pointer -1 when touch emulation is off):
// - Every frame the pointer's position is hit-tested; the EventSystem remembers whether it is
//   over a hit.
// - Began: the front-most hit decides. The control is that object or its nearest ancestor with a
//   Button, Toggle or PointerEvents. A press whose control is not the selected object clears the
//   selection; an interactable Button or Toggle then becomes selected; PointerEvents get
//   onPointerDown. Since this runs before the game's per-frame hooks, a press on empty space
//   has already cleared the selection when the game asks in that same frame.
// - Ended: the pressed control gets pointer-up (PointerEvents onPointerUp) wherever the finger
//   is; if the front-most hit's control is the pressed one, it is a click: Button onClick,
//   Toggle flips isOn (notifying), PointerEvents onClick. Canceled: pointer-up, no click.
// - Without an EventSystem there are no UI events at all.
//
// Scene colliders as buttons (independent of the UI and of any EventSystem, so a press that
// also lands on a control still counts): on Began the collider under the point through the main
// camera (any layer, triggers too) is remembered; when that touch ends, wherever it is then,
// every component of the collider's object gets OnPointerReleasedAsButton (the tap reactions
// count a press that began on the object). A cancelled touch does not fire.
#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/event_system.h"

namespace glint {

class Canvas;
class Collider2D;
class Physics2DRaycaster;

// One per runtime (InstallUI): the canvases and raycasters (not owned) and the pointers over them.
class UiSystem : public RuntimeSystem {
public:
    explicit UiSystem(Runtime& rt);  // takes in the enabled canvases and raycasters already made
    ~UiSystem() override;

    void ProcessEvents() override;  // this frame's presses, releases and clicks reach the controls
    void Render() override;  // every active root canvas into the render system's overlay

    void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out);  // replaces `out` with the UI graphics under the point, topmost first
    // Screen centre of the active UI object at `path` ("Canvas/Menu/Play": a root object's name,
    // then child names); used by scripted taps.
    bool ResolvePath(const std::string& path, Vec2& screenPoint, std::string& error) const;

    // Registration while enabled.
    void Add(Canvas* c);
    void Remove(Canvas* c);
    void Add(Physics2DRaycaster* r);
    void Remove(Physics2DRaycaster* r);

private:
    struct Pointer {
        int id;
        Vec2 position;
        int phase;  // TouchPhase
    };
    struct ColliderPress {
        int id;
        Ref<Component> collider;
        bool seen;
    };
    void GatherPointers();
    void Press(EventSystem& es, EventSystem::PointerRecord& rec, GameObject* front);
    void Release(EventSystem& es, EventSystem::PointerRecord& rec, GameObject* front, bool click);
    void TrackColliderPress(const Pointer& p);
    void SortCanvases();
    void UpdateVisuals();
    void CollectHandlers(GameObject* control);

    Runtime& rt_;
    std::vector<Canvas*> canvases_;
    std::vector<Physics2DRaycaster*> raycasters_;
    std::vector<Pointer> pointers_ = WithRoom<Pointer>(8);
    std::vector<RaycastResult> hits_, canvasHits_;
    std::vector<Ref<Component>> handlers_;
    std::vector<ColliderPress> colliderPresses_ = WithRoom<ColliderPress>(8);
    std::vector<Collider2D*> overlap_;
    std::string textScratch_;  // a label's text on its way to the overlay, capacity kept across frames
};

UiSystem* InstallUI(Runtime& rt);  // adds the system (once) and returns it

}  // namespace glint
