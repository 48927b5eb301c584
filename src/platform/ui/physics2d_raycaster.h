#pragma once
// On a camera's object: makes the scene colliders under a pointer (in eventMask and the camera's
// culling mask) count as event-system hits, behind every canvas. Without a Camera on its own
// object it uses the main camera.
#include "platform/scene/component.h"
#include "platform/scene/describe.h"
#include "platform/scene/math.h"

namespace glint {

class Camera;

class Physics2DRaycaster : public Component {
public:
    GLINT_COMPONENT(Physics2DRaycaster);
    GLINT_SETTINGS(eventMask)

    LayerMask eventMask;  // layers that can be hit, every layer by default; also limited by the camera's culling mask

    Camera* eventCamera() const;  // its own enabled Camera, else Camera::main() (null when there is none)
    void OnEnable() override;  // joins the UI system's raycasters (if the runtime has one)
    void OnDisable() override;  // leaves them
};

}  // namespace glint
