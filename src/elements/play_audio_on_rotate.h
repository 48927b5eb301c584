#pragma once
// Sounds each "RotateBy" its object receives, unless the sound is still playing.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class AudioSource;

class PlayAudioOnRotate : public Component {
public:
    GLINT_COMPONENT(PlayAudioOnRotate);
    GLINT_RECEIVERS(RotateBy)

    void OnFirstFrame() override;
    // Receiver of "RotateBy"; also for requests the transitioner ignores while busy.
    void RotateBy(float angle);

private:
    Ref<AudioSource> audioSrc;
};

}  // namespace glint
