#pragma once
// Shows the number of the level being played (its scene index) in the Text on its object.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class SetLevelNumber : public Component {
public:
    GLINT_COMPONENT(SetLevelNumber);

    void OnFirstFrame() override;
};

}  // namespace glint
