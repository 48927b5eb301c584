#pragma once
// Slides a mirror to the spot the player picked (reported upward by MovableMirrorPoints) and
// keeps the spot under the mirror unselectable.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class AudioSource;
class Collider2D;

class MovableMirrorBehavior : public Component {
public:
    GLINT_COMPONENT(MovableMirrorBehavior);
    GLINT_SETTINGS(mirror, duration, firstCollider2D)
    GLINT_RECEIVERS(PointSelected)

    Ref<Transform> mirror;          // carries a TranslationTransitioner
    float duration = 0.5f;          // seconds per move
    Ref<Collider2D> firstCollider2D;  // the spot the mirror starts on, then the last one chosen

    void OnCreate() override;
    // Receiver of "PointSelected" with the chosen spot.
    void PointSelected(Transform* t);

private:
    Ref<AudioSource> mAudio;
};

}  // namespace glint
