/*
 * Maps audio sources onto a fixed set of SDL_mixer channels, with a record per channel of its
 * owner, clip and volume. Start claims a channel, Halt and SetPaused find channels by owner, and
 * EndFrame ends finished sounds and applies volume changes, so it has to run regularly. The lowest
 * kMusicChannels channels serve music and the rest serve effects. Without an open device these
 * calls return early, and sources carry on in game time alone.
 */
#include "platform/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/log.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace glint {

namespace {
// The sound libraries print several lines to stderr when a machine has no sound card; the
// system's own one-line warning says the same, so their output is dropped while they probe.
class QuietStderr {
public:
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    QuietStderr() {
        // Flushes first so that text already buffered reaches the real stderr and not /dev/null.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        // Flushes while stderr still points at /dev/null, so leftover library output is dropped
        // before the original is restored.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_ = -1;
#endif
};
}  // namespace

AudioSystem::AudioSystem(bool openDevice) {
    if (!openDevice) return;
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // The guard is ended before logging, so stderr is back in place when the warning is
        // written.
        quiet.reset();
        Log::Warning(std::string("no audio (") + SDL_GetError() + "); sounds run silent", "audio");
        return;
    }
    // Recorded apart from open_, because the subsystem must be shut down even if opening the
    // device fails next.
    sdlAudio_ = true;
    const bool opened = Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) == 0;
    quiet.reset();
    if (!opened) {
        Log::Warning(std::string("audio device could not be opened (") + Mix_GetError() + "); sounds run silent",
                     "audio");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannels);
    for (int ch = 0; ch < kChannels; ++ch) Mix_Volume(ch, MIX_MAX_VOLUME);
}

AudioSystem::~AudioSystem() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioSystem::channelVolume(int channel) const {
    if (!open_ || channel < 0 || channel >= kChannels) return -1;
    // A volume of -1 makes Mix_Volume report the current level without changing it.
    return Mix_Volume(channel, -1);
}

int AudioSystem::ChannelOf(const AudioSource& source) const {
    for (int ch = 0; ch < kChannels; ++ch) {
        const Channel& c = channels_[static_cast<size_t>(ch)];
        if (c.clip && !c.oneShot && c.owner.get() == &source) return ch;
    }
    return -1;
}

int AudioSystem::DeviceVolume(const Channel& c) const {
    const AudioSource* s = c.owner.get();
    // A record without an owner is silent. The cap below matters because a one-shot's scale may
    // exceed 1: volume 0.5 with scale 3 gives 1.5, limited to 1 and so to MIX_MAX_VOLUME.
    const float v = s ? s->effectiveVolume() * c.scale : 0.0f;
    return static_cast<int>(std::lround(std::fmin(1.0f, v) * MIX_MAX_VOLUME));
}

int AudioSystem::FreeChannel(bool music) const {
    const int from = music ? 0 : kMusicChannels, to = music ? kMusicChannels : kChannels;
    for (int ch = from; ch < to; ++ch)
        if (!Mix_Playing(ch)) return ch;
    return music ? 0 : -1;  // music takes over; an effect with no free channel is dropped
}

int AudioSystem::Start(AudioSource& owner, const std::shared_ptr<AudioClip>& clip, bool loop, float scale,
                       bool oneShot) {
    if (!open_ || !clip) return -1;
    Mix_Chunk* chunk = clip->chunk();
    if (!chunk) return -1;
    const int ch = FreeChannel(owner.playsMusic());
    if (ch < 0) return -1;
    // Matters when music takes over a busy channel 0. Overwriting the record then detaches the
    // earlier owner, whose later Halt no longer touches this channel.
    Mix_HaltChannel(ch);
    Channel& c = channels_[static_cast<size_t>(ch)];
    c.owner = &owner;
    c.clip = clip;
    c.scale = scale;
    c.oneShot = oneShot;
    c.volume = DeviceVolume(c);
    Mix_Volume(ch, c.volume);  // before it starts, so nothing sounds at a stale level
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        Log::Error(std::string("cannot play sound (") + Mix_GetError() + ")", "sound '" + clip->name() + "'");
        Release(ch);
        return -1;
    }
    return ch;
}

// Clears only the record. Dropping the clip may destroy it and free its chunk, so callers make
// sure the channel has stopped or did not start.
void AudioSystem::Release(int ch) {
    Channel& c = channels_[static_cast<size_t>(ch)];
    c.owner = nullptr;
    c.clip.reset();
}

void AudioSystem::Halt(const AudioSource& owner, bool oneShotsToo) {
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& c = channels_[static_cast<size_t>(ch)];
        if (c.owner.get() != &owner || (c.oneShot && !oneShotsToo)) continue;
        Mix_HaltChannel(ch);
        Release(ch);
    }
}

void AudioSystem::SetPaused(const AudioSource& owner, bool paused) {
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        const Channel& c = channels_[static_cast<size_t>(ch)];
        // One-shots are skipped, so they play on while their source is paused.
        if (c.owner.get() != &owner || c.oneShot) continue;
        if (paused) Mix_Pause(ch);
        else Mix_Resume(ch);
    }
}

void AudioSystem::EndFrame() {
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& c = channels_[static_cast<size_t>(ch)];
        if (!c.clip) continue;
        AudioSource* s = c.owner.get();
        const bool paused = Mix_Paused(ch) != 0;
        // Game time decides when a clip is over, so the device agrees with isPlaying().
        const bool over = !s || (!c.oneShot && !paused && !s->MainPlaying());
        if (over) Mix_HaltChannel(ch);
        // The second test frees channels that ran out by themselves, mainly one-shots, which have
        // no game-time check above. Paused channels are kept.
        if (over || (!paused && !Mix_Playing(ch))) {
            Release(ch);
            continue;
        }
        const int v = DeviceVolume(c);
        // The mixer is called only when the rounded level differs from the last one sent, which
        // picks up changes to volume, mute and group gain.
        if (v != c.volume) Mix_Volume(ch, c.volume = v);
    }
}

AudioSystem* InstallAudio(Runtime& rt, bool openDevice) {
    // Repeated calls return the first system, and their openDevice argument then has no effect.
    if (auto* existing = rt.GetSystem<AudioSystem>()) return existing;
    return rt.AddSystem(std::make_shared<AudioSystem>(openDevice));
}

}  // namespace glint
