/*
 * Adds the settings components to the global registry, behind a guard that lets repeated calls
 * through without effect.
 */
#include "settings/module.h"

#include "platform/scene/registry.h"
#include "settings/audio_mixer_initializer.h"
#include "settings/audio_mixer_parameter_toggle_behavior.h"
#include "settings/facebook_link.h"
#include "settings/preference_toggle.h"
#include "settings/quit_game.h"
#include "settings/rate_game_behavior.h"
#include "settings/set_target_framerate.h"

namespace glint {

void RegisterSettingsModule() {
    auto& reg = ComponentRegistry::Global();
    // One type stands for the whole set: it is registered first, so finding it means an earlier
    // call got here.
    if (reg.Has<AudioMixerInitializer>()) return;

    reg.Register<AudioMixerInitializer>();

    reg.Register<AudioMixerParameterToggleBehavior>();

    reg.Register<SetTargetFramerate,
                 FacebookLink,
                 RateGameBehavior,
                 PreferenceToggle,
                 QuitGame>();
}

}  // namespace glint
