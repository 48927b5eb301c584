#pragma once
// Holds the mesh that the sibling MeshRenderer draws. Code creates and replaces the mesh;
// dropping it (setting none) destroys it once nothing else holds it.
#include <memory>

#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace glint {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

void RegisterMeshFilter();

}  // namespace glint
