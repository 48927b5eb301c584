#pragma once
// Switches off the 2D collider of its object once the shot is fired (a launch decoration that
// must not stand in the projectile's way).
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class DisableColliderOnLaunch : public Component {
public:
    GLINT_COMPONENT(DisableColliderOnLaunch);

    void OnFirstFrame() override;
    void ProjectileLaunched();
};

}  // namespace glint
