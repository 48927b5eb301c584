#pragma once
// A sound: the complete WAV image, its samples decoded for the mixer (8, 16, 24 or 32-bit PCM,
// or 32-bit float) and its length. The length comes from our own reading of the header, so
// headless runs know how long a clip plays without any audio device.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace glint {

struct SynthParams;

// One decoded sound, shared (shared_ptr) by the sources that play it; never changed once made.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;  // of everything we synthesize

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // `where` names the source in errors (a path, or the clip name).
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::vector<uint8_t> bytes,
                                              const std::string& where, std::string& error);
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);  // FromWav of a file, named by its stem; null with `error` when unreadable
    // 16-bit PCM, mono unless `channels` says otherwise (interleaved).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, const std::vector<int16_t>& samples,
                                                  int sampleRate = kSampleRate, int channels = 1);
    static std::shared_ptr<AudioClip> Synthesize(std::string name, const SynthParams& sound);  // synth.cpp

    const std::string& name() const { return name_; }  // as made or the file's stem
    float length() const { return length_; }  // seconds
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }  // 1 mono, 2 stereo
    int64_t frames() const { return frames_; }  // samples per channel
    const std::vector<uint8_t>& wav() const { return wav_; }
    // The decoded sound, -1..1, interleaved by channel; what the mixer plays.
    const std::vector<float>& samples() const { return samples_; }
    // Other takes of the same sound (a little different each), picked among at random on play.
    const std::vector<std::shared_ptr<AudioClip>>& variants() const { return variants_; }
    void AddVariant(std::shared_ptr<AudioClip> take) { variants_.push_back(std::move(take)); }  // shared, not copied

    bool WriteWav(const std::string& path, std::string& error) const;  // its WAV bytes to `path`; false with `error`

private:
    AudioClip() = default;

    std::string name_;
    std::vector<uint8_t> wav_;
    float length_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    int64_t frames_ = 0;
    std::vector<float> samples_;
    std::vector<std::shared_ptr<AudioClip>> variants_;
};

// A 16-bit PCM WAV image of interleaved samples.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate, int channels);
// Writes interleaved stereo floats as a 16-bit WAV file (values are clamped to full scale).
bool WriteStereoWav(const std::string& path, const std::vector<float>& stereo, int sampleRate, std::string& error);

// Assets loader for clips: assets/sounds/NAME.wav when present, else a built-in sound.
std::shared_ptr<AudioClip> LoadAudioClipAsset(const std::string& name, std::string& error);

}  // namespace glint
