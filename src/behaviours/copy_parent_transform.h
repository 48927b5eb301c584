#pragma once
// Leaves the parent it had at its first frame but keeps following it after every frame's
// updates; once that parent is gone it removes its own object.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class CopyParentTransform : public Component {
public:
    GLINT_COMPONENT(CopyParentTransform);
    GLINT_SETTINGS(copyPosition, copyRotation, copyScale)

    bool copyPosition = true;
    bool copyRotation = true;
    bool copyScale = true;  // the parent's local scale

    void OnFirstFrame() override;
    void OnLateUpdate() override;

private:
    Ref<Transform> parent;
};

}  // namespace glint
