/*
 * Turns the two stored sound switches into mixer volumes, through a static method that
 * OnFirstFrame calls with the component's own mixer.
 */
#include "settings/audio_mixer_initializer.h"

#include "level/progress_keys.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/preferences.h"

namespace glint {

void AudioMixerInitializer::ApplyStoredSwitches(AudioMixer& mixer) {
    // Only 1 means on; absent reads as on.
    bool music = Preferences::GetInt(ProgressKeys::kSettingsBgm, 1) == 1;
    bool effects = Preferences::GetInt(ProgressKeys::kSettingsSfx, 1) == 1;
    // With nothing stored the music goes to -20 dB; a stored 0 or 2 silences it.
    mixer.SetFloat("bgmVolume", music ? kMusicOnDb : AudioMixer::kSilenceDb);
    mixer.SetFloat("sfxVolume", effects ? kEffectsOnDb : AudioMixer::kSilenceDb);
}

void AudioMixerInitializer::OnFirstFrame() {
    if (AudioMixer* mixer = masterMixer.get()) {
        ApplyStoredSwitches(*mixer);
    } else {
        Log::Error("AudioMixerInitializer: 'masterMixer' is not set; the sound switches are not applied",
                   DescribeComponent(this));
    }
    // Reached on both paths, so a missing mixer is reported once and not retried.
    runtime().Destroy(this);
}

}  // namespace glint
