// The mesh half of Light2D: its sibling mesh components, the fan mesh and the sorting values.
#include <algorithm>
#include <string>

#include "lighting/light2d.h"

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/assets.h"
#include "platform/scene/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/transform.h"

namespace glint {

namespace {
// Turns the sorted outline in _raycastHits into a triangle fan around the light's origin, in the
// object's local space. AttachMeshComponents must have set the filter and renderer references
// first, since drawing and sorting quietly skip a missing sibling. DrawMesh fills the preallocated
// buffers, whose sizes cap the fan, and uploads them whole to the filter's mesh.
constexpr int kMaxDrawnEntries = 1000;  // fixed, whatever MaxVertCount says
}

MeshFilter* Light2D::meshFilter() const { return _meshFilter.get(); }
MeshRenderer* Light2D::meshRenderer() const { return _meshRenderer.get(); }

// Null both when the filter is gone and when it holds no mesh.
const void* Light2D::DrawnMesh() const {
    const MeshFilter* f = _meshFilter.get();
    return f ? f->mesh.get() : nullptr;
}

void Light2D::AttachMeshComponents() {
    GameObject* go = gameObject();
    MeshFilter* filter = go->GetComponent<MeshFilter>();
    if (!filter) filter = go->AddComponent<MeshFilter>();
    MeshRenderer* renderer = go->GetComponent<MeshRenderer>();
    if (!renderer) renderer = go->AddComponent<MeshRenderer>();
    _meshFilter = filter;
    _meshRenderer = renderer;
    // A mesh saved with the object is stale: this light rebuilds its own.
    filter->mesh.reset();
    // A material already on the renderer is kept; a failed load is only logged and leaves the
    // renderer without one.
    if (!renderer->material) {
        std::string error;
        renderer->material = Assets::Get<Material>("Light2D-Additive", error);
        if (!renderer->material) Log::Error("light material: " + error, DescribeComponent(this));
    }
}

void Light2D::ReleaseMesh() {
    // Drops only the filter's reference; the next DrawMesh makes a new mesh.
    if (MeshFilter* f = _meshFilter.get()) f->mesh.reset();
}

void Light2D::ZeroOutArrays() {
    std::fill(_vertBuffer.begin(), _vertBuffer.end(), Vec3{});
    // Zeroed indices give triangles with three equal corners, which cover no area, so unused slots
    // draw nothing.
    std::fill(_triBuffer.begin(), _triBuffer.end(), 0);
}

// As ZeroOutArrays, zeroing only what the last mesh wrote: everything past it is zero already.
void Light2D::ZeroWritten() {
    std::fill_n(_vertBuffer.begin(), std::min(_vertsWritten, _vertBuffer.size()), Vec3{});
    std::fill_n(_triBuffer.begin(), std::min(_trisWritten, _triBuffer.size()), 0);
    _vertsWritten = _trisWritten = 0;
}

void Light2D::DrawMesh() {
    MeshFilter* filter = _meshFilter.get();
    if (!filter) return;  // the sibling was removed; nothing to draw into
    if (!filter->mesh) {
        filter->mesh = std::make_shared<Mesh>();
        filter->mesh->name = "2D Light Mesh";
    }
    Mesh& mesh = *filter->mesh;
    mesh.Clear();
    ZeroWritten();
    _overflowing = false;
    if (Angle == 0) return;

    auto abandon = [&] {
        mesh.Clear();
        _overflowing = true;
        WarnOverflow();
    };
    const std::vector<PointAngle>& hits = _pass.hits();
    if (_vertBuffer.empty() || _uvBuffer.empty() || _colorBuffer.empty()) return abandon();
    const Color color = LightColor * Intensity;
    _vertBuffer[0] = Vec3{0, 0, 0};
    _uvBuffer[0] = Vec2{0.5f, 0.5f};
    _colorBuffer[0] = color;
    const Vec3 scale = transform()->lossyScale();

    // Vertex m must exist, so m reaching the buffers' length abandons the frame.
    const int m = std::min(static_cast<int>(hits.size()), kMaxDrawnEntries);
    const size_t verts = static_cast<size_t>(m) + 1;
    const size_t indices = m >= 2 ? 3 * static_cast<size_t>(m - 1) : 0;
    if (verts > _vertBuffer.size() || verts > _uvBuffer.size() || verts > _colorBuffer.size() ||
        indices > _triBuffer.size())
        return abandon();
    const float spanX = 2 * Range / scale.x, spanY = 2 * Range / scale.y;
    for (int k = 0; k < m; ++k) {
        const Vec2 p = hits[static_cast<size_t>(k)].point;
        const size_t v = static_cast<size_t>(k) + 1;
        _vertBuffer[v] = Vec3{p.x, p.y, 0};
        _uvBuffer[v] = Vec2{p.x / spanX + 0.5f, p.y / spanY + 0.5f};
        _colorBuffer[v] = color;
    }
    _vertsWritten = verts;
    _trisWritten = indices;
    const bool spot = Angle != 360.0f;
    for (int k = 0; k + 1 < m; ++k) {
        // The entry on the cone's clockwise edge would reach across the dark side.
        if (spot && CloseEnough(hits[static_cast<size_t>(k)].angle, _pass.maxAngle(), 0.001f)) continue;
        const size_t i = 3 * static_cast<size_t>(k);
        _triBuffer[i] = 0;
        _triBuffer[i + 1] = k + 1;
        _triBuffer[i + 2] = k + 2;
    }
    mesh.SetVertices(_vertBuffer, verts);  // vertex 0 and everything past the outline are at the origin
    mesh.SetUVs(_uvBuffer);
    mesh.SetColors(_colorBuffer);
    mesh.SetTriangles(_triBuffer);
}

// Logged once on every frame the outline does not fit, kept frames included (a verified frame
// that redraws its mesh does not log it twice).
void Light2D::WarnOverflow() {
    if (_warnedFrame == Time::frameCount) return;
    _warnedFrame = Time::frameCount;
    Log::Warning("Light2D \"" + gameObject()->name() + "\" is attempting to create more than " +
                     std::to_string(MaxVertCount) +
                     " verticies. Either reduce shadow collider complexity or increase MaxVertCount",
                 DescribeComponent(this));
}

void Light2D::UpdateSorting() {
    // Compares with the values last applied, so the renderer is written only when a setting
    // changes.
    if (SortingLayer == _prevSortLayer && OrderInLayer == _prevSortOrder) return;
    if (MeshRenderer* r = _meshRenderer.get()) {
        r->setSortingLayerID(SortingLayer);
        r->sortingOrder = OrderInLayer;
    }
    _prevSortLayer = SortingLayer;
    _prevSortOrder = OrderInLayer;
}

}  // namespace glint
