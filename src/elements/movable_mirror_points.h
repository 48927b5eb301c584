#pragma once
// A spot a movable mirror can go to: lifting the finger over it reports it upward.
#include "platform/scene/describe.h"
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/ui/event_system.h"

namespace glint {

class Collider2D;

class MovableMirrorPoints : public Component {
public:
    GLINT_COMPONENT(MovableMirrorPoints);

    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    Ref<Collider2D> mCollider2d;
    std::vector<RaycastResult> underPointer_;  // kept between frames
};

}  // namespace glint
