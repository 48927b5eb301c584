#pragma once
// Applies the stored music and effects switches to the mixer once, at the first frame of its
// scene, then removes itself (its object stays).
#include <memory>

#include "platform/audio/audio_mixer.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class AudioMixerInitializer : public Component {
public:
    GLINT_COMPONENT(AudioMixerInitializer);
    GLINT_SETTINGS(masterMixer)

    std::shared_ptr<AudioMixer> masterMixer;

    // The on values are the game's mix: music 20 dB below the effects.
    static constexpr float kMusicOnDb = -20.0f;
    static constexpr float kEffectsOnDb = 0.0f;

    void OnFirstFrame() override;
    // The stored switches onto a mixer. The game also does this before its first scene loads,
    // so no sound ever starts at a level the player switched off.
    static void ApplyStoredSwitches(AudioMixer& mixer);
};

}  // namespace glint
