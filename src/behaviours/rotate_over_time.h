#pragma once
// Spins its object in its own frame at `angularSpeed` degrees per second, clockwise when
// positive (a turn about -z).
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class RotateOverTime : public Component {
public:
    GLINT_COMPONENT(RotateOverTime);
    GLINT_SETTINGS(angularSpeed)

    float angularSpeed = 5;

    void OnUpdate() override;
};

}  // namespace glint
