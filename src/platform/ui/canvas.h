#pragma once
// A screen-space overlay: the root of a tree of UI objects. Its rect is the whole screen; the
// layout units of its children are reference pixels, scaled to the screen by matching its
// width (matchWidthOrHeight 0), its height (1) or a blend of both in log space.
// Canvases draw in increasing sortingOrder (then creation order) above the world; hits go the
// other way, front to back.
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/component.h"
#include "platform/scene/describe.h"
#include "platform/scene/math.h"

namespace glint {

class Canvas : public Component {
public:
    GLINT_COMPONENT(Canvas);
    GLINT_SETTINGS(referenceResolution, matchWidthOrHeight, sortingOrder)

    Vec2 referenceResolution{Screen::kDefaultWidth, Screen::kDefaultHeight};
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;

    float scaleFactor() const;  // screen pixels per reference pixel
    static Rect screenRect();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace glint
