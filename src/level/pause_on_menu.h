#pragma once
// Beside the MenuBehavior, and one of its listeners: while one of `pausedStates` is shown the
// game clock stands still (no physics, no timed step), so nothing completes or reloads the level
// behind an open page. Escape on a keyboard and a phone's back button open `openState` from any
// page that does not pause (the play page, the summary) and, on a paused page, go one page back
// (the menu's back stack: settings to the level select, the level select to where it was
// opened from).
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/describe.h"

namespace glint {

class MenuBehavior;

class PauseOnMenu : public Component {
public:
    GLINT_COMPONENT(PauseOnMenu);
    GLINT_SETTINGS(pausedStates, openState)
    GLINT_RECEIVERS(OnMenuChange)
    std::vector<int> pausedStates{2, 3};
    int openState = 2;

    bool paused() const { return pausing_; }

    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnMenuChange(int state);  // the menu's "OnMenuChange"

private:
    bool IsPausedState(int state) const;
    MenuBehavior* menu_ = nullptr;
    bool pausing_ = false;
};

}  // namespace glint
