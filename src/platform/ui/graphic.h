#pragma once
// What Image and Text share: a colour, and whether the object catches pointer hits.
// tint and fade are set by the widgets (a button's pressed colour, a toggle's checkmark) and
// multiply into the drawn colour; they are not level data.
#include "platform/render/tinted.h"
#include "platform/scene/component.h"
#include "platform/render/tinted.h"
#include "platform/scene/math.h"

namespace glint {

class Graphic : public Component, public Tinted {
public:
    Color& tintedColor() override { return color; }  // what colour tweens write: `color`
    Color color = Color::White();  // level data; straight alpha
    bool raycastTarget = true;  // false: pointer hits pass through it

    Color tint = Color::White();  // set each frame by a Selectable aiming at it
    float fade = 1;  // 0..1 alpha factor (a toggle's checkmark: 1 on, 0 off)

    // The colour to draw with under canvas groups whose alphas multiply to `groupAlpha`.
    Color drawColor(float groupAlpha) const {
        Color c = color * tint;
        c.a *= groupAlpha * fade;
        return c;
    }
};

}  // namespace glint
