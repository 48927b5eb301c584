#pragma once
// Draws the mesh of the sibling MeshFilter through a material (alpha blend without one).
// Vertex colours are multiplied by the material's colour and its texture.
#include <memory>

#include "platform/render/renderer.h"
#include "platform/scene/describe.h"

namespace glint {

class Material;
class MeshFilter;

class MeshRenderer : public Renderer {
public:
    GLINT_COMPONENT(MeshRenderer);
    GLINT_SETTINGS(material, sortingLayerName, sortingLayerID, sortingOrder)
    static constexpr bool kRunsInEditMode = true;  // drawn in the level editor too
    // Settings
    std::shared_ptr<Material> material;

    void Build(DrawList& out) override;
    void OnCreate() override;

private:
    MeshFilter* filter_ = nullptr;
};

}  // namespace glint
