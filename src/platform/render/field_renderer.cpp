#include "platform/render/field_renderer.h"

#include <cmath>

#include "platform/render/draw_list.h"
#include "platform/scene/game_object.h"

namespace glint {

namespace {
// Grid cells across and up: the falloff is smooth, so a unit or so a cell keeps the step
// between a cell's straight blend and the curve far under an 8-bit step.
constexpr int kCellsX = 12, kCellsY = 20;
}  // namespace

void FieldRenderer::Build(DrawList& out) {
    if (size.x <= 0 || size.y <= 0) return;
    const Affine2D m = Affine2D::Of(*transform());
    out.Begin(this, nullptr, BlendMode::Opaque, sortingLayerOrder(), sortingOrder, instanceId(), gameObject()->layer());
    const Vec2 half = size * 0.5f;
    const Vec2 rim{std::max(glowSize.x * 0.5f, 1e-4f), std::max(glowSize.y * 0.5f, 1e-4f)};
    for (int j = 0; j <= kCellsY; ++j)
        for (int i = 0; i <= kCellsX; ++i) {
            const Vec2 p{-half.x + size.x * i / kCellsX, -half.y + size.y * j / kCellsY};
            const float r = std::sqrt((p.x / rim.x) * (p.x / rim.x) + (p.y / rim.y) * (p.y / rim.y));
            const float t = mathf::Clamp01(1 - r), a = mathf::Clamp01(glowColor.a) * t * t;
            const Color c{color.r + (glowColor.r - color.r) * a, color.g + (glowColor.g - color.g) * a,
                          color.b + (glowColor.b - color.b) * a, 1};
            out.AddVertex(m.Apply(p), {0, 0}, c);
        }
    for (int j = 0; j < kCellsY; ++j)
        for (int i = 0; i < kCellsX; ++i) {
            const int a = j * (kCellsX + 1) + i, b = a + 1, c = a + kCellsX + 2, d = a + kCellsX + 1;
            out.AddTriangle(a, b, c);
            out.AddTriangle(a, c, d);
        }
    // Turned by a quarter or not at all, its box is its outline: what it covers needs no clear.
    if (std::fabs(m.b * m.a) < 1e-6f && std::fabs(m.c * m.d) < 1e-6f) out.MarkFillsBounds();
    out.End();
}

}  // namespace glint
