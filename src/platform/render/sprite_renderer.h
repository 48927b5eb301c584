#pragma once
// Draws a sprite as a textured quad placed by its object's transform, tinted by `color`.
#include "platform/render/tinted.h"
#include <memory>

#include "platform/render/tinted.h"
#include "platform/render/renderer.h"
#include "platform/render/tinted.h"
#include "platform/scene/math.h"
#include "platform/scene/describe.h"

namespace glint {

class Sprite;

class SpriteRenderer : public Renderer, public Tinted {
public:
    GLINT_COMPONENT(SpriteRenderer);
    GLINT_SETTINGS(sprite, color, flipX, flipY, size, sortingLayerName, sortingLayerID, sortingOrder)
    static constexpr bool kRunsInEditMode = true;  // drawn in the level editor too
    Color& tintedColor() override { return color; }
    // Settings
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    Vec2 size{0, 0};  // world size; zero: the sprite's own size

    void Build(DrawList& out) override;
};

}  // namespace glint
