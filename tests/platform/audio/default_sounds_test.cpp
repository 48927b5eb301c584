// The game's own sounds, each played alone through the mixer and measured: the loudness order a
// player should hear (the win above a bonus above a bounce, interface clicks well under play).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/audio/audio_clip.h"
#include "platform/audio/loudness.h"
#include "platform/audio/mix_engine.h"
#include "platform/audio/synth.h"

using namespace glint;

namespace {

double Loudness(const std::shared_ptr<AudioClip>& clip) {
    MixEngine m;
    m.StartCapture();
    m.Play({.clip = clip});
    std::vector<float> out(2 * 4410);
    const int blocks = static_cast<int>(clip->length() * 10) + 6;
    for (int i = 0; i < blocks; ++i) m.Render(out.data(), 4410);
    LoudnessMeter meter;
    meter.Add(m.TakeCapture().master);
    return meter.integrated();
}

TEST(DefaultSounds, LoudnessOrder) {
    std::map<std::string, double> lufs;
    for (const auto& name : DefaultSoundNames()) {
        lufs[name] = Loudness(MakeDefaultSound(name));
        std::printf("%-8s %6.1f LUFS\n", name.c_str(), lufs[name]);
    }
    EXPECT_GT(lufs["goal"], lufs["bonus"] + 1) << "the win is the loudest moment";
    EXPECT_GT(lufs["bonus"], lufs["bounce"] + 1);
    double play = 0;
    const char* inPlay[] = {"launch", "bounce", "portal", "filter", "rotate", "break"};
    for (const char* n : inPlay) play += lufs[n] / std::size(inPlay);
    EXPECT_NEAR(play - lufs["click"], 10, 2.5) << "an interface click sits about 10 LU under the sounds of play";
}

}  // namespace

namespace {

// Level at `hz` of a Hann-windowed sound, in dB (Goertzel).
double LevelAt(const std::vector<int16_t>& pcm, double hz) {
    const double w = 2 * M_PI * hz / 44100, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    const size_t n = pcm.size();
    for (size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(n - 1));
        const double s = pcm[i] / 32768.0 * hann + c * s1 - s2;
        s2 = s1, s1 = s;
    }
    return 10 * std::log10(std::max(1e-30, s1 * s1 + s2 * s2 - c * s1 * s2));
}

// A 3 kHz square has odd harmonics at 3, 9, 15 and 21 kHz; the ones past the top of the band
// (27, 33, 39, 45, 51, 57 kHz) fold back to 17.1, 11.1, 5.1, 0.9, 6.9 and 12.9 kHz unless the
// wave is band-limited. A saw folds its even harmonics too.
TEST(DefaultSounds, SquareAndSawWavesDoNotAlias) {
    for (Waveform w : {Waveform::Square, Waveform::Saw}) {
        const auto pcm = SynthesizeSamples({.waveform = w, .startHz = 3000, .endHz = 3000, .duration = 0.5f,
                                            .attack = 0.05f, .decay = 0.05f, .volume = 0.5f});
        const double note = LevelAt(pcm, 3000);
        double worst = -1e9;
        for (double alias : {17100.0, 11100.0, 5100.0, 900.0, 6900.0, 12900.0}) worst = std::max(worst, LevelAt(pcm, alias));
        std::printf("%s: strongest alias %.1f dB under the note\n", w == Waveform::Square ? "square" : "saw", note - worst);
        EXPECT_GT(note - worst, 60) << (w == Waveform::Square ? "square" : "saw");
    }
}

}  // namespace
