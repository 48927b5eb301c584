#pragma once
// A control that wipes every stored key (progress, bonuses, attempts, sound switches).
// Nothing on screen refreshes until its scene loads again.
#include "platform/scene/game_object.h"

namespace glint {

class PlayerPrefsReset : public Component {
public:
    void Reset();
};

}  // namespace glint
