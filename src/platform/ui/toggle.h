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

class Toggle : public Selectable {
public:
    GLINT_COMPONENT(Toggle);
    GLINT_SETTINGS(interactable, targetGraphic, normalColor, pressedColor, disabledColor, isOn, graphic, onValueChanged)

    bool isOn = true;
    Ref<Graphic> graphic;
    std::vector<Binding> onValueChanged;

    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnEnable() override;

private:
    void ShowGraphic();
};

}  // namespace glint
