#pragma once
// An on/off control. A click flips isOn. Changing the state through setIsOn notifies the
// onValueChanged bindings with the new bool (nothing happens when it does not change), as a
// player's click does; level data sets the initial isOn without notifying. The graphic (the
// checkmark) shows only while on.
#include <vector>

#include "platform/scene/describe.h"
#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"

namespace glint {

// See above; the clicks come through Selectable.
class Toggle : public Selectable {
public:
    GLINT_COMPONENT(Toggle);
    GLINT_SETTINGS(interactable, targetGraphic, normalColor, pressedColor, disabledColor, isOn, graphic, onValueChanged)

    bool isOn = true;  // the state; written directly it notifies nobody
    Ref<Graphic> graphic;  // faded in while on, out while off; none: nothing shown
    std::vector<Binding> onValueChanged;  // called in order with the new state

    void setIsOn(bool on);  // sets and, when it changed, notifies onValueChanged
    void SetIsOnWithoutNotify(bool on);  // sets and shows it, telling nobody
    void OnEnable() override;  // shows the graphic for the present state

private:
    void ShowGraphic();
};

}  // namespace glint
