#include "platform/render/mesh_renderer.h"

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
    Affine2D m = Affine2D::Of(*transform());
    out.Begin(this, mat ? mat->texture.get() : nullptr, mat ? mat->blend : BlendMode::Alpha, sortingLayerOrder(),
              sortingOrder, instanceId(), gameObject()->layer());
    out.MarkOneSurface();  // a mesh is one surface: a light's fan must not brighten its own seams
    for (size_t i = 0; i < v.size(); ++i) {
        Vec2 t = i < uv.size() ? Vec2{uv[i].x, 1.0f - uv[i].y} : Vec2{0.5f, 0.5f};
        Color c = (i < col.size() ? col[i] : Color::White()) * tint;
        out.AddVertex(m.Apply(v[i].xy()), t, c);
    }
    for (size_t i = 0; i + 2 < tris.size(); i += 3) out.AddTriangle(tris[i], tris[i + 1], tris[i + 2]);
    out.End();
}

}  // namespace glint
