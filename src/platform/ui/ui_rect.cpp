/*
 * Turns anchors, pivot and offsets into screen pixels. ScreenRectOf climbs to the canvas or the
 * topmost object, then lays out each rect inside its parent's on the way back.
 */
#include "platform/ui/ui_rect.h"

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace glint {

Rect UIRect::Layout(const Rect& parent, float scale) const {
    float x0 = parent.x + anchorMin.x * parent.width, x1 = parent.x + anchorMax.x * parent.width;
    float y0 = parent.y + anchorMin.y * parent.height, y1 = parent.y + anchorMax.y * parent.height;
    float w = (x1 - x0) + sizeDelta.x * scale;
    float h = (y1 - y0) + sizeDelta.y * scale;
    // The pivot fraction also picks the point between the anchors. With a parent 720 wide at x 0,
    // both anchors and the pivot at 0.5, sizeDelta 100 and scale 1, px is 360, w is 100 and the
    // left edge is 310.
    float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x * scale;
    float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y * scale;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Canvas* UIRect::CanvasOf(const GameObject* go) {
    return go ? go->GetComponentInParent<Canvas>() : nullptr;
}

Rect UIRect::ScreenRectOf(const GameObject* go) {
    if (!go || go->GetComponent<Canvas>()) return Canvas::screenRect();
    Transform* parent = go->transform()->parent();
    Rect outer = parent ? ScreenRectOf(parent->gameObject()) : Canvas::screenRect();
    auto* r = go->GetComponent<UIRect>();
    // Without a UIRect the object's local scale is not applied either.
    if (!r) return outer;
    Canvas* c = CanvasOf(go);
    Rect rect = r->Layout(outer, c ? c->scaleFactor() : 1.0f);
    // The object's own scale grows or shrinks it about its pivot (animations pop controls so).
    Vec3 s = go->transform()->localScale();
    if (s.x != 1 || s.y != 1) {
        float px = rect.x + rect.width * r->pivot.x, py = rect.y + rect.height * r->pivot.y;
        rect.width *= s.x;
        rect.height *= s.y;
        rect.x = px - rect.width * r->pivot.x;
        rect.y = py - rect.height * r->pivot.y;
    }
    return rect;
}

}  // namespace glint
