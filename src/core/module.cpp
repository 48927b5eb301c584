#include "core/module.h"

#include "core/snap_transform2d.h"
#include "platform/scene/registry.h"

namespace glint {

void RegisterCoreModule() {
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<SnapTransform2D>()) return;

    reg.Add<SnapTransform2D>("SnapTransform2D")
        .setting("angleSnap", &SnapTransform2D::angleSnap)
        .setting("positionSnap", &SnapTransform2D::positionSnap);
}

}  // namespace glint
