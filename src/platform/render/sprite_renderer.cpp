/*
 * Turns the sprite settings into one world-space textured quad. Corners and texture coordinates
 * share one order, starting at the bottom-left, so a flip swaps coordinates and leaves the
 * geometry alone.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"

namespace glint {

void SpriteRenderer::Build(DrawList& out) {
    if (!sprite || color.a <= 0) return;
    Vec2 s = size.x > 0 && size.y > 0 ? size : sprite->worldSize();
    // The pivot lands on the local origin: pivot {0.5, 0.5} with size {2, 1} spans {-1, -0.5} to
    // {1, 0.5}.
    Vec2 lo{-sprite->pivot().x * s.x, -sprite->pivot().y * s.y};
    Vec2 hi = lo + s;
    Affine2D m = Affine2D::Of(*transform());
    const Vec2 p[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float vBottom = flipY ? 0.0f : 1.0f, vTop = 1.0f - vBottom;  // image rows run downward
    const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    out.Begin(this, sprite.get(), BlendMode::Alpha, sortingLayerOrder(), sortingOrder, instanceId(),
              gameObject()->layer());
    out.AddQuad(p, uv, color);
    out.End();
}

}  // namespace glint
