/*
 * Keeps each source's play state in game time and passes the sound itself to the AudioSystem, when
 * the runtime has one. Play and PlayOneShot record when the sound will end, then start a voice;
 * isPlaying and time are answered from those records alone, so they need no device. One-shots
 * share a single end time, apart from the state of the main clip.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"

namespace glint {

AudioSystem* AudioSource::system() const { return runtime().GetSystem<AudioSystem>(); }

int AudioSource::Group() const {
    // The resolved name is kept beside the index, so a changed setting is looked up again on next
    // use. A bad name is remembered too, with the SFX index, so it is logged once and not on every
    // call.
    if (group_ == -2 || resolvedGroupName_ != outputAudioMixerGroup) {
        const AudioMixer& m = *AudioMixer::Main();
        resolvedGroupName_ = outputAudioMixerGroup;
        group_ = m.FindGroup(outputAudioMixerGroup);
        if (group_ < 0) {
            Log::Error("no mixer group '" + outputAudioMixerGroup + "' (groups: " + m.GroupList() +
                           "); playing through SFX",
                       DescribeComponent(this));
            group_ = m.FindGroup("SFX");
        }
    }
    return group_;
}

bool AudioSource::CanPlay(const char* what, const AudioClip* c) const {
    if (!isActiveAndEnabled()) {
        Log::Warning(std::string(what) + ": the audio source is disabled or inactive", DescribeComponent(this));
        return false;
    }
    if (!c) {
        Log::Warning(std::string(what) + ": the audio source has no clip", DescribeComponent(this));
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("Play", clip.get())) return;
    Group();  // report a bad group name when it is first used, device or not
    playing_ = true;
    paused_ = false;
    startTime_ = Time::time;
    // Length in game seconds at the current pitch: a 3 s clip at pitch 1.5 lasts 2 s. The floor
    // keeps a zero or negative pitch from breaking the division.
    clipLength_ = clip->length() / std::max(0.01f, pitch);
    if (AudioSystem* sys = system()) {
        // Restart has to come first: it acts on the source's tracked main voices and would
        // otherwise catch the new one as well.
        sys->Restart(*this);
        sys->Start(*this, clip, loop, 1, false, 1);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale, float pitchScale) {
    if (!CanPlay("PlayOneShot", shot.get())) return;
    Group();
    pitchScale = std::max(0.01f, pitchScale);
    // The latest end wins, so a short shot never cuts off the time of a longer one.
    oneShotEnd_ = std::max(oneShotEnd_, static_cast<double>(Time::time) +
                                            shot->length() / (std::max(0.01f, pitch) * pitchScale));
    if (AudioSystem* sys = system()) sys->Start(*this, shot, false, std::max(0.0f, volumeScale), true, pitchScale);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    oneShotEnd_ = -std::numeric_limits<double>::infinity();
    if (AudioSystem* sys = system()) sys->Halt(*this, true);
}

void AudioSource::Pause() {
    if (!MainPlaying()) return;
    paused_ = true;
    // Holds the elapsed time, not a clock time. Started at 10 and paused at 12 it is 2; UnPause at
    // 20 then sets the start to 18, so 2 s have again elapsed.
    pausedAt_ = Time::time - startTime_;
    if (AudioSystem* sys = system()) sys->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    startTime_ = Time::time - pausedAt_;
    if (AudioSystem* sys = system()) sys->SetPaused(*this, false);
}

bool AudioSource::MainPlaying() const {
    if (!playing_ || paused_) return false;
    return loop || Time::time - startTime_ < clipLength_;
}

bool AudioSource::isPlaying() const { return MainPlaying() || Time::time < oneShotEnd_; }

float AudioSource::time() const {
    if (!paused_ && !MainPlaying()) return 0;
    const double t = paused_ ? pausedAt_ : Time::time - startTime_;
    if (clipLength_ <= 0) return 0;
    if (loop) return static_cast<float>(std::fmod(t, clipLength_));
    return static_cast<float>(std::min(t, clipLength_));
}

float AudioSource::sourceGain() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

float AudioSource::effectiveVolume() const { return sourceGain() * AudioMixer::Main()->GroupGain(Group()); }

bool AudioSource::playsMusic() const { return Group() == AudioMixer::Main()->FindGroup("Music"); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Release() {
    playing_ = false;
    paused_ = false;
    oneShotEnd_ = -std::numeric_limits<double>::infinity();
    if (AudioSystem* sys = system()) sys->Release(*this);
}

void AudioSource::OnDisable() { Release(); }

void AudioSource::OnDestroy() { Release(); }

}  // namespace glint
