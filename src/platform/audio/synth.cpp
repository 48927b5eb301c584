/*
 * Computes the game's built-in sounds and music from formulas and turns them into 16-bit mono
 * clips. Effects go from SynthParams through SynthesizeFloat, tunes from a list of notes through
 * RenderNotes; both draw their waves from Voice, shape them with Envelope, and can be brought to a
 * loudness by Normalize before ToPcm rounds them. The table pairs a name with a recipe, and
 * MakeDefaultSound runs a recipe at the first request and shares the resulting clip from then on.
 * Registering and writing WAV files both go through that cache. The output depends on the
 * parameters and seeds alone, so a sound comes out the same on each run.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/audio/audio_clip.h"
#include "platform/audio/loudness.h"
#include "platform/scene/assets.h"

namespace glint {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = AudioClip::kSampleRate;

// The correction that rounds off a wave's step where the phase wraps (t in [0,1), dt = hz/rate),
// which removes most of the aliasing of a naive square or saw.
double Blep(double t, double dt) {
    // Just after the wrap the result climbs from -1 at t = 0 to 0 at t = dt; just before it, it
    // climbs from 0 to 1. A saw jumping from 1 to -1 therefore passes through 0 once this is
    // subtracted. With dt = 0 neither branch is taken for t in [0,1), so nothing is divided by
    // zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// A xorshift generator giving values from about -1 to 1. The state must not be 0: the shifts would
// keep it at 0 and the output would stick at -1.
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
    // The noise value being repeated until the phase wraps; it starts at 0, so pitched noise is
    // silent until its first wrap.
    float held = 0;
    float Step(double hz) {
        // Frequency becomes a phase step per sample, held between 0 and half a cycle, so a pitch
        // above 22050 Hz plays as 22050 Hz and a negative one stands still.
        const double dt = std::min(0.5, std::max(0.0, hz / kRate));
        // The sample is taken at the phase before the step, so a new voice starts exactly at phase
        // 0.
        const double p = phase;
        phase += dt;
        const bool wrapped = phase >= 1;
        phase -= std::floor(phase);
        switch (wave) {
            case Waveform::Sine: return static_cast<float>(std::sin(kTwoPi * p));
            case Waveform::Saw: return static_cast<float>(2 * p - 1 - Blep(p, dt));
            case Waveform::Square: {
                // A square has two steps per cycle: up at phase 0 and down at 0.5. q is the phase
                // measured from the downward one, so the same correction serves both, with
                // opposite sign.
                double q = p + 0.5;
                q -= std::floor(q);
                return static_cast<float>((p < 0.5 ? 1.0 : -1.0) + Blep(p, dt) - Blep(q, dt));
            }
            // A triangle has no jump, only corners, so it goes without the step correction.
            case Waveform::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
            case Waveform::Noise:
                // The pitch sets how often the noise changes: at 6000 Hz a value is held for about
                // 7 samples, and lower pitches sound duller. At 0 Hz or below the phase cannot
                // wrap, so a fresh value is drawn for each sample.
                if (hz <= 0 || wrapped) held = noise.Next();  // a new sample at each wrap
                return held;
        }
        return 0;
    }
};

int16_t ToPcm(float v) {
    // Clamping comes first because a mix may exceed full scale, and a value beyond the 16-bit
    // range would not survive the cast. Scaling by 32767 keeps both ends symmetric: -1 becomes
    // -32767.
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(v * 32767.0f));
}

std::vector<int16_t> ToPcm(const std::vector<float>& v) {
    std::vector<int16_t> pcm(v.size());
    for (size_t i = 0; i < v.size(); ++i) pcm[i] = ToPcm(v[i]);
    return pcm;
}

// Gain from 0 to 1 at time t: a straight rise over the attack, full level, then a straight fall
// that reaches 0 at the duration. All times are in seconds.
float Envelope(double t, double duration, double attack, double decay) {
    // Attack and decay share the clip when they would overlap.
    const double total = attack + decay;
    // Both are shrunk by the same factor so that they just fill the clip. An attack of 0.1 s and a
    // decay of 0.3 s in a 0.2 s clip become 0.05 s and 0.15 s. A zero attack or decay is skipped
    // below, which leaves that end of the sound abrupt.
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

// Note number to hertz in equal temperament: 69 gives 440, and 12 more doubles it to 880.
// Fractional notes are fine.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Scales a sound so that, played alone and centred by the mixer, it measures `lufs`; its peak
// stays under -1 dBFS whatever the loudness asks.
void Normalize(std::vector<float>& v, float lufs) {
    const size_t block = static_cast<size_t>(kRate / 10);
    // Loudness is measured over windows of 400 ms, longer than many of these effects, so the copy
    // is rounded up to whole 100 ms blocks and followed by six silent ones. A 0.22 s sound of 9702
    // samples is measured over 13230 + 26460 = 39690 frames. The padding is for measuring alone; v
    // keeps its length.
    const size_t frames = (v.size() + block - 1) / block * block + 6 * block;
    std::vector<float> stereo(2 * frames, 0.0f);
    float peak = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        // The factor is the gain a centred sound gets on each side, so the meter hears what the
        // mixer would play. The peak is taken from the unscaled samples, since those are what the
        // clip stores.
        stereo[2 * i] = stereo[2 * i + 1] = v[i] * 0.70710678f;
        peak = std::max(peak, std::fabs(v[i]));
    }
    LoudnessMeter meter;
    meter.Add(stereo);
    // Silence has no loudness to correct and would divide by a zero peak below, so it is left as
    // it is.
    if (peak <= 0 || meter.blocks() == 0) return;
    // The level difference in decibels becomes a factor: measured at -17 with -23 wanted gives
    // 10^(-6/20), about 0.5. The peak limit wins when it is smaller, so a spiky sound can end up
    // quieter than asked.
    const float gain = std::min(static_cast<float>(std::pow(10.0, (lufs - meter.integrated()) / 20)), 0.891f / peak);
    for (float& x : v) x *= gain;
}

std::vector<float> SynthesizeFloat(const SynthParams& s) {
    // A negative duration gives an empty clip. The duration is then recomputed from the rounded
    // sample count so that the sweep and the envelope end with the last sample.
    const int64_t n = std::max<int64_t>(0, std::llround(static_cast<double>(s.duration) * kRate));
    std::vector<float> out(static_cast<size_t>(n));
    Voice a{s.waveform}, b{s.voice2};
    // Seed 0 is replaced by 1 because the generator cannot leave 0. The second voice gets a
    // different state, so two noise voices do not play the same values.
    a.noise.state = s.seed ? s.seed : 1;
    b.noise.state = a.noise.state * 2654435761u + 1;
    const double duration = static_cast<double>(n) / kRate;
    const double startHz = std::max(0.0f, s.startHz), endHz = std::max(0.0f, s.endHz);
    // A negative loudness means the level is set by Normalize at the end, and volume is ignored;
    // at 0 or above, volume applies and nothing is normalized.
    const float level = s.loudness < 0 ? 1.0f : s.volume;
    for (int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = duration > 0 ? t / duration : 0;
        // Between two positive pitches the sweep moves by equal musical intervals: 260 to 980 Hz
        // is at about 505 Hz halfway, not 620. A pitch of 0 has no ratio to work with, so the
        // sweep is then linear.
        double hz = (startHz > 0 && endHz > 0) ? startHz * std::pow(endHz / startHz, u)
                                               : startHz + (endHz - startHz) * u;
        if (!s.arpeggio.empty()) {
            // The list is stepped through at arpeggioRate entries per second and starts over at
            // its end. With {0, 4, 7} at 15 per second, t = 0.1 s gives step 1: 4 semitones up,
            // turning 660 Hz into about 832.
            const size_t step = static_cast<size_t>(t * s.arpeggioRate) % s.arpeggio.size();
            hz *= std::pow(2.0, s.arpeggio[step] / 12.0);
        }
        float v = a.Step(hz);
        // The second voice follows the swept and arpeggiated pitch at a fixed ratio; a ratio of 0
        // or less turns it off. In "crack" a ratio of 0.05 puts the knock at 450 Hz under noise at
        // 9000.
        if (s.voice2Ratio > 0) v += s.voice2Volume * b.Step(hz * s.voice2Ratio);
        out[static_cast<size_t>(i)] = v * level * Envelope(t, duration, s.attack, s.decay);
    }
    if (s.loudness < 0) Normalize(out, s.loudness);
    return out;
}

// A sound and its other takes: a little higher and longer, a little lower and shorter.
std::shared_ptr<AudioClip> WithTakes(const std::string& name, const SynthParams& s) {
    // The unchanged sound is the main clip, and the takes hang on it as variants under the same
    // name. They copy the loudness target too, so a normalized sound has its takes levelled
    // separately to the same value.
    auto clip = AudioClip::Synthesize(name, s);
    SynthParams up = s, down = s;
    // The changed seed gives noise sounds a different pattern as well as a different pitch.
    up.startHz *= 1.04f, up.endHz *= 1.02f, up.decay *= 1.1f, up.seed += 1;
    down.startHz *= 0.97f, down.endHz *= 0.95f, down.duration *= 0.94f, down.seed += 2;
    clip->AddVariant(AudioClip::Synthesize(name, up));
    clip->AddVariant(AudioClip::Synthesize(name, down));
    return clip;
}

std::shared_ptr<AudioClip> FromNotes(const std::string& name, const std::vector<Note>& notes, float lufs) {
    // A length of 0 makes the clip end with its last note.
    std::vector<float> v = RenderNotes(notes, 0);
    Normalize(v, lufs);
    return AudioClip::FromSamples(name, ToPcm(v));
}

// The win: a rising arpeggio that lands on a held chord over its bass.
std::vector<Note> Fanfare(std::vector<int> arpeggio) {
    // The run starts a note every 0.09 s, so four notes begin by 0.27 s and the chord enters at
    // 0.38 s while they still ring. The chord and bass are fixed; the argument changes the run
    // alone. With four notes the whole lasts 1.63 s.
    std::vector<Note> notes;
    for (size_t i = 0; i < arpeggio.size(); ++i)
        notes.push_back({.start = 0.09 * static_cast<double>(i), .length = 0.4, .midi = static_cast<double>(arpeggio[i]),
                         .level = 0.3f, .attack = 0.005f, .decay = 0.3f});
    for (int m : {72, 76, 79, 84})
        notes.push_back({.start = 0.38, .length = 1.25, .midi = static_cast<double>(m), .level = 0.16f, .attack = 0.02f,
                         .decay = 1.0f});
    notes.push_back({.start = 0.38, .length = 1.25, .midi = 84, .level = 0.05f, .wave = Waveform::Square,
                     .attack = 0.02f, .decay = 1.0f, .brightness = 3000});
    notes.push_back({.start = 0.38, .length = 1.2, .midi = 48, .level = 0.3f, .wave = Waveform::Saw, .attack = 0.01f,
                     .decay = 0.9f, .brightness = 900});
    return notes;
}

struct NamedSound {
    const char* name;
    std::function<std::shared_ptr<AudioClip>(const std::string&)> make;
};

// Every built-in sound. Loudness is as heard alone: the win above a bonus above the sounds of
// play, a bounce (the most frequent) under those, and interface clicks about 10 LU under play.
const std::vector<NamedSound>& Table() {
    // The parameters are captured by value, so the recipes stored in the static table outlive this
    // call. Nothing is synthesized here, only when a recipe is run.
    auto synth = [](SynthParams s) { return [s](const std::string& n) { return WithTakes(n, s); }; };
    static const std::vector<NamedSound> table = {
        {"launch", synth({.waveform = Waveform::Sine, .startHz = 260, .endHz = 980, .duration = 0.22f, .decay = 0.15f,
                          .voice2 = Waveform::Triangle, .voice2Ratio = 2, .voice2Volume = 0.3f, .loudness = -23})},
        {"loss", synth({.waveform = Waveform::Saw, .startHz = 420, .endHz = 70, .duration = 0.7f, .decay = 0.45f,
                        .loudness = -21})},
        {"bounce", synth({.waveform = Waveform::Triangle, .startHz = 900, .endHz = 620, .duration = 0.09f,
                          .decay = 0.07f, .loudness = -27})},
        // A mirror rings like glass (an inharmonic partial); a wall is a short, dull knock.
        {"bounce_mirror", synth({.waveform = Waveform::Sine, .startHz = 1320, .endHz = 1250, .duration = 0.2f,
                                 .attack = 0.002f, .decay = 0.19f, .voice2 = Waveform::Sine, .voice2Ratio = 2.76f,
                                 .voice2Volume = 0.35f, .loudness = -26})},
        {"bounce_wall", synth({.waveform = Waveform::Triangle, .startHz = 420, .endHz = 250, .duration = 0.08f,
                               .attack = 0.002f, .decay = 0.07f, .voice2 = Waveform::Noise, .voice2Ratio = 8,
                               .voice2Volume = 0.15f, .loudness = -28})},
        // A breakable cracks: a bright noise burst over a falling knock.
        {"crack", synth({.waveform = Waveform::Noise, .startHz = 9000, .endHz = 2500, .duration = 0.16f,
                         .attack = 0.001f, .decay = 0.14f, .voice2 = Waveform::Triangle, .voice2Ratio = 0.05f,
                         .voice2Volume = 0.8f, .seed = 11, .loudness = -24})},
        {"portal", synth({.waveform = Waveform::Sine, .startHz = 220, .endHz = 1400, .duration = 0.4f, .decay = 0.25f,
                          .voice2 = Waveform::Sine, .voice2Ratio = 1.5f, .voice2Volume = 0.6f, .loudness = -23})},
        {"filter", synth({.waveform = Waveform::Square, .startHz = 660, .endHz = 660, .duration = 0.2f, .decay = 0.1f,
                          .arpeggio = {0, 4, 7}, .arpeggioRate = 15, .loudness = -24})},
        {"goal", [](const std::string& n) {
             auto clip = FromNotes(n, Fanfare({72, 76, 79, 84}), -15);
             // The second take swaps the two middle notes of the run and lands on the same chord.
             clip->AddVariant(FromNotes(n, Fanfare({72, 79, 76, 84}), -15));
             return clip;
         }},
        {"bonus", synth({.waveform = Waveform::Square, .startHz = 988, .endHz = 988, .duration = 0.3f, .decay = 0.12f,
                         .arpeggio = {0, 7, 12, 19}, .arpeggioRate = 16, .loudness = -19})},
        // The summary's stars, a third up each time, so the earned ones rise as they pop in.
        {"star1", synth({.waveform = Waveform::Triangle, .startHz = 784.0f, .endHz = 784.0f * 1.06f, .duration = 0.28f,
                         .decay = 0.2f, .voice2 = Waveform::Sine, .voice2Ratio = 2, .voice2Volume = 0.35f, .loudness = -21})},
        {"star2", synth({.waveform = Waveform::Triangle, .startHz = 987.77f, .endHz = 987.77f * 1.06f, .duration = 0.28f,
                         .decay = 0.2f, .voice2 = Waveform::Sine, .voice2Ratio = 2, .voice2Volume = 0.35f, .loudness = -21})},
        {"star3", synth({.waveform = Waveform::Triangle, .startHz = 1174.66f, .endHz = 1174.66f * 1.06f, .duration = 0.28f,
                         .decay = 0.2f, .voice2 = Waveform::Sine, .voice2Ratio = 2, .voice2Volume = 0.35f, .loudness = -21})},
        {"click", synth({.waveform = Waveform::Square, .startHz = 1500, .endHz = 1100, .duration = 0.035f,
                         .attack = 0.002f, .decay = 0.025f, .loudness = -35})},
        {"rotate", synth({.waveform = Waveform::Saw, .startHz = 300, .endHz = 520, .duration = 0.14f, .decay = 0.08f,
                          .loudness = -27})},
        {"break", synth({.waveform = Waveform::Noise, .startHz = 6000, .endHz = 900, .duration = 0.3f, .attack = 0.002f,
                         .decay = 0.25f, .seed = 7, .loudness = -24})},
        {"music", [](const std::string& n) { return RenderMusic(n); }},
    };
    return table;
}

}  // namespace

std::vector<int16_t> SynthesizeSamples(const SynthParams& s) { return ToPcm(SynthesizeFloat(s)); }

std::shared_ptr<AudioClip> AudioClip::Synthesize(std::string name, const SynthParams& sound) {
    return FromSamples(std::move(name), SynthesizeSamples(sound));
}

// Mixes notes into mono floats. A positive `seconds` fixes the length and cuts off notes that run
// past it; otherwise the latest note end decides. The sum is not limited, so callers level it
// before converting to PCM.
std::vector<float> RenderNotes(const std::vector<Note>& notes, double seconds) {
    double end = seconds;
    if (end <= 0)
        for (const Note& n : notes) end = std::max(end, n.start + n.length);
    const size_t total = static_cast<size_t>(std::llround(end * kRate));
    std::vector<float> mix(total, 0.0f);
    for (const Note& n : notes) {
        Voice v{n.wave};
        const size_t from = static_cast<size_t>(std::llround(n.start * kRate));
        const size_t count = static_cast<size_t>(std::llround(n.length * kRate));
        const double hz = Midi(n.midi);
        // A one-pole low-pass softens the upper harmonics of a bright wave.
        const float k = n.brightness > 0 ? static_cast<float>(1 - std::exp(-kTwoPi * n.brightness / kRate)) : 1.0f;
        float lp = 0;
        for (size_t i = 0; i < count && from + i < total; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The output moves a fraction k of the way to the new sample. At a brightness of 900
            // Hz k is about 0.12; with no brightness it is 1 and the wave passes unchanged.
            lp += k * (v.Step(hz) - lp);
            mix[from + i] += n.level * lp * Envelope(t, n.length, n.attack, n.decay);
        }
    }
    return mix;
}

std::shared_ptr<AudioClip> RenderMusic(std::string name, const MusicScore& m) {
    // The tempo is held at 1 beat per minute or more, and a bar has four beats: at 120 a beat is
    // 0.5 s, a bar 2 s and an eighth 0.25 s. A score without chords has 0 bars, so the loop that
    // divides by the chord count is not entered.
    const double beat = 60.0 / std::max(1.0f, m.bpm);
    const double bar = 4 * beat, eighth = beat / 2;
    const int bars = static_cast<int>(m.chords.size()) * std::max(1, m.repeats);
    std::vector<Note> notes;
    // Each note has its own envelope and ends inside the loop, so the loop point falls in silence.
    for (int b = 0; b < bars; ++b) {
        const auto& chord = m.chords[static_cast<size_t>(b) % m.chords.size()];
        // An empty chord is a bar of rest; time still advances, as t0 comes from the bar number.
        if (chord.empty()) continue;
        // Odd passes through the chords get the variation: with four chords and two repeats, bars
        // 4 to 7.
        const bool second = (b / static_cast<int>(m.chords.size())) % 2 == 1;
        const double t0 = b * bar, root = chord[0];
        // Bass: a soft saw an octave down, whose harmonics a phone speaker can play, doubled an
        // octave up for body.
        for (int h = 0; h < 2; ++h) {
            notes.push_back({.start = t0 + h * bar / 2, .length = bar / 2, .midi = root - 12, .level = 0.3f,
                             .wave = Waveform::Saw, .attack = 0.01f, .decay = static_cast<float>(bar / 4),
                             .brightness = 1100});
            notes.push_back({.start = t0 + h * bar / 2, .length = bar / 2, .midi = root, .level = 0.12f,
                             .wave = Waveform::Sine, .attack = 0.01f, .decay = static_cast<float>(bar / 4)});
        }
        // Pad: the chord held softly across the bar.
        for (int note : chord)
            notes.push_back({.start = t0, .length = bar, .midi = static_cast<double>(note), .level = 0.05f,
                             .wave = Waveform::Saw, .attack = 0.25f, .decay = 0.6f, .brightness = 1500});
        // Arpeggio in eighths: up and down on the first pass, broken on the second.
        for (int e = 0; e < 8; ++e) {
            const size_t span = chord.size() + 1;
            // The index one past the chord's last note stands for its root an octave up. For a
            // triad the first pass plays 0 1 2 3 0 3 2 1 and the second 0 2 0 1 3 0 2 0; the
            // modulo keeps smaller chords in range.
            const size_t k = second ? static_cast<size_t>((e * 2) % 5) % span : static_cast<size_t>(e < 4 ? e : 8 - e) % span;
            const double note = k < chord.size() ? chord[k] : chord[0] + 12;
            notes.push_back({.start = t0 + e * eighth, .length = eighth, .midi = note + 12, .level = 0.22f,
                             .attack = 0.005f, .decay = static_cast<float>(eighth * 0.7)});
        }
        // The second pass adds a melody over the top.
        if (second) {
            const double tune[] = {chord.back() + 12.0, chord[1] + 12.0, chord[0] + 12.0, chord[1] + 12.0};
            // Start times in beats. The second note lasts half a beat, so it ends at beat 2 where
            // the third begins.
            const double at[] = {0, 1.5, 2, 3};
            for (int i = 0; i < 4; ++i)
                notes.push_back({.start = t0 + at[i] * beat, .length = i == 1 ? beat / 2 : beat, .midi = tune[i],
                                 .level = 0.16f, .wave = Waveform::Sine, .attack = 0.02f, .decay = 0.2f});
        }
    }
    // The length is given in whole bars rather than taken from the notes, so a closing rest is
    // kept and the loop stays in time.
    std::vector<float> v = RenderNotes(notes, bars * bar);
    Normalize(v, m.loudness);
    return AudioClip::FromSamples(std::move(name), ToPcm(v));
}

const std::vector<std::string>& DefaultSoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& s : Table()) n.push_back(s.name);
        return n;
    }();
    return names;
}

std::shared_ptr<AudioClip> MakeDefaultSound(const std::string& name) {
    // Built once per process: a clip never changes once made, and the music takes a while.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<AudioClip>> made;
    // The lock is held while a sound is built, so two threads asking for the same one do not build
    // it twice, and others wait meanwhile. A recipe must not call back into this function, as the
    // mutex is not recursive.
    std::lock_guard lock(mutex);
    if (auto it = made.find(name); it != made.end()) return it->second;
    for (const auto& s : Table())
        if (name == s.name) return made[name] = s.make(name);
    // An unknown name gives null and is not remembered.
    return nullptr;
}

void RegisterDefaultSounds() {
    // Builds all sounds not yet made, music included, so the first call carries the full cost.
    for (const auto& n : DefaultSoundNames()) Assets::Add<AudioClip>(n, MakeDefaultSound(n));
}

bool WriteDefaultSounds(const std::string& folder, std::string& error) {
    std::error_code ec;
    // With the error code this does not throw, and an existing folder is fine. If the folder
    // cannot be made, the outcome rests on the writes below.
    std::filesystem::create_directories(folder, ec);
    for (const auto& n : DefaultSoundNames())
        if (!MakeDefaultSound(n)->WriteWav(folder + "/" + n + ".wav", error)) return false;
    return true;
}

}  // namespace glint
