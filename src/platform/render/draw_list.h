#pragma once
// The frame's geometry in world space: every renderer appends one item of triangles, then each
// camera sorts the items it sees by sorting layer, order in layer and a stable sequence.
// Buffers keep their capacity from frame to frame.
#include <cstdint>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/math.h"

namespace glint {

class Renderer;
class Sprite;
class Transform;

// Local-to-world placement in the plane (the z parts of a transform do not draw).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    static Affine2D Of(const Transform& t);  // the transform's world placement, z dropped
};

struct DrawVertex {
    Vec2 position;  // world units
    Color color;    // may exceed 1; clamped when drawn
    Vec2 uv;        // texture space with v growing downward (image rows)
};

struct DrawItem {
    const Renderer* renderer = nullptr;
    const Sprite* texture = nullptr;  // none: vertex colours only
    BlendMode blend = BlendMode::Alpha;
    int layerOrder = 0;  // position of the sorting layer in the project's list
    int order = 0;       // order in layer
    uint64_t sequence = 0;  // ties between equal orders (renderers pass their instance id)
    int objectLayer = 0;  // physics layer, for camera culling masks
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // into vertices() and indices()
    Bounds2D bounds;  // world box of its vertices
    // One surface (a light's fan): where the rasteriser would cover a shared edge's pixel twice,
    // the surface still counts it once.
    bool oneSurface = false;
    // Opaque over the whole of its bounds (a field, a flat box on the grid): a camera whose view
    // it covers first need not clear under it.
    bool fillsBounds = false;
};

class DrawList {
public:
    void Clear();  // no items; capacity stays
    // Room for this many more than the list holds now (kept through Clear).
    void Reserve(size_t moreItems, size_t moreVertices, size_t moreIndices);
    // Opens a new item (ending an open one first). Vertices and triangles go to the last item begun:
    // add them only between Begin and End (not checked).
    void Begin(const Renderer* r, const Sprite* texture, BlendMode blend, int layerOrder, int order,
               uint64_t sequence, int objectLayer);
    int AddVertex(Vec2 worldPosition, Vec2 uv, Color color);  // index within the current item
    // A triangle with a repeated index or one outside the item's vertices is skipped.
    void AddTriangle(int a, int b, int c);                     // indices within the current item
    // Four corners counter-clockwise from the bottom-left, with their texture coordinates.
    void AddQuad(const Vec2 (&p)[4], const Vec2 (&uv)[4], Color color);
    void MarkOneSurface();  // the current item is one surface
    void MarkFillsBounds();  // the current item covers its bounds opaquely
    void End();  // an item without triangles is dropped

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }  // relative to the item's first vertex

    // Indices of `items()` in drawing order; `picked` holds the item indices to sort.
    // In place: sorting layer, then order in layer, then sequence, then item index.
    void Sort(std::vector<int>& picked) const;

private:
    std::vector<DrawItem> items_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    bool open_ = false;
};

}  // namespace glint
