#include "elements/movable_mirror_behavior.h"

#include "behaviours/sibling.h"
#include "elements/translation_animation_details.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/transform.h"

namespace glint {

void MovableMirrorBehavior::OnCreate() {
    mAudio = RequireSibling<AudioSource>(this, "an AudioSource");
    if (Collider2D* first = firstCollider2D.get()) first->setEnabled(false);
    else Log::Error("firstCollider2D is not set: the spot under the mirror stays selectable", DescribeComponent(this));
}

void MovableMirrorBehavior::PointSelected(Transform* t) {
    static const MessageId translateBy = InternMessage("TranslateBy");
    if (!t) return;
    // The spot being left becomes selectable again before the new one is locked.
    if (Collider2D* left = firstCollider2D.get()) left->setEnabled(true);
    firstCollider2D = t->gameObject()->GetComponent<Collider2D>();
    if (Collider2D* chosen = firstCollider2D.get()) chosen->setEnabled(false);

    Transform* m = mirror.get();
    if (!m) {
        Log::Error("mirror is not set", DescribeComponent(this));
        return;
    }
    Vec3 offset = t->position() - m->position();
    // A spot this close is where the mirror already is: no move, no sound.
    if (offset.sqrMagnitude() < 0.1f) return;
    m->gameObject()->SendMessage(translateBy, MessageArg::Custom(TranslationAnimationDetails{offset, duration}), true);
    if (AudioSource* audio = mAudio.get()) audio->Play();
}

}  // namespace glint
