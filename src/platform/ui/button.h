#pragma once
// A click: pressed and released over the same control while it is interactable.
#include <vector>

#include "platform/scene/describe.h"
#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"

namespace glint {

class Button : public Selectable {
public:
    GLINT_COMPONENT(Button);
    GLINT_SETTINGS(interactable, targetGraphic, normalColor, pressedColor, disabledColor, onClick)

    std::vector<Binding> onClick;  // run in order on each click

    void Press();  // what a click does: the onClick bindings, if active and interactable
};

}  // namespace glint
