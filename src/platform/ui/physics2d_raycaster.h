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

    LayerMask eventMask;

    Camera* eventCamera() const;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace glint
