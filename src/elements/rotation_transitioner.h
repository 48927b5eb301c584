#pragma once
// Turns its object about z by an angle in local Euler angles, easing in, one request at a time.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class RotationTransitioner : public Component {
public:
    GLINT_COMPONENT(RotationTransitioner);
    GLINT_SETTINGS(duration)
    GLINT_RECEIVERS(RotateBy)

    float duration = 0.5f;  // seconds per rotation

    // Receiver of "RotateBy" (degrees); ignored while a rotation runs.
    void RotateBy(float angle);

private:
    Routine StartAnimation();
    void SetToEnd();

    float animationTimeStart = 0;
    bool isAnimating = false;
    Vec3 angleStart{};
    Vec3 angleEnd{};
};

}  // namespace glint
