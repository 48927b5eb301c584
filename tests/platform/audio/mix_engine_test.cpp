// The software mixer on its own: the limiter holds the master under its ceiling, no voice starts,
// stops or ends with a jump, pitch and pan, and the loudness measure the mix tests rely on.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/loudness.h"
#include "platform/audio/master_limiter.h"
#include "platform/audio/mix_engine.h"

using namespace glint;

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::shared_ptr<AudioClip> Clip(int frames, const std::function<float(int)>& f) {
    std::vector<int16_t> pcm(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) pcm[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(f(i) * 32767));
    return AudioClip::FromSamples("test", pcm);
}
std::shared_ptr<AudioClip> Sine(double hz, float level, float seconds) {
    return Clip(static_cast<int>(seconds * 44100), [=](int i) { return level * static_cast<float>(std::sin(kTwoPi * hz * i / 44100)); });
}

std::vector<float> Render(MixEngine& m, int frames) {
    std::vector<float> out(static_cast<size_t>(2 * frames));
    m.Render(out.data(), frames);
    return out;
}

float Peak(const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
}

TEST(MixEngine, TheLimiterHoldsASumOfLoudVoicesUnderItsCeiling) {
    MixEngine m;
    m.StartCapture();
    for (double hz : {220.0, 330.0, 440.0, 550.0}) m.Play({.clip = Sine(hz, 1.0f, 0.5f)});
    Render(m, 44100);
    const MixCapture c = m.TakeCapture();
    EXPECT_LE(Peak(c.master), MasterLimiter::kCeiling + 1e-6f);
    EXPECT_GT(Peak(c.groups[0]), 1.5f) << "the sum itself is far over full scale";
}

// A voice for a negative group has no bus to mix into: it is refused and the mix stays silent.
TEST(MixEngine, AVoiceForANegativeGroupPlaysNothing) {
    MixEngine m;
    EXPECT_EQ(m.Play({.clip = Sine(440, 0.5f, 0.1f), .group = -1}), 0u);
    EXPECT_EQ(Peak(Render(m, 4410)), 0.0f);
}

TEST(MixEngine, AQuietVoicePassesTheLimiterUnchanged) {
    MixEngine m;
    m.Play({.clip = Sine(440, 0.25f, 0.5f), .pan = -1});  // hard left: the left side at full gain
    const std::vector<float> out = Render(m, 8000);
    const auto clip = Sine(440, 0.25f, 0.5f);
    // Past the start fade the left side is the clip itself, kLookahead frames late.
    for (int i = 1000; i < 8000; i += 97)
        EXPECT_NEAR(out[static_cast<size_t>(2 * i)], clip->samples()[static_cast<size_t>(i - MasterLimiter::kLookahead)], 1e-4f);
    float right = 0;
    for (size_t i = 1; i < out.size(); i += 2) right = std::max(right, std::fabs(out[i]));
    EXPECT_NEAR(right, 0, 1e-6f) << "nothing on the right";
}

// A clip of constant level starts, is stopped and ends abruptly: the mixer fades every edge.
TEST(MixEngine, NoVoiceStartsStopsOrEndsWithAJump) {
    MixEngine m;
    m.StartCapture();
    const auto block = Clip(4410, [](int) { return 0.9f; });
    const MixEngine::VoiceId stopped = m.Play({.clip = block});
    m.Play({.clip = block});
    Render(m, 1000);
    m.Stop(stopped);
    Render(m, static_cast<int>(std::ceil(MixEngine::kStopFade * 44100)));
    EXPECT_FALSE(m.Active(stopped)) << "a stop has faded out within its fade time";
    Render(m, 5000);
    EXPECT_EQ(m.activeVoices(), 0);
    const MixCapture c = m.TakeCapture();
    EXPECT_GT(c.worstEdge, 0) << "the edges are measured";
    EXPECT_LE(c.worstEdge, 1.0f / 64);
    float step = 0;
    for (size_t i = 2; i < c.master.size(); i += 2) step = std::max(step, std::fabs(c.master[i] - c.master[i - 2]));
    EXPECT_LE(step, 1.0f / 64) << "the output never jumps";
}

TEST(MixEngine, PitchChangesTheRateAndPanTheSides) {
    MixEngine m;
    const MixEngine::VoiceId up = m.Play({.clip = Sine(441, 0.5f, 0.1f), .pan = 1, .pitch = 2});
    Render(m, 2205 + 200);  // 0.05 s and a little: an octave up plays the 0.1 s clip in 0.05 s
    EXPECT_FALSE(m.Active(up));
    const MixEngine::VoiceId centre = m.Play({.clip = Sine(441, 0.5f, 0.1f)});
    const std::vector<float> out = Render(m, 2000);
    EXPECT_TRUE(m.Active(centre));
    EXPECT_NEAR(Peak(out), 0.5f / std::sqrt(2.0f), 0.01f) << "a centred voice is equal-power on both sides";
}

// A looping clip shorter than one step of its playback wraps more than once per output frame.
TEST(MixEngine, ATinyLoopAtAHighPitchStaysInsideItsClip) {
    MixEngine m;
    const auto tiny = Clip(2, [](int i) { return i ? 0.5f : -0.5f; });
    const MixEngine::VoiceId id = m.Play({.clip = tiny, .pitch = 5, .loop = true});
    const std::vector<float> out = Render(m, 4096);
    EXPECT_TRUE(m.Active(id));
    EXPECT_LE(Peak(out), 0.5f);
}

// A 1 kHz tone on both sides reads its level in LUFS; quieter blocks fall under the gates.
TEST(Loudness, KWeightedAndGated) {
    const auto tone = Sine(1000, 0.1f, 3.0f);
    std::vector<float> stereo;
    for (float v : tone->samples()) stereo.insert(stereo.end(), {v, v});
    LoudnessMeter m;
    m.Add(stereo);
    EXPECT_NEAR(m.integrated(), -20.0, 0.3);
    std::vector<float> withSilence = stereo;
    withSilence.resize(stereo.size() * 4, 0.0f);
    LoudnessMeter gated;
    gated.Add(withSilence);
    EXPECT_NEAR(gated.integrated(), -20.0, 0.6) << "silence is gated out (only blocks across the edge count)";
    EXPECT_EQ(LoudnessMeter().integrated(), LoudnessMeter::kSilent);
}

}  // namespace
