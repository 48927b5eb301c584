/*
 * Turns a tap, a hit or a held button into the same SendRotateBy call, made with the component's
 * own target and increment. The tap variant depends on the collider looked up in its first frame.
 */
#include "elements/remote_rotation_controls.h"

#include "behaviours/sibling.h"
#include "core/input_utility.h"
#include "elements/element_support.h"
#include "platform/physics/circle_collider2d.h"

namespace glint {

void RotateTargetOnTap::OnFirstFrame() {
    circCollider2D = RequireSibling<CircleCollider2D>(this, "a CircleCollider2D");
}

void RotateTargetOnTap::OnUpdate() {
    if (InputUtility::IsPointerStateOnCollider2D(0, InputUtility::PointerState::DOWN, circCollider2D.get()))
        HandleInput();
}

void RotateTargetOnTap::HandleInput() { SendRotateBy(this, target.get(), angleIncrement); }

void RotateTargetOnHit::OnContactBegin(const Collision2D&) { SendRotateBy(this, target.get(), angleIncrement); }

void RotateTargetOnHit::OnTriggerEnter(Collider2D*) { SendRotateBy(this, target.get(), angleIncrement); }

void RotateTargetOnHoldUI::OnUpdate() {
    // Where a RotationTransitioner receives these requests, it ignores those sent during a turn,
    // so holding chains whole turns.
    if (holding) SendRotateBy(this, target.get(), angleIncrement);
}

}  // namespace glint
