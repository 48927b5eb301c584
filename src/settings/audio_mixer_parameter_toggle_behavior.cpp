#include "settings/audio_mixer_parameter_toggle_behavior.h"

#include "platform/scene/log.h"
#include "platform/services/preferences.h"
#include "platform/ui/toggle.h"

namespace glint {

void AudioMixerParameterToggleBehavior::OnCreate() {
    if (playerPrefsKey.empty())
        Log::Error("AudioMixerParameterToggleBehavior: 'playerPrefsKey' is empty; the switch is not stored",
                   DescribeComponent(this));
    if (!masterMixer)
        Log::Error("AudioMixerParameterToggleBehavior: 'masterMixer' is not set; the switch does not reach the mixer",
                   DescribeComponent(this));
    auto* toggle = GetComponent<Toggle>();
    if (!toggle) {
        Log::Error("AudioMixerParameterToggleBehavior: no Toggle on its object; the stored switch is not shown",
                   DescribeComponent(this));
        return;
    }
    bool on = Preferences::GetInt(playerPrefsKey, 1) == 1;
    // A change notifies the binding, so OnToggle re-applies the stored switch with this
    // toggle's own volume and rewrites the same meaning; an unchanged state notifies nothing.
    toggle->setIsOn(on != invert);
}

void AudioMixerParameterToggleBehavior::OnToggle(bool val) {
    bool on = val != invert;
    if (AudioMixer* mixer = masterMixer.get())
        mixer->SetFloat(audioMixerExposedParameter, on ? defaultVolume : AudioMixer::kSilenceDb);
    // Stored even without a mixer: the player's choice is kept for the next start.
    if (!playerPrefsKey.empty()) Preferences::SetInt(playerPrefsKey, on ? 1 : 0);
}

}  // namespace glint
