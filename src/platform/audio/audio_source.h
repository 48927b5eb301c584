#pragma once
// Plays clips into a group of the main mixer. Whether a clip is playing is kept in game time
// (scaled: a paused game keeps it playing), the same with or without an audio device, so
// "is playing" holds for exactly the clip's length. What the mixer plays outlives the source:
// when the source is disabled or destroyed its sounds play to their end (a loop fades out).
#include <limits>
#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/describe.h"

namespace glint {

class AudioClip;
class AudioSystem;

// Plays its clip into a group of the main mixer; keeps play-time bookkeeping without a device too.
class AudioSource : public Component {
public:
    GLINT_COMPONENT(AudioSource);
    GLINT_SETTINGS(clip, playOnAwake, loop, volume, pitch, mute, outputAudioMixerGroup)
    GLINT_OPERATIONS(Play, Stop, Pause, UnPause)

    // settings
    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;  // play whenever the source becomes enabled
    bool loop = false;
    float volume = 1;         // 0..1
    float pitch = 1;          // playback rate: 2 an octave up (and twice as fast), 0.5 an octave down
    bool mute = false;
    std::string outputAudioMixerGroup = "SFX";  // a group of the main mixer: "Music" or "SFX"

    void Play();  // from the start
    void Stop();  // also ends one-shots (each fades out over a few milliseconds)
    void Pause();
    void UnPause();  // goes on from where Pause left it
    // Plays over whatever else this source plays, on a voice of its own; `pitchScale` on top of `pitch`.
    void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1, float pitchScale = 1);

    bool isPlaying() const;  // the clip (or a one-shot) is within its length and not paused or stopped
    float time() const;  // seconds into the clip
    // volume × the group's gain; 0 when muted.
    float effectiveVolume() const;
    float sourceGain() const;  // volume alone, 0 when muted
    bool playsMusic() const;  // routed to the Music group (its own reserved channels)

    void OnEnable() override;  // plays when playOnAwake and there is a clip
    void OnDisable() override;  // ends its bookkeeping; what the mixer plays fades out
    void OnDestroy() override;  // the same

private:
    void Release();  // ends the bookkeeping; the mixer finishes what it plays
    friend class AudioSystem;
    bool MainPlaying() const;  // the clip started by Play(), ignoring one-shots
    bool CanPlay(const char* what, const AudioClip* c) const;
    int Group() const;
    AudioSystem* system() const;

    bool playing_ = false;
    bool paused_ = false;
    double startTime_ = 0;
    double pausedAt_ = 0;
    double clipLength_ = 0;
    double oneShotEnd_ = -std::numeric_limits<double>::infinity();
    mutable std::string resolvedGroupName_;
    mutable int group_ = -2;  // -2: not resolved yet
};

}  // namespace glint
