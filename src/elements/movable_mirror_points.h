#pragma once
// A spot a movable mirror can go to: lifting the finger over it reports it upward.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class Collider2D;

class MovableMirrorPoints : public Component {
public:
    GLINT_COMPONENT(MovableMirrorPoints);

    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    Ref<Collider2D> mCollider2d;
};

}  // namespace glint
