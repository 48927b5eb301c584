#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"

namespace glint {

void MeshRenderer::OnCreate() { filter_ = GetComponent<MeshFilter>(); }

void MeshRenderer::Build(DrawList& out) {
    if (!filter_) filter_ = GetComponent<MeshFilter>();  // added after this renderer
    if (!filter_ || !filter_->mesh) return;
    const Mesh& mesh = *filter_->mesh;
    const auto& v = mesh.vertices();
    const auto& tris = mesh.triangles();
    if (v.empty() || tris.size() < 3) return;
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    const Material* mat = material.get();
    Color tint = mat ? mat->color : Color::White();
    // Only what the triangles use: a triangle naming one vertex twice covers no pixel, and
    // vertices past the last one named are never drawn (a light's fan fills a fixed buffer).
    int used = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
        if (a == b || b == c || a == c) continue;
        used = std::max(used, std::max(a, std::max(b, c)) + 1);
    }
    if (used == 0) return;
    Affine2D m = Affine2D::Of(*transform());
    out.Begin(this, mat ? mat->texture.get() : nullptr, mat ? mat->blend : BlendMode::Alpha, sortingLayerOrder(),
              sortingOrder, instanceId(), gameObject()->layer());
    out.MarkOneSurface();  // a mesh is one surface: a light's fan must not brighten its own seams
    const size_t n = std::min(v.size(), static_cast<size_t>(used));
    for (size_t i = 0; i < n; ++i) {
        Vec2 t = i < uv.size() ? Vec2{uv[i].x, 1.0f - uv[i].y} : Vec2{0.5f, 0.5f};
        Color c = (i < col.size() ? col[i] : Color::White()) * tint;
        out.AddVertex(m.Apply(v[i].xy()), t, c);
    }
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
        if (a != b && b != c && a != c) out.AddTriangle(a, b, c);
    }
    out.End();
}

}  // namespace glint
