#pragma once
// Stops drawing its object once the shot is fired (a launch decoration).
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class DisableSpriteRendererOnLaunch : public Component {
public:
    GLINT_COMPONENT(DisableSpriteRendererOnLaunch);

    void OnFirstFrame() override;
    void ProjectileLaunched();
};

}  // namespace glint
