#pragma once
// The pages of a scene's interface: exactly one item is active, and the state is its index.
// Every switch tells the listener objects with the required message "OnMenuChange" (int state).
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
    GLINT_OPERATIONS(SwitchStateTo, Back)

    int initial = 0;
    std::vector<Ref<GameObject>> items;
    std::vector<Ref<GameObject>> listeners;

    int selected() const { return selected_; }
    int lastSelected() const { return lastSelected_; }

    void OnFirstFrame() override;
    // Throws InvalidMenuItemException (and changes nothing) for a state outside `items`.
    void SwitchStateTo(int state);
    void Back();

private:
    void NotifyListeners();
    void SetItemActive(int i, bool active);

    int lastSelected_ = 0;
    int selected_ = 0;
};

}  // namespace glint
