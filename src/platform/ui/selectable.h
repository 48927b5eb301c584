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
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    Graphic* tintTarget() const;

private:
    friend class UiSystem;
    bool pressed_ = false;
};

}  // namespace glint
