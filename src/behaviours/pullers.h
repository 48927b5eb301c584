#pragma once
// Pullers: a constant force toward `target` every physics step, whatever the distance; nothing
// stops a body at the target, so it overshoots and is pulled back.
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {


// Adds strength × (unit direction from `from` to `to`, z dropped) to the body as a force.
void PullToward(Rigidbody2D* body, const Transform* from, const Transform* to, float strength);

class AccelerateToTarget : public Component {
public:
    GLINT_COMPONENT(AccelerateToTarget);
    GLINT_SETTINGS(target, magnitude)

    Ref<Transform> target;
    float magnitude = 3;

    void OnFirstFrame() override;
    void OnPhysicsStep() override { PullToward(mRigidbody2D.get(), transform(), target.get(), magnitude); }

private:
    Ref<Rigidbody2D> mRigidbody2D;
};

class GravitateToTarget : public Component {
public:
    GLINT_COMPONENT(GravitateToTarget);
    GLINT_SETTINGS(target, acceleration)

    Ref<Transform> target;
    float acceleration = 15;

    void OnFirstFrame() override;
    void OnPhysicsStep() override { PullToward(body.get(), transform(), target.get(), acceleration); }

private:
    Ref<Rigidbody2D> body;
};

}  // namespace glint
