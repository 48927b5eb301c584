#include "platform/render/mesh_filter.h"

#include "platform/scene/registry.h"

namespace glint {

void RegisterMeshFilter() {
    auto& r = ComponentRegistry::Global();
    if (r.Has<MeshFilter>()) return;
    // Drawn in the level editor too.
    r.Add<MeshFilter>("MeshFilter")
        .editMode();
}

}  // namespace glint
