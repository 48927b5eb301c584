// The game's own sounds, each played alone through the mixer and measured: the loudness order a
// player should hear (the win above a bonus above a bounce, interface clicks well under play).
#include <gtest/gtest.h>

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
