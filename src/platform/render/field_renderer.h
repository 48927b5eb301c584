#pragma once
// The field behind a level: a flat colour with a soft glow toward its middle, drawn in one opaque
// pass as a grid of vertex colours. A flat box under a glow sprite painted every pixel of the
// screen twice, the second time blended (in a browser at three device pixels a point that is a
// good share of a frame). The glow falls off as the square of the distance from the middle to its
// ellipse's rim, as the "glow" sprite does, and reaches `glowColor` at its middle by glowColor's
// alpha.
#include "platform/render/renderer.h"
#include "platform/render/tinted.h"
#include "platform/scene/describe.h"
#include "platform/scene/math.h"

namespace glint {

class FieldRenderer : public Renderer, public Tinted {
public:
    GLINT_COMPONENT(FieldRenderer);
    GLINT_SETTINGS(color, glowColor, size, glowSize, sortingLayerName, sortingLayerID, sortingOrder)
    static constexpr bool kRunsInEditMode = true;  // drawn in the level editor too
    Color& tintedColor() override { return color; }
    // Settings
    Color color = Color::Black();           // the field; its alpha is ignored (the field is opaque)
    Color glowColor{1, 1, 1, 0};            // at the middle, mixed in by its alpha
    Vec2 size{10, 17};                      // world units, centred on the object
    Vec2 glowSize{16, 20};                  // the glow's ellipse, world units across

    void Build(DrawList& out) override;
};

}  // namespace glint
