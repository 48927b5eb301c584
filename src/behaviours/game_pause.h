#pragma once
// Pausing and resuming the whole game as the carrying object is shown or hidden.
#include "platform/scene/game_object.h"

namespace glint {

class PauseOnEnable : public Component {
public:
    void OnEnable() override;
};

// Resumes at exactly time scale 1, not at whatever the scale was before the pause.
class UnpauseOnDisable : public Component {
public:
    void OnDisable() override;
};

}  // namespace glint
