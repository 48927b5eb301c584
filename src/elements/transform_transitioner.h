#pragma once
// Moves and turns its object onto another object's world position and z angle, easing in and
// turning the shorter way; announces start and end to its own object.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class TransformTransitioner : public Component {
public:
    GLINT_COMPONENT(TransformTransitioner);
    GLINT_SETTINGS(duration)

    float duration = 0.5f;  // seconds per transition

    // Takes t's pose once, now; false (and nothing changes) while a transition runs.
    // A null target is a caller's error and throws.
    bool TransitionTo(Transform* t);

private:
    Routine Transition(Vec3 startPosition, Vec3 endPosition, float startAngle, float endAngle);
    void SetToEnd(Vec3 endPosition, float endAngle);

    bool isAnimating = false;
    float animationTimeStart = 0;
};

}  // namespace glint
