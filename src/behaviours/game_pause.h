#pragma once
// Pausing and resuming the whole game as the carrying object is shown or hidden.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class PauseOnEnable : public Component {
public:
    GLINT_COMPONENT(PauseOnEnable);

    void OnEnable() override;
};

// Resumes at exactly time scale 1, not at whatever the scale was before the pause.
class UnpauseOnDisable : public Component {
public:
    GLINT_COMPONENT(UnpauseOnDisable);

    void OnDisable() override;
};

}  // namespace glint
