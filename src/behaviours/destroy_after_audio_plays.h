#pragma once
// Removes its object once its audio source is silent, checking from the first frame on: a source
// that is not playing by then gets the object destroyed at once.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class AudioSource;

class DestroyAfterAudioPlays : public Component {
public:
    GLINT_COMPONENT(DestroyAfterAudioPlays);

    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    Ref<AudioSource> audioSrc;
};

}  // namespace glint
