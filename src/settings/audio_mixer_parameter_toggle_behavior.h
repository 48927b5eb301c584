#pragma once
// Ties one on/off Toggle of the settings page to a mixer parameter and a preference key
// (1 on, 0 off, absent on). With `invert` a checked toggle means off (a mute box). The toggle's
// value-changed binding in the level data calls OnToggle.
#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class AudioMixerParameterToggleBehavior : public Component {
public:
    GLINT_COMPONENT(AudioMixerParameterToggleBehavior);
    GLINT_SETTINGS(playerPrefsKey, audioMixerExposedParameter, masterMixer, invert, defaultVolume)
    GLINT_OPERATIONS(OnToggle)

    std::string playerPrefsKey;
    std::string audioMixerExposedParameter;
    std::shared_ptr<AudioMixer> masterMixer;
    bool invert = false;
    float defaultVolume = 0;  // decibels while on

    void OnCreate() override;
    void OnToggle(bool val);
};

}  // namespace glint
