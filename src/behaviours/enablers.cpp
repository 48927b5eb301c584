/*
 * Ties a trigger to a distant hidden target with a dotted link, and shows a target on exit,
 * announcing it.
 */
#include "behaviours/enablers.h"

#include "behaviours/target_link.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/registry.h"
#include "platform/scene/transform.h"

namespace glint {

void EnableTargetOnTriggerEnter2D::OnFirstFrame() {
    GameObject* shown = target.get();
    if (!shown || shown->transform()->IsChildOf(transform()->root())) return;
    AddTargetLink(gameObject(), shown->transform(), GetComponent<SpriteRenderer>(), 0.5f, /*onlyWhileTargetHidden=*/true, 0);
}

void EnableTargetOnTriggerExit::OnTriggerExit(Collider2D*) {
    static const MessageId kOnTargetEnabled = InternMessage("OnTargetEnabled");
    // The early return keeps OnTargetEnabled from being sent on an exit while the target is
    // already showing.
    if (!target || target->activeInHierarchy()) return;
    target->SetActive(true);
    gameObject()->SendMessage(kOnTargetEnabled, MessageArg(target.get()), false);
}

}  // namespace glint
