#include "settings/module.h"

#include "platform/scene/registry.h"
#include "settings/audio_mixer_initializer.h"
#include "settings/audio_mixer_parameter_toggle_behavior.h"
#include "settings/facebook_link.h"
#include "settings/preference_toggle.h"
#include "settings/rate_game_behavior.h"
#include "settings/set_target_framerate.h"

namespace glint {

void RegisterSettingsModule() {
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<AudioMixerInitializer>()) return;

    reg.Add<AudioMixerInitializer>("AudioMixerInitializer").setting("masterMixer", &AudioMixerInitializer::masterMixer);

    using Toggled = AudioMixerParameterToggleBehavior;
    reg.Add<AudioMixerParameterToggleBehavior>("AudioMixerParameterToggleBehavior")
        .setting("playerPrefsKey", &Toggled::playerPrefsKey)
        .setting("audioMixerExposedParameter", &Toggled::audioMixerExposedParameter)
        .setting("masterMixer", &Toggled::masterMixer)
        .setting("invert", &Toggled::invert)
        .setting("defaultVolume", &Toggled::defaultVolume)
        .operation("OnToggle", &Toggled::OnToggle);

    reg.Add<PreferenceToggle>("PreferenceToggle")
        .setting("playerPrefsKey", &PreferenceToggle::playerPrefsKey)
        .setting("defaultValue", &PreferenceToggle::defaultValue)
        .operation("OnToggle", &PreferenceToggle::OnToggle);

    reg.Add<SetTargetFramerate>("SetTargetFramerate").setting("targetFramerate", &SetTargetFramerate::targetFramerate);
    reg.Add<FacebookLink>("FacebookLink")
        .setting("pageId", &FacebookLink::pageId)
        .setting("addressPrefix", &FacebookLink::addressPrefix)
        .operation("Go", &FacebookLink::Go);
    reg.Add<RateGameBehavior>("RateGameBehavior")
        .setting("idIOS", &RateGameBehavior::idIOS)
        .setting("idAndroid", &RateGameBehavior::idAndroid)
        .setting("addressPrefix", &RateGameBehavior::addressPrefix)
        .operation("Go", &RateGameBehavior::Go);
}

}  // namespace glint
