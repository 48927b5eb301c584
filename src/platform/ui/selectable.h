#pragma once
// Base of the pressable controls (Button, Toggle): interactable flag and the tint its target
// graphic shows when normal, pressed or disabled. Without a targetGraphic the Image or Text on
// its own object is tinted. A pressed, interactable control becomes the EventSystem's
// selected object.
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"

namespace glint {

class Graphic;

class Selectable : public Component {
public:
    bool interactable = true;  // false: presses are ignored and disabledColor shows
    Ref<Graphic> targetGraphic;  // what is tinted; none: the Graphic on its own object
    Color normalColor = Color::White();
    // Tints multiplied into the target's colour (Graphic::tint), by state.
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    // Its own flag and every canvas group above it.
    bool IsInteractable() const;  // false if it or any enabled group up to one ignoring parents says no
    bool isPressed() const { return pressed_; }  // held by a pointer that went down on it
    Graphic* tintTarget() const;  // targetGraphic, else the Graphic on its object, else null

private:
    friend class UiSystem;
    bool pressed_ = false;
};

}  // namespace glint
