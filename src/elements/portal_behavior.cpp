#include "elements/portal_behavior.h"

#include "behaviours/sibling.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/log.h"
#include "platform/scene/transform.h"

namespace glint {

void PortalBehavior::OnFirstFrame() { sfx = RequireSibling<AudioSource>(this, "an AudioSource"); }

void PortalBehavior::OnTriggerEnter(Collider2D* other) {
    if (isDestination_ || !other) return;  // arriving from the partner
    PortalBehavior* to = partner.get();
    if (!to) {
        Log::Error("partner is not set: nothing is sent", DescribeComponent(this));
        return;
    }
    // Marked before the object lands in it, so the partner's own entry lets it stay.
    to->setIsDestination(true);
    other->gameObject()->transform()->setPosition(to->transform()->position());
    if (AudioSource* s = sfx.get()) s->Play();
}

}  // namespace glint
