#pragma once
// Launches a copy of `target` from this object at every contact, away from the hitter: the
// copy's velocity is the hitter's velocity direction (as the engine reports it at the contact),
// negated, at `startSpeed`.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class PushTargetOnHit : public Component {
public:
    GLINT_COMPONENT(PushTargetOnHit);
    GLINT_SETTINGS(target, startSpeed)

    Ref<Transform> target;
    float startSpeed = 10;

    void OnFirstFrame() override;
    void OnContactBegin(const Collision2D& contact) override;
};

}  // namespace glint
