#pragma once
// A circular handle: dragging around its centre turns the object by the angle swept since the
// press, snapped by the object's SnapTransform2D.
#include "platform/input/input.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class CircleCollider2D;
class SnapTransform2D;

class RotateGizmoBehavior : public Component {
public:
    GLINT_COMPONENT(RotateGizmoBehavior);

    void OnCreate() override;
    void OnUpdate() override;

private:
    void HandleTouchInput(TouchPhase phase, Vec2 position);
    void HandleMouseInput();
    void HandleInputStart(Vec2 inputPosition);
    void HandleInputDrag(Vec2 inputPosition);

    Vec2 startPos{};
    float currZAngle = 0;
    Ref<SnapTransform2D> snapper;
    Ref<CircleCollider2D> circCollider2D;
    bool isTouched = false;
};

}  // namespace glint
