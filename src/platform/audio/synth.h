#pragma once
// A small synthesizer, so the game ships its own effects and music without sample files.
// Everything renders to 16-bit mono PCM at 44100 Hz.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace glint {

class AudioClip;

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
    float voice2Ratio = 0;
    float voice2Volume = 0.5f;  // relative to the first voice
    // Optional arpeggio: semitone offsets stepped through at `arpeggioRate` notes per second.
    std::vector<int> arpeggio = {};
    float arpeggioRate = 12;
    uint32_t seed = 1;  // noise
};

// A looping background track: one chord per bar, arpeggiated in eighths over a bass note.
struct MusicScore {
    float bpm = 96;
    std::vector<std::vector<int>> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};  // MIDI notes
    int repeats = 1;       // times through the chord list
    float volume = 0.35f;
};

std::vector<int16_t> SynthesizeSamples(const SynthParams& params);
std::shared_ptr<AudioClip> RenderMusic(std::string name, const MusicScore& score = {});

// The game's own sounds: "launch", "loss", "bounce", "portal", "filter", "goal", "bonus",
// "click", "rotate", "break" and the looping "music".
const std::vector<std::string>& DefaultSoundNames();
std::shared_ptr<AudioClip> MakeDefaultSound(const std::string& name);  // nullptr if not one of them
void RegisterDefaultSounds();  // Assets::Add of every default sound
// Writes every default sound as folder/NAME.wav; returns false (with `error`) at the first failure.
bool WriteDefaultSounds(const std::string& folder, std::string& error);

}  // namespace glint
