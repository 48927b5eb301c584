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
    std::vector<float> master;  // interleaved stereo, the limiter's output
    std::vector<std::vector<float>> groups;  // by mixer group index; empty for a group nothing used
    float worstEdge = 0;     // the largest step a voice made from or into silence, 0..1 of full scale
    static constexpr size_t kHead = 2048;  // samples of each voice's start kept in Voice::head
    struct Voice {
        int64_t frame = 0;     // when the voice began
        std::string clip;      // the sound's name
        int group = 0;
        int64_t end = -1;      // when it fell silent; -1 still playing at the end of the capture
        bool stopped = false;  // ended by a stop (faded out) rather than by playing to its end
        std::vector<float> head;  // its first kHead samples (both sides summed), to tell takes apart
    };
    std::vector<Voice> voices;  // in start order
    int64_t frames() const { return static_cast<int64_t>(master.size() / 2); }  // stereo frames captured
};

class MixEngine {
public:
    static constexpr int kRate = 44100;  // output frames per second
    static constexpr int kMaxVoices = 48;  // voices sounding at once
    static constexpr float kStopFade = 0.008f;   // seconds
    static constexpr float kGainRamp = 0.005f;   // seconds for a group's or voice's gain change
    static constexpr float kTailFade = 0.003f;   // seconds faded off a clip that ends abruptly
    static constexpr float kStartFade = 0.002f;  // seconds faded in, for clips that start abruptly
    using VoiceId = uint32_t;                    // 0 is no voice

    struct Voice {
        std::shared_ptr<const AudioClip> clip;  // shared with the asset; kept alive while the voice sounds
        int group = 0;  // mixer group index, 0 or more (a negative one plays nothing)
        // gain is held at 0 or more, pan to -1..1 and pitch to 0.01 or more when the voice starts.
        float gain = 1;    // linear, before the group
        float pan = 0;     // -1 left .. 1 right
        float pitch = 1;   // playback rate
        bool loop = false;  // wraps to the start instead of ending
    };

    MixEngine();

    // Starts a voice (fading in over kStartFade); 0 for no clip, an empty one or a negative group. With every voice
    // busy one is taken over: the oldest already fading, else the oldest. Thread-safe, as is
    // every call below (the device's thread renders).
    VoiceId Play(const Voice& v);
    void Stop(VoiceId id);           // fades out, then frees the voice
    void SetPaused(VoiceId id, bool paused);  // fades out and holds its place, or fades back in; no effect once stopping
    void SetGain(VoiceId id, float gain);  // ramped over kGainRamp; held at 0 or more; an unknown id does nothing
    bool Active(VoiceId id) const;   // still sounding (a fading voice counts)
    int activeVoices() const;  // voices taken, fading or paused ones included
    float voiceGain(VoiceId id) const;  // its target gain; -1 when gone

    // The effective linear gain of each mixer group (its whole path to the master).
    // Ramped over kGainRamp unless `immediate`; held at 0 or more; a negative group does nothing.
    void SetGroupGain(int group, float gain, bool immediate = false);

    // Writes `frames` stereo frames (interleaved) of the mix.
    // `out` holds 2 * frames floats; voices that end or finish fading are freed on the way.
    void Render(float* out, int frames);

    // The loudest sample of the master and of each group since the last call (a level meter),
    // and how many frames were rendered meanwhile.
    struct Meter {
        float master = 0;
        std::vector<float> groups;
        int64_t frames = 0;
    };
    Meter TakeMeter();  // and starts the next reading from silence

    // The capture collects every rendered frame until it is taken.
    void StartCapture();  // starts a fresh capture (frame 0 now), dropping one not taken
    bool capturing() const;
    MixCapture TakeCapture();  // hands it over and stops capturing; group buses padded to the master's length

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
    Meter meter_;
};

}  // namespace glint
