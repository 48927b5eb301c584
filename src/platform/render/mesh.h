#pragma once
// Triangle mesh in its object's local frame: positions, texture coordinates, vertex colours
// (which may exceed 1) and triangle indices. The setters copy into buffers that keep their
// capacity, so a mesh rebuilt every frame allocates only while it grows.
#include <span>
#include <string>
#include <vector>

#include "platform/scene/math.h"

namespace glint {

// A box grown point by point; an empty one holds nothing and intersects nothing.
struct Bounds2D {
    Vec2 min{}, max{};
    bool empty = true;
    void Encapsulate(Vec2 p);  // grows to hold p (the first point makes it that point)
    // Touching edges count.
    bool Intersects(const Bounds2D& o) const {
        return !empty && !o.empty && min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y;
    }
};

class Mesh {
public:
    std::string name;  // for logs only

    void Clear();  // no vertices, no triangles; capacity stays
    void SetVertices(std::span<const Vec3> v);  // copies them and boxes their x and y
    // As SetVertices(v) when every vertex from `boxed` on is (0, 0, 0): the box is taken over the
    // first `boxed` and the origin once (taking the same point in again changes nothing).
    void SetVertices(std::span<const Vec3> v, size_t boxed);
    // One per vertex, like the colours; a count that differs is not checked here.
    void SetUVs(std::span<const Vec2> uv);
    void SetColors(std::span<const Color> c);
    void SetTriangles(std::span<const int> t);  // three vertex indices per triangle, each below vertexCount (not checked here)

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // Local-frame box around the vertices (recomputed by SetVertices).
    const Bounds2D& bounds() const { return bounds_; }

private:
    std::vector<Vec3> vertices_;
    std::vector<Vec2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    Bounds2D bounds_;
};

}  // namespace glint
