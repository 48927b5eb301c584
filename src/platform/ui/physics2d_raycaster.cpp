/*
 * Enters the raycaster in the UiSystem's list while it is enabled and picks the camera through
 * which that system turns a pointer position into a world point.
 */
#include "platform/ui/physics2d_raycaster.h"

#include "platform/render/camera.h"
#include "platform/scene/runtime.h"
#include "platform/ui/ui_system.h"

namespace glint {

Camera* Physics2DRaycaster::eventCamera() const {
    Camera* own = GetComponent<Camera>();
    // A disabled camera on the object counts as none.
    return own && own->enabled() ? own : Camera::main();
}

void Physics2DRaycaster::OnEnable() {
    if (auto* ui = runtime().GetSystem<UiSystem>()) ui->Add(this);
}

void Physics2DRaycaster::OnDisable() {
    if (auto* ui = runtime().GetSystem<UiSystem>()) ui->Remove(this);
}

}  // namespace glint
