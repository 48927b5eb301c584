/*
 * Shows the hidden target on exit, then announces it.
 */
#include "behaviours/enablers.h"

#include "platform/scene/registry.h"

namespace glint {

void EnableTargetOnTriggerExit::OnTriggerExit(Collider2D*) {
    static const MessageId kOnTargetEnabled = InternMessage("OnTargetEnabled");
    // A target already active in the hierarchy sends no message, so further exits stay silent.
    if (!target || target->activeInHierarchy()) return;
    target->SetActive(true);
    gameObject()->SendMessage(kOnTargetEnabled, MessageArg(target.get()), false);
}

}  // namespace glint
