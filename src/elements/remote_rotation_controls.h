#pragma once
// Remote rotation controls: each asks its target to turn by a fixed increment ("RotateBy"),
// on a tap, on a hit, or every frame while an on-screen button is held.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class CircleCollider2D;

class RotateTargetOnTap : public Component {
public:
    GLINT_COMPONENT(RotateTargetOnTap);
    GLINT_SETTINGS(target, angleIncrement)

    Ref<Transform> target;
    float angleIncrement = 45;

    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void HandleInput();
    Ref<CircleCollider2D> circCollider2D;
};

// Whatever touches it turns the target: contacts and trigger entries alike.
class RotateTargetOnHit : public Component {
public:
    GLINT_COMPONENT(RotateTargetOnHit);
    GLINT_SETTINGS(target, angleIncrement)

    Ref<Transform> target;
    float angleIncrement = 15;

    void OnContactBegin(const Collision2D&) override;
    void OnTriggerEnter(Collider2D*) override;
};

// OnPointerDown and OnPointerUp are bound to a button's press and release in the level data.
class RotateTargetOnHoldUI : public Component {
public:
    GLINT_COMPONENT(RotateTargetOnHoldUI);
    GLINT_SETTINGS(target, angleIncrement)
    GLINT_OPERATIONS(OnPointerDown, OnPointerUp)

    Ref<Transform> target;
    float angleIncrement = 0;

    void OnFirstFrame() override { holding = false; }
    void OnUpdate() override;
    void OnPointerDown() { holding = true; }
    void OnPointerUp() { holding = false; }

private:
    bool holding = false;
};

}  // namespace glint
