/*
 * Turns a drag into snapped rotations. Each frame OnUpdate picks touch or mouse input and passes
 * it to a shared pair of steps: HandleInputStart records the press position and the object's z
 * angle, and HandleInputDrag adds the signed angle swept since then and gives the sum to
 * SnapTransform2D. The start step has to run first, as the drag step reads what it stored.
 */
#include "elements/rotate_gizmo_behavior.h"

#include <algorithm>
#include <cmath>

#include "behaviours/sibling.h"
#include "core/snap_transform2d.h"
#include "elements/element_support.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/scene/transform.h"

namespace glint {

void RotateGizmoBehavior::OnCreate() {
    snapper = RequireSibling<SnapTransform2D>(this, "a SnapTransform2D");
    circCollider2D = RequireSibling<CircleCollider2D>(this, "a CircleCollider2D");
}

void RotateGizmoBehavior::OnUpdate() {
    if (Input::touchCount() == 0) {
        HandleMouseInput();
        return;
    }
    Touch touch = Input::GetTouch(0);
    // The hit test applies only until Began sets isTouched; after that the finger may slide off
    // the handle and keep turning it.
    if (!isTouched) {
        CircleCollider2D* handle = circCollider2D.get();
        Vec2 world;
        if (!handle || !ScreenToWorld2D(touch.position, world) || !handle->OverlapPoint(world)) return;
    }
    HandleTouchInput(touch.phase, touch.position);
}

void RotateGizmoBehavior::HandleTouchInput(TouchPhase phase, Vec2 position) {
    switch (phase) {
        case TouchPhase::Began:
            HandleInputStart(position);
            isTouched = true;
            break;
        case TouchPhase::Moved: HandleInputDrag(position); break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: isTouched = false; break;
        case TouchPhase::Stationary: break;
    }
}

// Without touches the mouse drags from anywhere on the screen.
void RotateGizmoBehavior::HandleMouseInput() {
    if (Input::GetMouseButtonDown(kMouseLeft)) HandleInputStart(Input::mousePosition());
    else if (Input::GetMouseButton(kMouseLeft)) HandleInputDrag(Input::mousePosition());
}

void RotateGizmoBehavior::HandleInputStart(Vec2 inputPosition) {
    startPos = inputPosition;
    currZAngle = transform()->eulerAngles().z;
}

void RotateGizmoBehavior::HandleInputDrag(Vec2 inputPosition) {
    SnapTransform2D* snap = snapper.get();
    Vec2 c;
    if (!snap || !WorldToScreen2D(transform()->position(), c)) return;
    Vec2 a = startPos - c, b = inputPosition - c;
    // A finger exactly on the centre has no direction: count it as no turn.
    float angle = 0;
    if (a.sqrMagnitude() > 0 && b.sqrMagnitude() > 0) {
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
        // return NaN.
        float dot = std::clamp(Vec2::Dot(a.normalized(), b.normalized()), -1.0f, 1.0f);
        angle = std::acos(dot) * mathf::kRad2Deg;
        // acos gives only 0 to 180, so the cross product supplies the sign: from (1, 0) to (0, -1)
        // it is -1, which makes the angle -90.
        if (a.x * b.y - a.y * b.x < 0) angle = -angle;
    }
    // Always from the press, so the drag never accumulates rounding.
    snap->ApplyRotation(currZAngle + angle);
}

}  // namespace glint
