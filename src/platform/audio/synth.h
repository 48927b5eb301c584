#pragma once
// A small synthesizer, so the game ships its own effects and music without sample files.
// Everything renders to 16-bit mono PCM at 44100 Hz. Square and saw waves are band-limited (their
// steps are smoothed over a sample), so high notes do not alias into tones of their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glint {

class AudioClip;

// Noise is a seeded generator: the same seed gives the same samples.
enum class Waveform { Sine, Square, Saw, Triangle, Noise };

struct SynthParams {
    Waveform waveform = Waveform::Sine;
    float startHz = 440;   // the pitch sweeps exponentially from start to end
    float endHz = 440;     // for noise: the sample-and-hold rate (0 = white noise)
    float duration = 0.2f; // seconds
    float attack = 0.005f; // seconds to full level
    float decay = 0.1f;    // seconds of fade-out at the end
    float volume = 0.5f;   // peak level, 0..1
    // Optional second voice at a fixed ratio of the first voice's pitch (0 = none).
    Waveform voice2 = Waveform::Sine;
    float voice2Ratio = 0;  // e.g. 2 an octave up
    float voice2Volume = 0.5f;  // relative to the first voice
    // Optional arpeggio: semitone offsets stepped through at `arpeggioRate` notes per second.
    std::vector<int> arpeggio = {};
    float arpeggioRate = 12;
    // 0 is taken as 1.
    uint32_t seed = 1;  // noise
    // When set (below 0), the level is chosen so the sound, played alone and centred, measures
    // this integrated loudness in LUFS (its peak kept under -1 dBFS); `volume` is then ignored.
    float loudness = 0;
};

// One note of a phrase: when, which (MIDI number), how long, and how it sounds.
struct Note {
    double start = 0, length = 0.25;  // seconds
    double midi = 69;  // 69 is A at 440 Hz; fractions detune
    float level = 0.3f;  // linear peak, 0..1
    Waveform wave = Waveform::Triangle;
    float attack = 0.01f, decay = 0.1f;  // seconds
    float brightness = 0;  // for saw and square: a low-pass at this many Hz (0 = none)
};

// A looping background track: one chord per bar over a bass line that a small speaker can carry
// (its harmonics sit where the bass itself cannot), a soft pad, and an arpeggio; every other pass
// through the chords varies the arpeggio and adds a melody.
struct MusicScore {
    float bpm = 96;
    std::vector<std::vector<int>> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
                                            {57, 60, 64}, {50, 53, 57}, {53, 57, 60}, {52, 56, 59}};  // MIDI notes
    int repeats = 2;        // times through the chord list
    float loudness = -13;   // LUFS of the loop on its own (the music group plays it lower)
};

// `duration` seconds of samples (none for 0 or less), clipped to full scale.
std::vector<int16_t> SynthesizeSamples(const SynthParams& params);
// Renders notes into mono floats at 44100 Hz, `seconds` long (0: until the last note ends);
// each note at its own level, not normalised, and cut where the clip ends.
std::vector<float> RenderNotes(const std::vector<Note>& notes, double seconds);
// The score as one clip named `name` at the score's loudness, made to loop: it ends in silence.
std::shared_ptr<AudioClip> RenderMusic(std::string name, const MusicScore& score = {});

// The game's own sounds, each with a few takes that differ a little: "launch", "loss", "bounce",
// "bounce_mirror", "bounce_wall", "crack", "portal", "filter", "goal", "bonus", "click",
// "rotate", "break" and the looping "music". A new sound is one more entry in the table in synth.cpp.
const std::vector<std::string>& DefaultSoundNames();
// The same clip for a name every time; nullptr if not one of them.
std::shared_ptr<AudioClip> MakeDefaultSound(const std::string& name);
// Safe to call more than once: each name keeps its one clip.
void RegisterDefaultSounds();  // Assets::Add of every default sound
// Writes every default sound as folder/NAME.wav; returns false (with `error`) at the first failure.
bool WriteDefaultSounds(const std::string& folder, std::string& error);

}  // namespace glint
