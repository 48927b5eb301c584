#include "platform/audio/module.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/assets.h"
#include "platform/scene/registry.h"

namespace glint {

void RegisterAudioModule() {
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<AudioSource>()) return;
    reg.Add<AudioSource>("AudioSource")
        .setting("clip", &AudioSource::clip)
        .setting("playOnAwake", &AudioSource::playOnAwake)
        .setting("loop", &AudioSource::loop)
        .setting("volume", &AudioSource::volume)
        .setting("pitch", &AudioSource::pitch)
        .setting("mute", &AudioSource::mute)
        .setting("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .operation("Play", &AudioSource::Play)
        .operation("Stop", &AudioSource::Stop)
        .operation("Pause", &AudioSource::Pause)
        .operation("UnPause", &AudioSource::UnPause);
    Assets::RegisterLoader<AudioClip>("sound", LoadAudioClipAsset);
    Assets::RegisterLoader<AudioMixer>("audio mixer", LoadAudioMixerAsset);
}

}  // namespace glint
