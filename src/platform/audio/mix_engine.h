#pragma once
// The software mixer every sound plays through: voices (a clip at a pitch, gain and pan) summed
// into their mixer group, the groups into the master, and a limiter on the master so the sum
// never reaches full scale. It renders stereo floats either into the audio device's buffer or,
// without a device, into a capture the headless runner writes as a WAV file.
//
// Nothing stops hard: a stop, a pause and a group's gain change ramp over a few milliseconds,
// and a clip that ends without its own fade is faded over its last samples.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/master_limiter.h"

namespace glint {

class AudioClip;

// What a run played, sample by sample (interleaved stereo, 44.1 kHz): the master after the
// limiter, and each mixer group's own bus before it (its gain applied), for measuring.
struct MixCapture {
    std::vector<float> master;
    std::vector<std::vector<float>> groups;  // by mixer group index; empty for a group nothing used
    float worstEdge = 0;     // the largest step a voice made from or into silence, 0..1 of full scale
    static constexpr size_t kHead = 2048;
    struct Voice {
        int64_t frame = 0;     // when the voice began
        std::string clip;      // the sound's name
        int group = 0;
        int64_t end = -1;      // when it fell silent; -1 still playing at the end of the capture
        bool stopped = false;  // ended by a stop (faded out) rather than by playing to its end
        std::vector<float> head;  // its first kHead samples (both sides summed), to tell takes apart
    };
    std::vector<Voice> voices;  // in start order
    int64_t frames() const { return static_cast<int64_t>(master.size() / 2); }
};

class MixEngine {
public:
    static constexpr int kRate = 44100;
    static constexpr int kMaxVoices = 48;
    static constexpr float kStopFade = 0.008f;   // seconds
    static constexpr float kGainRamp = 0.005f;   // seconds for a group's or voice's gain change
    static constexpr float kTailFade = 0.003f;   // seconds faded off a clip that ends abruptly
    static constexpr float kStartFade = 0.002f;  // seconds faded in, for clips that start abruptly
    using VoiceId = uint32_t;                    // 0 is no voice

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        int group = 0;
        float gain = 1;    // linear, before the group
        float pan = 0;     // -1 left .. 1 right
        float pitch = 1;   // playback rate
        bool loop = false;
    };

    MixEngine();

    // Starts a voice; 0 when every voice is busy (the quietest fading voice is taken first).
    VoiceId Play(const Voice& v);
    void Stop(VoiceId id);           // fades out, then frees the voice
    void SetPaused(VoiceId id, bool paused);
    void SetGain(VoiceId id, float gain);
    bool Active(VoiceId id) const;   // still sounding (a fading voice counts)
    int activeVoices() const;
    float voiceGain(VoiceId id) const;  // its target gain; -1 when gone

    // The effective linear gain of each mixer group (its whole path to the master).
    void SetGroupGain(int group, float gain, bool immediate = false);

    // Writes `frames` stereo frames (interleaved) of the mix.
    void Render(float* out, int frames);

    // The capture collects every rendered frame until it is taken.
    void StartCapture();
    bool capturing() const;
    MixCapture TakeCapture();

private:
    struct Slot {
        VoiceId id = 0;
        Voice v;
        double pos = 0;       // in clip frames
        double step = 1;      // clip frames per output frame
        float gain = 0, gainTarget = 0;
        float fade = 1;       // stop or pause ramp, 0..1
        float fadeStep = 0;   // per output frame; negative while fading out
        bool stopping = false, paused = false;
        float firstEdge = -1, last = 0;  // for the capture's edge measure
        int record = -1;                 // its entry in the capture
    };
    Slot* Find(VoiceId id);
    const Slot* Find(VoiceId id) const;
    void RenderLocked(float* out, int frames);
    void Finish(Slot& s, int atFrame);

    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<float> groupGain_, groupTarget_;
    VoiceId nextId_ = 1;
    MasterLimiter limiter_;
    std::vector<float> bus_;  // scratch: per-group stereo buses for one block
    bool capture_ = false;
    MixCapture cap_;
    int64_t rendered_ = 0;
};

}  // namespace glint
