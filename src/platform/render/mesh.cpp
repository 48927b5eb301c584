/*
 * Fills a mesh's buffers from the caller's arrays and keeps a box around its positions. Only
 * SetVertices and Clear touch that box; new texture coordinates, colours or triangles leave it as
 * it was.
 */
#include "platform/render/mesh.h"

#include <algorithm>

namespace glint {

void Bounds2D::Encapsulate(Vec2 p) {
    if (empty) {
        // Both corners start at the first point; growing from the zero defaults would pull the
        // origin into every box.
        min = max = p;
        empty = false;
        return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
}

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = {};
}

void Mesh::SetVertices(std::span<const Vec3> v) { SetVertices(v, v.size()); }

void Mesh::SetVertices(std::span<const Vec3> v, size_t boxed) {
    vertices_.assign(v.begin(), v.end());
    bounds_ = {};
    // A count past the end is cut to the vertices there are.
    const size_t n = std::min(boxed, vertices_.size());
    for (size_t i = 0; i < n; ++i) bounds_.Encapsulate(vertices_[i].xy());
    // The origin, where the rest lie, once: every later one would leave the box as it is.
    if (n < vertices_.size()) bounds_.Encapsulate(Vec2{0, 0});
}

void Mesh::SetUVs(std::span<const Vec2> uv) { uv_.assign(uv.begin(), uv.end()); }
void Mesh::SetColors(std::span<const Color> c) { colors_.assign(c.begin(), c.end()); }
void Mesh::SetTriangles(std::span<const int> t) { triangles_.assign(t.begin(), t.end()); }

}  // namespace glint
