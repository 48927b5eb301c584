/*
 * Detaches the target at the first frame, then answers a contact by spawning a copy of it here and
 * giving that copy's body its velocity.
 */
#include "behaviours/push_target_on_hit.h"

#include "behaviours/sibling.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"

namespace glint {

void PushTargetOnHit::OnFirstFrame() {
    if (target) target->SetParent(nullptr, true);
}

void PushTargetOnHit::OnContactBegin(const Collision2D& contact) {
    GameObject* copy = SpawnCopy(this, target ? target->gameObject() : nullptr, transform()->position(),
                                 transform()->rotation());
    if (!copy) return;
    // A static hitter has no body: it counts as one at rest.
    Vec2 hitter = contact.rigidbody ? contact.rigidbody->velocity() : Vec2{};
    // Only the hitter's direction counts: at velocity (3, 4) and startSpeed 10 the copy leaves at
    // (-6, -8).
    Vec2 v = -(hitter.normalized() * startSpeed);
    if (auto* body = RequireSibling<Rigidbody2D>(copy->transform(), "a Rigidbody2D (on the copy)")) body->setVelocity(v);
}

}  // namespace glint
