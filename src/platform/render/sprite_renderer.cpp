#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"

namespace glint {

void SpriteRenderer::Build(DrawList& out) {
    if (!sprite || color.a <= 0) return;
    Vec2 s = size.x > 0 && size.y > 0 ? size : sprite->worldSize();
    Vec2 lo{-sprite->pivot().x * s.x, -sprite->pivot().y * s.y};
    Vec2 hi = lo + s;
    Affine2D m = Affine2D::Of(*transform());
    const Vec2 p[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float vBottom = flipY ? 0.0f : 1.0f, vTop = 1.0f - vBottom;  // image rows run downward
    const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    // A flat sprite at full alpha covers what is under it: drawn without blending. (Turned off the
    // grid, the renderer blends its anti-aliased outline all the same.)
    const bool opaque = sprite->flat() && color.a >= 1;
    out.Begin(this, sprite.get(), opaque ? BlendMode::Opaque : BlendMode::Alpha, sortingLayerOrder(), sortingOrder,
              instanceId(), gameObject()->layer());
    out.AddQuad(p, uv, color);
    if (opaque && std::fabs(m.b * m.a) < 1e-6f && std::fabs(m.c * m.d) < 1e-6f) out.MarkFillsBounds();
    out.End();
}

}  // namespace glint
