/*
 * Collects triangles into shared vertex and index arrays, where each item owns one unbroken run of
 * both. Begin records where the runs start, the Add calls extend the last item, and End closes it
 * or drops it when it has no triangles.
 */
#include "platform/render/draw_list.h"

#include <algorithm>

#include "platform/scene/transform.h"

namespace glint {

// Reads the matrix off three transformed points: the origin gives the translation, the unit points
// minus the origin the columns. Scale 2 at (3, 4) gives {2, 0, 0, 2, 3, 4}.
Affine2D Affine2D::Of(const Transform& t) {
    Vec3 o = t.TransformPoint({0, 0, 0});
    Vec3 x = t.TransformPoint({1, 0, 0});
    Vec3 y = t.TransformPoint({0, 1, 0});
    return {x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
}

void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
    open_ = false;
}

void DrawList::Reserve(size_t moreItems, size_t moreVertices, size_t moreIndices) {
    items_.reserve(items_.size() + moreItems);
    vertices_.reserve(vertices_.size() + moreVertices);
    indices_.reserve(indices_.size() + moreIndices);
}

void DrawList::Begin(const Renderer* r, const Sprite* texture, BlendMode blend, int layerOrder, int order,
                     uint64_t sequence, int objectLayer) {
    if (open_) End();
    DrawItem it;
    it.renderer = r;
    it.texture = texture;
    it.blend = blend;
    it.layerOrder = layerOrder;
    it.order = order;
    it.sequence = sequence;
    it.objectLayer = objectLayer;
    it.firstVertex = static_cast<int>(vertices_.size());
    it.firstIndex = static_cast<int>(indices_.size());
    items_.push_back(it);
    open_ = true;
}

int DrawList::AddVertex(Vec2 p, Vec2 uv, Color color) {
    DrawItem& it = items_.back();
    vertices_.push_back({p, color, uv});
    it.bounds.Encapsulate(p);
    return it.vertexCount++;
}

void DrawList::AddTriangle(int a, int b, int c) {
    DrawItem& it = items_.back();
    if (a == b || b == c || a == c) return;  // nothing to fill
    if (a < 0 || b < 0 || c < 0 || a >= it.vertexCount || b >= it.vertexCount || c >= it.vertexCount) return;
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    it.indexCount += 3;
}

void DrawList::AddQuad(const Vec2 (&p)[4], const Vec2 (&uv)[4], Color color) {
    int i0 = AddVertex(p[0], uv[0], color);
    AddVertex(p[1], uv[1], color);
    AddVertex(p[2], uv[2], color);
    AddVertex(p[3], uv[3], color);
    // Both triangles share the diagonal from corner 0 to corner 2 and keep the corners' winding.
    AddTriangle(i0, i0 + 1, i0 + 2);
    AddTriangle(i0, i0 + 2, i0 + 3);
}

void DrawList::MarkOneSurface() {
    if (open_ && !items_.empty()) items_.back().oneSurface = true;
}

void DrawList::MarkFillsBounds() {
    if (open_ && !items_.empty()) items_.back().fillsBounds = true;
}

void DrawList::End() {
    if (!open_) return;
    open_ = false;
    DrawItem& it = items_.back();
    if (it.indexCount == 0) {
        // The dropped item is the last one, so cutting the array at its first vertex removes just
        // its own vertices; it has no indices to remove.
        vertices_.resize(static_cast<size_t>(it.firstVertex));
        items_.pop_back();
    }
}

void DrawList::Sort(std::vector<int>& picked) const {
    std::sort(picked.begin(), picked.end(), [this](int x, int y) {
        const DrawItem& a = items_[static_cast<size_t>(x)];
        const DrawItem& b = items_[static_cast<size_t>(y)];
        if (a.layerOrder != b.layerOrder) return a.layerOrder < b.layerOrder;
        if (a.order != b.order) return a.order < b.order;
        if (a.sequence != b.sequence) return a.sequence < b.sequence;
        // std::sort may reorder equal elements, so the item index settles the last ties and keeps
        // the order repeatable.
        return x < y;
    });
}

}  // namespace glint
