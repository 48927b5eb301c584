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

// See above; registered with the UI system while enabled.
class Canvas : public Component {
public:
    GLINT_COMPONENT(Canvas);
    GLINT_SETTINGS(referenceResolution, matchWidthOrHeight, sortingOrder)

    Vec2 referenceResolution{Screen::kDefaultWidth, Screen::kDefaultHeight};  // the layout's size in reference pixels
    float matchWidthOrHeight = 0;  // 0 match the width, 1 the height, between: a blend
    int sortingOrder = 0;  // higher draws later (on top)

    float scaleFactor() const;  // screen pixels per reference pixel
    static Rect screenRect();  // the whole screen in pixels, origin bottom-left

    void OnEnable() override;  // joins the UI system
    void OnDisable() override;  // leaves it
};

}  // namespace glint
