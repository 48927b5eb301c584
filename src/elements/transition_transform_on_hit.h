#pragma once
// A hopping element: each time something leaves contact with it, it glides to its next
// waypoint (on the "Shadow Caster" layer while gliding) and hides that waypoint's marker on
// arrival; after the last waypoint the next hit takes it out of play.
#include <vector>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class TransformTransitioner;

class TransitionTransformOnHit : public Component {
public:
    GLINT_COMPONENT(TransitionTransformOnHit);
    GLINT_SETTINGS(waypoints)
    GLINT_RECEIVERS(OnTransitionEnd)

    std::vector<Ref<Transform>> waypoints;

    void OnFirstFrame() override;
    void OnContactEnd(const Collision2D&) override;
    // Receiver of "OnTransitionEnd" from the object's TransformTransitioner.
    void OnTransitionEnd();

private:
    void OnEndOfLife();
    void GetNextIndex() { ++index; }
    void DisableWaypoint(GameObject* waypoint);

    Ref<TransformTransitioner> mTransitioner;
    int index = 0;
    int oldLayer = 0;
};

}  // namespace glint
