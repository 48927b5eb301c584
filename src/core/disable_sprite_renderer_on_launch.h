#pragma once
// Stops drawing its object once the shot is fired (a launch decoration).
#include "platform/scene/game_object.h"

namespace glint {

class DisableSpriteRendererOnLaunch : public Component {
public:
    void OnFirstFrame() override;
    void ProjectileLaunched();
};

}  // namespace glint
