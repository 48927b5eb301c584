#pragma once
// Dragging that begins on the object points it at the finger, in snapped steps.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class Collider2D;
class SnapTransform2D;

class RotateOnDrag : public Component {
public:
    GLINT_COMPONENT(RotateOnDrag);

    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void HandleDrag();

    bool dragging = false;
    Ref<Collider2D> mCollider2D;
    Ref<SnapTransform2D> mSnapTransform2D;
};

}  // namespace glint
