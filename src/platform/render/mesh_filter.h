#pragma once
// Holds the mesh that the sibling MeshRenderer draws. Code creates and replaces the mesh;
// dropping it (setting none) destroys it once nothing else holds it.
#include <memory>

#include "platform/render/mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/describe.h"

namespace glint {

class MeshFilter : public Component {
public:
    GLINT_COMPONENT(MeshFilter);
    static constexpr bool kRunsInEditMode = true;  // drawn in the level editor too
    std::shared_ptr<Mesh> mesh;
};

}  // namespace glint
