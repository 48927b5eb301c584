/*
 * Gates a click on the button's state before its bindings run.
 */
#include "platform/ui/button.h"

namespace glint {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    InvokeBindings(onClick, {}, this);
}

}  // namespace glint
