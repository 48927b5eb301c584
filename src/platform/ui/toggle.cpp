/*
 * Keeps the checkmark's fade in step with isOn.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"

namespace glint {

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    // Stored before the bindings run, so they read the new state, and one that sets the same value
    // again stops at the test above.
    isOn = on;
    ShowGraphic();
    InvokeBindings(onValueChanged, MessageArg(on), this);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->fade = isOn ? 1.0f : 0.0f;
}

}  // namespace glint
