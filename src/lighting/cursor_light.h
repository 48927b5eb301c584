#pragma once
// Moves its object to the mouse pointer every frame and hides the system pointer; Escape
// toggles the pointer's visibility.
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/describe.h"
#include "platform/scene/object.h"

namespace glint {

class CursorLight : public Component {
public:
    GLINT_COMPONENT(CursorLight);
    GLINT_SETTINGS(MainCamera)

    // --- settings ---
    Ref<Camera> MainCamera;  // turns the pointer's screen position into a world position

    bool visible() const { return _visible; }

    void OnUpdate() override;
    void OnDisable() override;

private:
    bool _visible = false;
    bool _reportedNoCamera = false;
};

}  // namespace glint
