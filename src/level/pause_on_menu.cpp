#include "level/pause_on_menu.h"

#include <algorithm>

#include "level/intro_card.h"
#include "level/menu_behavior.h"
#include "platform/input/input.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"

namespace glint {

void PauseOnMenu::OnFirstFrame() {
    menu_ = GetComponent<MenuBehavior>();
    if (!menu_) Log::Error("PauseOnMenu: no MenuBehavior on its object; nothing pauses", name());
    if (menu_) OnMenuChange(menu_->selected());
}

bool PauseOnMenu::IsPausedState(int state) const {
    return std::find(pausedStates.begin(), pausedStates.end(), state) != pausedStates.end();
}

void PauseOnMenu::OnMenuChange(int state) {
    bool pause = IsPausedState(state);
    if (pause == pausing_) return;
    pausing_ = pause;
    runtime().clock().Hold(PauseReason::Menu, pause);
}

void PauseOnMenu::OnUpdate() {
    if (!menu_ || !(Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back))) return;
    // A first-time card holds the clock itself and takes every input until it is dismissed.
    if (auto* cards = runtime().FindFirst<IntroCardPage>(); cards && cards->showing()) return;
    // From the play page or the summary the keys open the menu; on a paused page they go back.
    if (pausing_)
        menu_->Return();
    else
        menu_->SwitchStateTo(openState);
}

// A level loaded from a paused page starts with the clock running.
void PauseOnMenu::OnDisable() {
    if (!pausing_) return;
    pausing_ = false;
    runtime().clock().Hold(PauseReason::Menu, false);
}

}  // namespace glint
