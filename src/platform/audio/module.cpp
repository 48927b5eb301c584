/*
 * Hooks audio into the engine's registries: asset loaders for clips and mixers, and the
 * AudioSource component.
 */
#include "platform/audio/module.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/assets.h"
#include "platform/scene/registry.h"
#include "platform/scene/setting_codec.h"

namespace glint {

void RegisterAudioModule() {
    auto& reg = ComponentRegistry::Global();
    // AudioSource is registered last, so its presence implies both loaders.
    if (reg.Has<AudioSource>()) return;
    Assets::RegisterLoader<AudioClip>("sound", LoadAudioClipAsset);
    Assets::RegisterLoader<AudioMixer>("audio mixer", LoadAudioMixerAsset);
    reg.Register<AudioSource>();
}

}  // namespace glint
