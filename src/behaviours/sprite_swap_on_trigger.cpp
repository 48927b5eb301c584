/*
 * Looks the renderer up at each trigger entry; the new sprite stays, as nothing here restores the
 * old one.
 */
#include "behaviours/sprite_swap_on_trigger.h"

#include "behaviours/sibling.h"
#include "platform/render/sprite_renderer.h"

namespace glint {

void SpriteSwapOnTrigger::OnTriggerEnter(Collider2D*) {
    if (auto* renderer = RequireSibling<SpriteRenderer>(this, "a SpriteRenderer")) renderer->sprite = sprite;
}

}  // namespace glint
