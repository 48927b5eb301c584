#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio/audio_clip.h"
#include "platform/scene/assets.h"

namespace glint {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// One cycle of `w` at phase p in [0,1).
float Wave(Waveform w, double p) {
    switch (w) {
        case Waveform::Sine: return static_cast<float>(std::sin(kTwoPi * p));
        case Waveform::Square: return p < 0.5 ? 1.0f : -1.0f;
        case Waveform::Saw: return static_cast<float>(2.0 * p - 1.0);
        case Waveform::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Waveform::Noise: break;
    }
    return 0;
}

struct Noise {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// An oscillator that keeps its phase across pitch changes, so sweeps do not click.
struct Voice {
    Waveform wave;
    double phase = 0;
    Noise noise{1};
    float held = 0;
    float Step(double hz, double sampleRate) {
        const double before = phase;
        phase += hz / sampleRate;
        phase -= std::floor(phase);
        if (wave != Waveform::Noise) return Wave(wave, phase);
        if (hz <= 0 || phase < before) held = noise.Next();  // new sample at each wrap
        return held;
    }
};

int16_t ToPcm(float v) {
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(v * 32767.0f));
}

float Envelope(double t, double duration, double attack, double decay) {
    // Attack and decay share the clip when they would overlap.
    const double total = attack + decay;
    if (total > duration && total > 0) {
        attack *= duration / total;
        decay *= duration / total;
    }
    double e = 1;
    if (attack > 0 && t < attack) e = t / attack;
    const double left = duration - t;
    if (decay > 0 && left < decay) e = std::min(e, left / decay);
    return static_cast<float>(std::max(0.0, e));
}

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

}  // namespace

std::vector<int16_t> SynthesizeSamples(const SynthParams& s) {
    const double sr = AudioClip::kSampleRate;
    const int64_t n = std::max<int64_t>(0, std::llround(static_cast<double>(s.duration) * sr));
    std::vector<int16_t> out(static_cast<size_t>(n));
    Voice a{s.waveform}, b{s.voice2};
    a.noise.state = s.seed ? s.seed : 1;
    b.noise.state = a.noise.state * 2654435761u + 1;
    const double duration = static_cast<double>(n) / sr;
    const double startHz = std::max(0.0f, s.startHz), endHz = std::max(0.0f, s.endHz);
    for (int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sr;
        const double u = duration > 0 ? t / duration : 0;
        double hz = (startHz > 0 && endHz > 0) ? startHz * std::pow(endHz / startHz, u)
                                               : startHz + (endHz - startHz) * u;
        if (!s.arpeggio.empty()) {
            const size_t step = static_cast<size_t>(t * s.arpeggioRate) % s.arpeggio.size();
            hz *= std::pow(2.0, s.arpeggio[step] / 12.0);
        }
        float v = a.Step(hz, sr);
        if (s.voice2Ratio > 0) v += s.voice2Volume * b.Step(hz * s.voice2Ratio, sr);
        out[static_cast<size_t>(i)] = ToPcm(v * s.volume * Envelope(t, duration, s.attack, s.decay));
    }
    return out;
}

std::shared_ptr<AudioClip> AudioClip::Synthesize(std::string name, const SynthParams& sound) {
    return FromSamples(std::move(name), SynthesizeSamples(sound));
}

std::shared_ptr<AudioClip> RenderMusic(std::string name, const MusicScore& m) {
    const double sr = AudioClip::kSampleRate;
    const double beat = 60.0 / std::max(1.0f, m.bpm);
    const double bar = 4 * beat, eighth = beat / 2;
    const int bars = static_cast<int>(m.chords.size()) * std::max(1, m.repeats);
    const size_t n = static_cast<size_t>(std::llround(bars * bar * sr));
    std::vector<float> mix(n, 0.0f);

    // Each note is written with its own short envelope, so the loop point falls in silence.
    auto addNote = [&](Waveform w, double note, double start, double length, float level, double decay) {
        Voice v{w};
        const size_t from = static_cast<size_t>(std::llround(start * sr));
        const size_t count = static_cast<size_t>(std::llround(length * sr));
        const double hz = Midi(note);
        for (size_t i = 0; i < count && from + i < n; ++i) {
            const double t = static_cast<double>(i) / sr;
            mix[from + i] += level * v.Step(hz, sr) * Envelope(t, length, 0.01, decay);
        }
    };
    for (int b = 0; b < bars; ++b) {
        const auto& chord = m.chords[static_cast<size_t>(b) % m.chords.size()];
        if (chord.empty()) continue;
        const double t0 = b * bar;
        addNote(Waveform::Sine, chord[0] - 12, t0, bar / 2, 0.5f, bar / 4);
        addNote(Waveform::Sine, chord[0] - 12, t0 + bar / 2, bar / 2, 0.4f, bar / 4);
        for (int e = 0; e < 8; ++e) {
            const size_t k = static_cast<size_t>(e < 4 ? e : 8 - e) % (chord.size() + 1);
            const double note = k < chord.size() ? chord[k] : chord[0] + 12;
            addNote(Waveform::Triangle, note + 12, t0 + e * eighth, eighth, 0.35f, eighth * 0.7);
        }
    }
    std::vector<int16_t> pcm(n);
    for (size_t i = 0; i < n; ++i) pcm[i] = ToPcm(mix[i] * m.volume);
    return AudioClip::FromSamples(std::move(name), pcm);
}

