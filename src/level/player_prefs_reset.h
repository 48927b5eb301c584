#pragma once
// A control that wipes every stored key (progress, bonuses, attempts, sound switches).
// Nothing on screen refreshes until its scene loads again.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class PlayerPrefsReset : public Component {
public:
    GLINT_COMPONENT(PlayerPrefsReset);
    GLINT_OPERATIONS(Reset)

    void Reset();
};

}  // namespace glint
