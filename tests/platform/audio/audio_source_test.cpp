// Audio sources in game time, without sound, with a device and with an offline mix: how long
// they play, looping, pausing the game, one-shots, and what happens when their object goes away.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/module.h"
#include "platform/audio/synth.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"

using namespace glint;

namespace {

// Runs audio sources frame by frame and compares what a source reports with what the mixer holds.
// The same tests run in three output modes, because a source's playing state follows game time and
// must not depend on whether anything sounds. Voice checks are therefore guarded: some need a mode
// that sounds, while those that wait for a voice to end need the offline mix, which advances with
// the frames. Times in the tests are frame counts times this sixtieth of a second.
constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<AudioClip> Tone(float seconds) {
    return AudioClip::Synthesize("tone", SynthParams{.duration = seconds});
}

enum class Output { Silent, Device, Offline };

// Param: no sound at all, the (dummy) audio device, or the offline mix rendered with the frames.
class AudioSourceTest : public ::testing::TestWithParam<Output> {
protected:
    void SetUp() override {
        RegisterAudioModule();
        // The main mixer outlives a single test, so volumes set by an earlier one, such as -80 dB
        // on the effects, would otherwise carry over.
        AudioMixer::Main()->ResetParameters();
        audio = InstallAudio(rt, GetParam() == Output::Device);
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        // An open device is demanded only under SDL's dummy driver, which needs no hardware.
        // Elsewhere opening may fail, and the tests then rely on their sounding() guards.
        if (GetParam() == Output::Device && driver && std::string(driver) == "dummy") { ASSERT_TRUE(audio->deviceOpen()); }
        if (GetParam() == Output::Offline) audio->StartCapture();
    }
    bool offline() const { return GetParam() == Output::Offline; }
    // An inactive object gets the source, so its settings are in place before it enables.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool playOnAwake, const std::string& group = "SFX") {
        GameObject* go = rt.CreateObject("speaker");
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = playOnAwake;
        s->outputAudioMixerGroup = group;
        // Enabling happens here, so playOnAwake, the clip and the group have to be set above; a
        // source made with playOnAwake is already playing when this returns.
        go->SetActive(true);
        return s;
    }

    Runtime rt;
    AudioSystem* audio = nullptr;
};

TEST_P(AudioSourceTest, PlaysForExactlyTheClipLengthInGameTime) {
    AudioSource* s = MakeSource(Tone(0.25f), true);
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake starts it when it becomes active";
    rt.RunFrames(12, kFrame);  // 0.2 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    rt.RunFrames(2, kFrame);  // 0.233 s
    EXPECT_TRUE(s->isPlaying());
    // The fifteenth frame brings the position to 15/60 = 0.25 s, exactly the clip's length, and
    // that already counts as ended.
    rt.RunFrames(1, kFrame);  // 0.25 s
    EXPECT_FALSE(s->isPlaying());
    rt.RunFrames(3, kFrame);  // 0.3 s
    EXPECT_FALSE(s->isPlaying());
    // VoiceOf gives 0 when the source has no voice in the mixer.
    if (offline()) { EXPECT_EQ(audio->VoiceOf(*s), 0u) << "the mixer's voice has ended too"; }

    s->Play();  // again, from the start
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_P(AudioSourceTest, PausedGameKeepsTheClipPlaying) {
    AudioSource* s = MakeSource(Tone(0.25f), true);
    rt.RunFrames(6, kFrame);
    // With a time scale of 0, the 120 frames below add no game time. The clip has had 6 frames
    // before and gets 8 after, 14/60 = 0.233 s; four more pass its end.
    Time::timeScale = 0;
    rt.RunFrames(120, kFrame);
    EXPECT_TRUE(s->isPlaying());
    Time::timeScale = 1;
    rt.RunFrames(8, kFrame);  // 0.233 s of game time
    EXPECT_TRUE(s->isPlaying());
    rt.RunFrames(4, kFrame);
    EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceTest, LoopingSourceKeepsPlayingUntilStopped) {
    AudioSource* s = MakeSource(Tone(0.1f), false);
    s->loop = true;
    s->Play();
    rt.RunFrames(45, kFrame);  // 0.75 s: seven and a half times through
    EXPECT_TRUE(s->isPlaying());
    // Seven full passes take 0.7 s, so 0.05 s of the eighth has played: the position wraps at the
    // clip's length.
    EXPECT_NEAR(s->time(), 0.05f, 1e-3f);
    if (audio->sounding()) { EXPECT_NE(audio->VoiceOf(*s), 0u); }
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    if (offline()) {
        // The source's state and the mixer's voice end at different moments: isPlaying() is false
        // at once, while the voice lives on for its fade.
        EXPECT_NE(audio->VoiceOf(*s), 0u) << "a stop fades out";
        rt.RunFrames(1, kFrame);
        EXPECT_EQ(audio->VoiceOf(*s), 0u) << "and has ended within a frame";
    }
}

TEST_P(AudioSourceTest, SourcePauseHoldsItsPosition) {
    AudioSource* s = MakeSource(Tone(0.25f), true);
    rt.RunFrames(6, kFrame);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    rt.RunFrames(60, kFrame);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // Six frames before the pause make 0.1 s; the 60 paused frames add nothing.
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    rt.RunFrames(10, kFrame);  // 0.267 s into the clip
    EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceTest, OneShotCountsAsPlayingForItsOwnLength) {
    AudioSource* s = MakeSource(Tone(0.1f), false);
    // The source's own 0.1 s clip is never started, so still playing at 0.4 s can come only from
    // the one-shot. At 31 frames, 0.517 s, that has ended too.
    s->PlayOneShot(Tone(0.5f));
    rt.RunFrames(24, kFrame);  // 0.4 s
    EXPECT_TRUE(s->isPlaying());
    rt.RunFrames(7, kFrame);
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot(Tone(0.5f));
    s->Stop();
    EXPECT_FALSE(s->isPlaying()) << "Stop ends one-shots too";
}

// The source stops counting as playing, but what it started plays to its end (a loss sound
// over the reload, a button's click over the scene it loads); a loop fades out instead.
TEST_P(AudioSourceTest, DeactivatingOrDestroyingEndsTheSourceButNotItsSound) {
    AudioSource* a = MakeSource(Tone(1.0f), true);
    AudioSource* b = MakeSource(Tone(0.5f), true);
    AudioSource* c = MakeSource(Tone(0.2f), false);
    c->loop = true;
    c->Play();
    MixEngine& mix = audio->engine();
    // Pins the starting count, so that the later counts of 2 and 1 show which voices ended.
    if (audio->sounding()) { ASSERT_EQ(mix.activeVoices(), 3); }
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    rt.Destroy(b->gameObject());
    rt.Destroy(c->gameObject());
    rt.RunFrames(1, kFrame);
    if (offline()) {
        EXPECT_EQ(mix.activeVoices(), 2) << "the loop has faded out; the two clips play on";
        rt.RunFrames(30, kFrame);  // 0.53 s
        EXPECT_EQ(mix.activeVoices(), 1) << "the half-second clip has played to its end";
    }
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->isPlaying()) << "playOnAwake plays again on each enable";
}

