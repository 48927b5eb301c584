#pragma once
// Layout of a UI object inside its parent's rect: the anchors pick a box of the parent (fractions),
// the pivot is the point of the object that sits at the anchors plus anchoredPosition, and
// sizeDelta adds to the anchor box's size. Offsets are reference pixels of the canvas.
// An object without a UIRect fills its parent's rect; a Canvas's object is the whole screen.
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/describe.h"
#include "platform/scene/math.h"

namespace glint {

class Canvas;

class UIRect : public Component {
public:
    GLINT_COMPONENT(UIRect);
    GLINT_SETTINGS(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta)

    Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rect from its bottom left, 0..1 by convention
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};  // fractions of its own size
    Vec2 anchoredPosition;  // reference pixels from the anchor point to the pivot
    Vec2 sizeDelta{100, 100};  // reference pixels added to the anchor box's size

    // This rect in screen pixels inside `parent` (screen pixels) at canvas scale `scale`.
    Rect Layout(const Rect& parent, float scale) const;  // ignores the object's own scale (ScreenRectOf applies it)
    Rect screenRect() const { return ScreenRectOf(gameObject()); }  // pixels, origin bottom left

    // Screen rect of any object under a canvas (the screen for an object outside every canvas).
    // Each rect is laid out in its parent's, then grown about its pivot by its own local x/y scale;
    // a Canvas's object or a null object is the whole screen.
    static Rect ScreenRectOf(const GameObject* go);
    static Canvas* CanvasOf(const GameObject* go);  // nearest canvas on the object or above; null for none
};

}  // namespace glint
