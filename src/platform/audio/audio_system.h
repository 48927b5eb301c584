#pragma once
// The audio device and the software mixer behind it. With a device open the mixer renders into
// the device's buffer; without one it renders only while a capture runs (headless runs that keep
// their mix), one frame's share of samples at the end of each frame. Otherwise sources keep
// their play-time bookkeeping and every query works; only the sound is missing.
#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/audio/mix_engine.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace glint {

class AudioClip;
class AudioSource;

// One per runtime (InstallAudio): the mix engine and, when asked and available, the sound device.
class AudioSystem : public RuntimeSystem {
public:
    // Each effect plays at a pitch up to this fraction off its own, so repeats never sound alike.
    static constexpr float kPitchVariation = 0.03f;
    static constexpr float kPanWidth = 0.6f;  // how far to the sides a sound at the view's edge sits

    explicit AudioSystem(bool openDevice);  // a device that cannot be opened is logged; the bookkeeping goes on silent
    ~AudioSystem() override;

    bool deviceOpen() const { return open_; }  // a sound device plays the mix
    bool sounding() const { return open_ || capture_; }  // whether voices play at all
    MixEngine& engine() { return engine_; }

    // Follows mixer and volume changes; renders the frame's audio into a running capture.
    void EndFrame() override;

    // While paused the device plays silence and every sound holds its place.
    void SetDevicePaused(bool paused) { devicePaused_ = paused; }

    // Offline: from now on the mix is rendered in step with the frames and kept.
    void StartCapture();
    MixCapture TakeCapture();  // what was rendered since StartCapture; the capture ends

    // Where on the stereo field a sound at a world position sits (-1 left .. 1 right); set by
    // whoever knows the view. Without it everything plays centred.
    std::function<float(float x, float y)> panOf;
    // Replays stay identical: the variation draws come from their own seeded generator.
    void SeedVariation(uint32_t seed) { variation_.seed(seed); }
    float Draw();  // uniform in [0, 1)

    // For AudioSource.
    MixEngine::VoiceId Start(AudioSource& owner, const std::shared_ptr<AudioClip>& clip, bool loop, float scale,
                             bool oneShot, float pitchScale);
    void Halt(const AudioSource& owner, bool oneShotsToo);  // fades them out
    // Play() again: a loop restarts (the old one fades out); a clip still ringing plays on to its end.
    void Restart(const AudioSource& owner);
    void Release(const AudioSource& owner);  // the source goes: loops fade out, the rest play to their end
    void SetPaused(const AudioSource& owner, bool paused);
    MixEngine::VoiceId VoiceOf(const AudioSource& source) const;  // its Play() voice still sounding, or 0
    int voicesOf(const AudioSource& source) const;                 // every voice of it still sounding

private:
    struct Tracked {
        Ref<AudioSource> owner;
        const AudioSource* ownerAddress = nullptr;
        MixEngine::VoiceId id = 0;
        float scale = 1;
        bool oneShot = false;
        bool loop = false;
    };
    void SyncGroups();
    void Prune();
    static void DeviceCallback(void* self, uint8_t* stream, int len);

    MixEngine engine_;
    std::vector<Tracked> tracked_;
    std::vector<float> deviceScratch_;
    std::mt19937 variation_{1};
    uint32_t mixerVersion_ = ~0u;
    bool everStarted_ = false;
    bool sdlAudio_ = false;
    bool open_ = false;
    bool capture_ = false;
    std::atomic<bool> devicePaused_{false};
    double owed_ = 0;  // frames of audio the capture is behind the game clock
};

AudioSystem* InstallAudio(Runtime& rt, bool openDevice = true);  // adds the system (once) and returns it

}  // namespace glint
