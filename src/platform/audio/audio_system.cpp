#include "platform/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/log.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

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
        quiet.reset();
        Log::Warning(std::string("no audio (") + SDL_GetError() + "); sounds run silent", "audio");
        return;
    }
    sdlAudio_ = true;
    // Exactly our own format: the device converts if it must, the mixer never does.
    const bool opened = Mix_OpenAudioDevice(MixEngine::kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0;
    quiet.reset();
    if (!opened) {
        Log::Warning(std::string("audio device could not be opened (") + Mix_GetError() + "); sounds run silent",
                     "audio");
        return;
    }
    open_ = true;
    // The whole mix comes from our own mixer, through the device library's music hook.
    Mix_HookMusic(&AudioSystem::DeviceCallback, this);
}

AudioSystem::~AudioSystem() {
    if (open_) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
    }
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::DeviceCallback(void* self, uint8_t* stream, int len) {
    auto* sys = static_cast<AudioSystem*>(self);
    const int frames = len / 4;  // 16-bit stereo
    sys->deviceScratch_.resize(static_cast<size_t>(2 * frames));
    sys->engine_.Render(sys->deviceScratch_.data(), frames);
    auto* out = reinterpret_cast<int16_t*>(stream);
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(sys->deviceScratch_[static_cast<size_t>(i)], -1.0f, 1.0f) * 32767.0f));
}

float AudioSystem::Draw() { return static_cast<float>(variation_() >> 8) / 16777216.0f; }

void AudioSystem::SyncGroups() {
    const AudioMixer& m = *AudioMixer::Main();
    if (m.version() == mixerVersion_) return;
    mixerVersion_ = m.version();
    // Before the first sound a setting is simply in place; later changes ramp, so they do not click.
    for (int g = 0; g < m.groupCount(); ++g) engine_.SetGroupGain(g, m.GroupGain(g), !everStarted_);
}

void AudioSystem::Prune() {
    std::erase_if(tracked_, [&](const Tracked& t) { return !engine_.Active(t.id); });
}

MixEngine::VoiceId AudioSystem::Start(AudioSource& owner, const std::shared_ptr<AudioClip>& clip, bool loop,
                                      float scale, bool oneShot, float pitchScale) {
    if (!sounding() || !clip) return 0;
    SyncGroups();
    everStarted_ = true;
    const bool music = owner.playsMusic();
    // A clip with other takes plays one of them; effects also vary a little in pitch.
    std::shared_ptr<AudioClip> take = clip;
    if (!clip->variants().empty()) {
        const size_t k = static_cast<size_t>(Draw() * static_cast<float>(clip->variants().size() + 1));
        if (k > 0) take = clip->variants()[std::min(k, clip->variants().size()) - 1];
    }
    float pitch = std::max(0.01f, owner.pitch) * pitchScale;
    if (!music && !loop) pitch *= 1 + kPitchVariation * (2 * Draw() - 1);
    MixEngine::Voice v;
    v.clip = take;
    v.group = owner.Group();
    v.gain = owner.sourceGain() * scale;
    v.loop = loop;
    v.pitch = pitch;
    if (panOf && !music) {
        const Vec3 p = owner.transform()->position();
        v.pan = kPanWidth * std::clamp(panOf(p.x, p.y), -1.0f, 1.0f);
    }
    const MixEngine::VoiceId id = engine_.Play(v);
    if (id) {
        Prune();
        tracked_.push_back({&owner, &owner, id, scale, oneShot, loop});
    }
    return id;
}

void AudioSystem::Halt(const AudioSource& owner, bool oneShotsToo) {
    for (auto& t : tracked_)
        if (t.owner.get() == &owner && (oneShotsToo || !t.oneShot)) engine_.Stop(t.id);
}

void AudioSystem::Restart(const AudioSource& owner) {
    for (auto& t : tracked_) {
        if (t.owner.get() != &owner || t.oneShot) continue;
        if (t.loop) engine_.Stop(t.id);
        else t.oneShot = true;  // no longer the source's clip: it rings out like a one-shot
    }
}

void AudioSystem::Release(const AudioSource& owner) {
    for (auto& t : tracked_)
        if (t.owner.get() == &owner) {
            if (t.loop) engine_.Stop(t.id);
            t.owner = nullptr;
        }
}

void AudioSystem::SetPaused(const AudioSource& owner, bool paused) {
    for (auto& t : tracked_)
        if (t.owner.get() == &owner && !t.oneShot) engine_.SetPaused(t.id, paused);
}

MixEngine::VoiceId AudioSystem::VoiceOf(const AudioSource& source) const {
    for (auto& t : tracked_)
        if (t.owner.get() == &source && !t.oneShot && engine_.Active(t.id)) return t.id;
    return 0;
}

int AudioSystem::voicesOf(const AudioSource& source) const {
    int n = 0;
    for (auto& t : tracked_) n += t.owner.get() == &source && engine_.Active(t.id);
    return n;
}

void AudioSystem::StartCapture() {
    engine_.StartCapture();
    capture_ = true;
    owed_ = 0;
}

MixCapture AudioSystem::TakeCapture() {
    capture_ = false;
    return engine_.TakeCapture();
}

void AudioSystem::EndFrame() {
    if (!sounding()) return;
    SyncGroups();
    Prune();
    for (auto& t : tracked_) {
        const AudioSource* s = t.owner.get();
        if (!s) {
            // The source went away while a loop played: it fades out rather than stopping dead.
            if (t.loop) engine_.Stop(t.id);
            continue;
        }
        engine_.SetGain(t.id, s->sourceGain() * t.scale);
    }
    if (capture_ && !open_) {
        // Headless: the mix advances with the game's own (unscaled) clock.
        owed_ += static_cast<double>(Time::unscaledDeltaTime) * MixEngine::kRate;
        const int frames = static_cast<int>(owed_);
        owed_ -= frames;
        deviceScratch_.resize(static_cast<size_t>(2 * frames));
        if (frames > 0) engine_.Render(deviceScratch_.data(), frames);
    }
}

AudioSystem* InstallAudio(Runtime& rt, bool openDevice) {
    // Repeated calls return the first system, and their openDevice argument then has no effect.
    if (auto* existing = rt.GetSystem<AudioSystem>()) return existing;
    return rt.AddSystem(std::make_shared<AudioSystem>(openDevice));
}

}  // namespace glint