const std::vector<std::string>& DefaultSoundNames() {
    static const std::vector<std::string> names = {"launch", "loss",  "bounce", "portal", "filter", "goal",
                                                   "bonus",  "click", "rotate", "break",  "music",
                                                   "star1",  "star2", "star3"};
    return names;
}

std::shared_ptr<AudioClip> MakeDefaultSound(const std::string& name) {
    SynthParams s;
    if (name == "music") return RenderMusic(name);
    if (name == "launch") {
        s = {.waveform = Waveform::Sine, .startHz = 260, .endHz = 980, .duration = 0.22f, .decay = 0.15f,
             .voice2 = Waveform::Triangle, .voice2Ratio = 2, .voice2Volume = 0.3f};
    } else if (name == "loss") {
        s = {.waveform = Waveform::Saw, .startHz = 420, .endHz = 70, .duration = 0.7f, .decay = 0.45f, .volume = 0.4f};
    } else if (name == "bounce") {
        s = {.waveform = Waveform::Triangle, .startHz = 900, .endHz = 620, .duration = 0.09f, .decay = 0.07f};
    } else if (name == "portal") {
        s = {.waveform = Waveform::Sine, .startHz = 220, .endHz = 1400, .duration = 0.4f, .decay = 0.25f,
             .voice2 = Waveform::Sine, .voice2Ratio = 1.5f, .voice2Volume = 0.6f};
    } else if (name == "filter") {
        s = {.waveform = Waveform::Square, .startHz = 660, .endHz = 660, .duration = 0.2f, .decay = 0.1f,
             .volume = 0.3f, .arpeggio = {0, 4, 7}, .arpeggioRate = 15};
    } else if (name == "goal") {
        s = {.waveform = Waveform::Triangle, .startHz = 523.25f, .endHz = 523.25f, .duration = 0.8f, .decay = 0.35f,
             .voice2 = Waveform::Sine, .voice2Ratio = 2, .voice2Volume = 0.3f, .arpeggio = {0, 4, 7, 12},
             .arpeggioRate = 8};
    } else if (name == "bonus") {
        s = {.waveform = Waveform::Square, .startHz = 988, .endHz = 988, .duration = 0.3f, .decay = 0.12f,
             .volume = 0.3f, .arpeggio = {0, 7, 12, 19}, .arpeggioRate = 16};
    } else if (name == "star1" || name == "star2" || name == "star3") {
        // The summary's stars, a third up each time, so the earned ones rise as they pop in.
        static constexpr float kHz[] = {784.0f, 987.77f, 1174.66f};
        const float hz = kHz[name.back() - '1'];
        s = {.waveform = Waveform::Triangle, .startHz = hz, .endHz = hz * 1.06f, .duration = 0.28f, .decay = 0.2f,
             .volume = 0.45f, .voice2 = Waveform::Sine, .voice2Ratio = 2, .voice2Volume = 0.35f};
    } else if (name == "click") {
        s = {.waveform = Waveform::Square, .startHz = 1500, .endHz = 1100, .duration = 0.035f, .attack = 0.002f,
             .decay = 0.025f, .volume = 0.3f};
    } else if (name == "rotate") {
        s = {.waveform = Waveform::Saw, .startHz = 300, .endHz = 520, .duration = 0.14f, .decay = 0.08f,
             .volume = 0.3f};
    } else if (name == "break") {
        s = {.waveform = Waveform::Noise, .startHz = 6000, .endHz = 900, .duration = 0.3f, .attack = 0.002f,
             .decay = 0.25f, .volume = 0.5f, .seed = 7};
    } else {
        return nullptr;
    }
    return AudioClip::Synthesize(name, s);
}

void RegisterDefaultSounds() {
    for (const auto& n : DefaultSoundNames()) Assets::Add<AudioClip>(n, MakeDefaultSound(n));
}

bool WriteDefaultSounds(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& n : DefaultSoundNames())
        if (!MakeDefaultSound(n)->WriteWav(folder + "/" + n + ".wav", error)) return false;
    return true;
}

}  // namespace glint
