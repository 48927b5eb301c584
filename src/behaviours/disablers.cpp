/*
 * Handlers that answer a finished touch, a contact or a trigger entry by switching something off
 * or destroying it.
 */
#include "behaviours/disablers.h"

#include "behaviours/sibling.h"
#include "platform/input/touch_pointer.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/scene/runtime.h"

namespace glint {

void DisableOnTap::OnUpdate() {
    if (TouchPointerState(0) == PointerState::UP) gameObject()->SetActive(false);
}

void DisableOtherOnCollide::OnContactBegin(const Collision2D& contact) {
    // An empty tag ends the handler before CompareTag is asked.
    if (tagToDisable.empty() || !contact.gameObject) return;
    if (contact.gameObject->CompareTag(tagToDisable)) contact.gameObject->SetActive(false);
}

void DestroyOtherOnCollide::OnContactBegin(const Collision2D& contact) {
    if (contact.gameObject) runtime().Destroy(contact.gameObject);
}

void TriggerOnce::OnTriggerEnter(Collider2D*) {
    // Only the collider is switched off; the object stays active, so its other components keep
    // running.
    if (auto* collider = RequireSibling<Collider2D>(this, "a 2D collider")) collider->setEnabled(false);
}

}  // namespace glint
