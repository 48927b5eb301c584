#pragma once
// Circles `target` about the z axis through its position at `speed` degrees per second
// (counter-clockwise when positive), turning the object's orientation by the same angle.
// The goal adds one at run time and sets both fields.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class OrbitTarget : public Component {
public:
    GLINT_COMPONENT(OrbitTarget);
    GLINT_SETTINGS(target, speed)

    Ref<Transform> target;
    float speed = 90;

    void OnUpdate() override;
};

}  // namespace glint
