/*
 * Keeps one page of `items` active at a time and remembers the route to it. `SwitchStateTo` and
 * `Return` each settle the history stack first and then go through `Show`, which swaps the items,
 * updates the selection and tells the listeners. `Back` is a switch to the page shown before.
 */
#include "level/menu_behavior.h"

#include <algorithm>
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"

namespace glint {

void MenuBehavior::OnFirstFrame() {
    history_.reserve(items.size());  // a page is in it at most once: room for the deepest path
    // `Show` turns off just the page it leaves, so all of them start out inactive.
    for (int i = 0; i < static_cast<int>(items.size()); ++i) SetItemActive(i, false);
    SwitchStateTo(initial);
}

// The range check comes before the history is touched. With history [0, 2] and page 3 shown,
// switching to 0 empties the stack; switching to 4 makes it [0, 2, 3]. Showing the current page
// again pushes nothing.
void MenuBehavior::SwitchStateTo(int state) {
    if (state < 0 || state >= static_cast<int>(items.size())) throw InvalidMenuItemException(state);
    if (auto again = std::find(history_.begin(), history_.end(), state); again != history_.end())
        history_.erase(again, history_.end());
    else if (state != selected_)
        history_.push_back(selected_);
    Show(state);
}

void MenuBehavior::Back() { SwitchStateTo(lastSelected_); }

// Doesn't go through `SwitchStateTo`, which would push the page being left.
void MenuBehavior::Return() {
    int to = initial;
    if (!history_.empty()) {
        to = history_.back();
        history_.pop_back();
    }
    if (to < 0 || to >= static_cast<int>(items.size())) throw InvalidMenuItemException(to);
    Show(to);
}

void MenuBehavior::Show(int state) {
    // Off before on: when `state` is already selected, the item ends up active.
    SetItemActive(selected_, false);
    SetItemActive(state, true);
    lastSelected_ = selected_;
    selected_ = state;
    NotifyListeners();
}

void MenuBehavior::NotifyListeners() {
    static const MessageId kOnMenuChange = InternMessage("OnMenuChange");
    for (size_t i = 0; i < listeners.size(); ++i) {
        GameObject* go = listeners[i].get();
        if (!go) {
            Log::Error("MenuBehavior: listeners[" + std::to_string(i) + "] is missing or destroyed",
                       DescribeComponent(this));
            continue;
        }
        go->SendMessage(kOnMenuChange, MessageArg(selected_), true);
    }
}

// An item missing from the level data or destroyed since is reported, and the switch goes on.
void MenuBehavior::SetItemActive(int i, bool active) {
    if (i < 0 || i >= static_cast<int>(items.size())) return;
    GameObject* go = items[static_cast<size_t>(i)].get();
    if (!go) {
        Log::Error("MenuBehavior: items[" + std::to_string(i) + "] is missing or destroyed", DescribeComponent(this));
        return;
    }
    go->SetActive(active);
}

}  // namespace glint
