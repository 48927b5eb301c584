#pragma once
// The pages of a scene's interface: exactly one item is active, and the state is its index.
// Every switch tells the listener objects with the required message "OnMenuChange" (int state).
// `Back` toggles with the page before (two in a row return to the start); `Return` walks a back
// stack: each press goes one page further back, down to the first page, the play page.
#include <vector>

#include "level/invalid_menu_item_exception.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace glint {

class MenuBehavior : public Component {
public:
    GLINT_COMPONENT(MenuBehavior);
    GLINT_SETTINGS(initial, items, listeners)
    GLINT_OPERATIONS(SwitchStateTo, Back, Return)

    int initial = 0;
    std::vector<Ref<GameObject>> items;
    std::vector<Ref<GameObject>> listeners;

    int selected() const { return selected_; }
    int lastSelected() const { return lastSelected_; }

    void OnFirstFrame() override;
    // Throws InvalidMenuItemException (and changes nothing) for a state outside `items`.
    void SwitchStateTo(int state);
    void Back();
    // The page this one was opened from; with nothing left to return to, the first page (the
    // initial state). Switching to a page already on the stack cuts the stack back to it, so a
    // way round the pages never loops.
    void Return();
    const std::vector<int>& history() const { return history_; }

private:
    void Show(int state);
    void NotifyListeners();
    void SetItemActive(int i, bool active);

    int lastSelected_ = 0;
    int selected_ = 0;
    std::vector<int> history_;  // the pages the current one was reached through, oldest first
};

}  // namespace glint