TEST_P(AudioSourceTest, PlayingADisabledSourceOrNoClipIsReported) {
    LogCapture log;
    AudioSource* s = MakeSource(nullptr, false);
    s->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip"));
    s->clip = Tone(0.2f);
    // Disables the component while its object stays active; with a clip now set, being disabled is
    // the one reason left to refuse.
    s->setEnabled(false);
    s->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled or inactive"));
    EXPECT_FALSE(s->isPlaying());
}

// A parameter at -80 dB silences its group only; 0 dB restores unity gain.
TEST_P(AudioSourceTest, MixerParameterDrivesItsGroupOnly) {
    AudioSource* sfx = MakeSource(Tone(1.0f), true, "SFX");
    AudioSource* music = MakeSource(Tone(1.0f), true, "Music");
    music->volume = 0.5f;
    AudioMixer& mixer = *AudioMixer::Main();

    ASSERT_TRUE(mixer.SetFloat("sfxVolume", -80));
    rt.RunFrames(1, kFrame);
    // Compared exactly with zero: plain decibel conversion would leave -80 dB at a gain of 0.0001.
    EXPECT_EQ(sfx->effectiveVolume(), 0.0f);
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.5f);
    EXPECT_TRUE(sfx->isPlaying()) << "a silenced source still plays";
    if (audio->sounding()) {
        // The voice carries the source's volume, set after it began to play and in force after a
        // frame.
        EXPECT_FLOAT_EQ(audio->engine().voiceGain(audio->VoiceOf(*music)), 0.5f) << "the source's own volume";
    }

    ASSERT_TRUE(mixer.SetFloat("sfxVolume", 0));
    ASSERT_TRUE(mixer.SetFloat("bgmVolume", -20));
    rt.RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(sfx->effectiveVolume(), 1.0f);
    // -20 dB is a gain of 0.1, times the source's own 0.5.
    EXPECT_NEAR(music->effectiveVolume(), 0.05f, 1e-6f);

    sfx->mute = true;
    // No frame runs after muting: effectiveVolume() reflects the flag at once.
    EXPECT_EQ(sfx->effectiveVolume(), 0.0f);
}

TEST_P(AudioSourceTest, UnknownGroupFallsBackToEffectsWithAnError) {
    LogCapture log;
    AudioSource* s = MakeSource(Tone(0.5f), true, "Voices");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no mixer group 'Voices'"));
    // Turning down the effects parameter silences the source, which shows where the unknown group
    // was routed.
    AudioMixer::Main()->SetFloat("sfxVolume", -80);
    EXPECT_EQ(s->effectiveVolume(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioSourceTest, ::testing::Values(Output::Silent, Output::Device, Output::Offline),
                         [](const auto& info) {
                             // These become test name suffixes, which GoogleTest requires to be
                             // unique and made of letters, digits or underscores.
                             return info.param == Output::Silent ? "Headless"
                                    : info.param == Output::Device ? "Device" : "Offline";
                         });

}  // namespace
