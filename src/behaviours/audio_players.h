#pragma once
// Sound reactions: each starts its object's audio source from the beginning at its moment.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class AudioSource;
class CircleCollider2D;

// Takes the object's audio source at the first frame.
class AudioPlayer : public Component {
public:
    void OnFirstFrame() override;

protected:
    void PlayAudio();

private:
    Ref<AudioSource> audioSrc;
};

class PlayAudioOnHit : public AudioPlayer {
public:
    GLINT_COMPONENT(PlayAudioOnHit);

    void OnContactBegin(const Collision2D&) override { PlayAudio(); }
};

class PlayAudioOnTriggerExit2D : public AudioPlayer {
public:
    GLINT_COMPONENT(PlayAudioOnTriggerExit2D);

    void OnTriggerExit(Collider2D*) override { PlayAudio(); }
};

// Receiver of "OnTargetEnabled"; the argument is not used.
class PlayAudioOnTargetEnabled : public AudioPlayer {
public:
    GLINT_COMPONENT(PlayAudioOnTargetEnabled);
    GLINT_RECEIVERS(OnTargetEnabled)

    void OnTargetEnabled(GameObject* target);
};

// Plays when a touch begins inside the object's circle collider; the source is looked up at
// each play.
class PlayAudioOnTap : public Component {
public:
    GLINT_COMPONENT(PlayAudioOnTap);

    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    Ref<CircleCollider2D> circCollider2D;
};

}  // namespace glint
