/*
 * Derives the canvas's pixel scale from the screen size and keeps the canvas in the UiSystem's
 * list while it is enabled. A canvas enabled before that system exists is picked up by the
 * UiSystem's constructor.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/render/screen.h"
#include "platform/scene/runtime.h"
#include "platform/ui/ui_system.h"

namespace glint {

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || Screen::width <= 0 || Screen::height <= 0)
        return 1;
    // Blending in log space keeps a half-way match fair to both axes.
    float w = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
    float h = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
    // With a 1440x1280 screen and a 720x1280 reference, w is 1 and h is 0, so a match of 0.5 gives
    // 2^0.5, about 1.41.
    return std::exp2(mathf::LerpUnclamped(w, h, mathf::Clamp01(matchWidthOrHeight)));
}

Rect Canvas::screenRect() {
    return {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

void Canvas::OnEnable() {
    if (auto* ui = runtime().GetSystem<UiSystem>()) ui->Add(this);
}

void Canvas::OnDisable() {
    if (auto* ui = runtime().GetSystem<UiSystem>()) ui->Remove(this);
}

}  // namespace glint
