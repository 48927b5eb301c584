// The main mixer's decibel parameters and the gains of its groups.
#include <gtest/gtest.h>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/module.h"
#include "platform/scene/assets.h"
#include "platform/scene/log.h"

using namespace glint;

namespace {

// Checks how decibel parameters become group gains, and how unknown names are refused. The mixer
// is one object for the whole process, so values set by one test would reach the next without the
// reset in SetUp.
class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioModule();
        mixer.ResetParameters();
    }
    AudioMixer& mixer = *AudioMixer::Main();
};

// Gain is 10^(dB / 20), so -20 gives 0.1, but -80 and below give exactly 0. The formula would
// still give 0.0001 at -80, and the tolerance is tight enough to tell the two apart.
TEST_F(AudioMixerTest, DecibelsToGain) {
    struct Case {
        float dB, gain;
    } cases[] = {{0, 1}, {-20, 0.1f}, {-6.0206f, 0.5f}, {-79.9f, 1.0116e-4f}, {-80, 0}, {-120, 0}, {20, 10}};
    for (auto c : cases) EXPECT_NEAR(AudioMixer::DbToGain(c.dB), c.gain, 1e-5f) << c.dB << " dB";
}

TEST_F(AudioMixerTest, ParametersDriveTheirGroupsThroughMaster) {
    const int music = mixer.FindGroup("Music"), sfx = mixer.FindGroup("SFX");
    ASSERT_GE(music, 0);
    ASSERT_GE(sfx, 0);
    EXPECT_TRUE(mixer.SetFloat("bgmVolume", -80));
    EXPECT_EQ(mixer.GroupGain(music), 0.0f);
    EXPECT_FLOAT_EQ(mixer.GroupGain(sfx), 1.0f);

    EXPECT_TRUE(mixer.SetFloat("masterVolume", -20));
    // The group's own gain of 1 is multiplied by the master's 0.1.
    EXPECT_NEAR(mixer.GroupGain(sfx), 0.1f, 1e-6f);

    float v = 1;
    EXPECT_TRUE(mixer.GetFloat("bgmVolume", v));
    EXPECT_EQ(v, -80.0f);
    EXPECT_TRUE(mixer.SetFloat("sfxVolume", -500));
    EXPECT_TRUE(mixer.GetFloat("sfxVolume", v));
    EXPECT_EQ(v, -80.0f) << "clamped to the silent value";
}

TEST_F(AudioMixerTest, UnknownParameterIsRefused) {
    LogCapture log;
    float v = 7;
    EXPECT_FALSE(mixer.GetFloat("voiceVolume", v));
    EXPECT_EQ(v, 7.0f);
    const uint32_t before = mixer.version();
    EXPECT_FALSE(mixer.SetFloat("voiceVolume", -10));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no exposed parameter 'voiceVolume'"));
    // A refused change must leave the version alone, so the mixer does not look modified.
    EXPECT_EQ(mixer.version(), before);
}

TEST_F(AudioMixerTest, LevelDataFindsTheMainMixerByName) {
    std::string error;
    EXPECT_EQ(Assets::Get<AudioMixer>("MainMixer", error), AudioMixer::Main());
    // Emptying the cache forces a new lookup, which must return the same object.
    Assets::ClearCache();
    EXPECT_EQ(Assets::Get<AudioMixer>("MainMixer", error), AudioMixer::Main()) << "one mixer for the process";
    EXPECT_EQ(Assets::Get<AudioMixer>("Other", error), nullptr);
    EXPECT_NE(error.find("no audio mixer named 'Other'"), std::string::npos) << error;
}

}  // namespace
