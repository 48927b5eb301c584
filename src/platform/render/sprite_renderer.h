#pragma once
// Draws a sprite as a textured quad placed by its object's transform, tinted by `color`.
#include "platform/render/tinted.h"
#include <memory>

#include "platform/render/tinted.h"
#include "platform/render/renderer.h"
#include "platform/render/tinted.h"
#include "platform/scene/math.h"

namespace glint {

class Sprite;

class SpriteRenderer : public Renderer, public Tinted {
public:
    Color& tintedColor() override { return color; }
    // Settings
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    Vec2 size{0, 0};  // world size; zero: the sprite's own size

    void Build(DrawList& out) override;
};

void RegisterSpriteRenderer();

}  // namespace glint
