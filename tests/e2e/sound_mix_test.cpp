// The game's mix as a player hears it, rendered offline from every shipped solution (booted
// through the start scene, so the music plays) and measured: it never clips, no sound starts or
// ends with a click, the music sits under the effects, and each switch silences its group from
// the very first sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/runner.h"
#include "level/progress_keys.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/loudness.h"
#include "platform/audio/mix_engine.h"

#include "support/shipped_solutions.h"

using namespace glint;
namespace fs = std::filesystem;

namespace {

std::string Assets() { return GLINT_ASSETS_DIR; }

using test::SolvedLevels;

std::string Solution(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "%03d.json", level);
    return (fs::path(Assets()) / "solutions" / name).string();
}

MixCapture Render(int level, std::map<std::string, int> prefs = {}, std::string timeline = {}, unsigned seed = 1) {
    HeadlessOptions o;
    o.seed = seed;
    o.assets = Assets();
    o.scene = level;
    o.fromStart = true;
    if (timeline.empty()) o.input = Solution(level);
    else o.inputText = std::move(timeline);
    o.prefs = std::move(prefs);
    o.captureAudio = true;
    o.analytics = false;
    HeadlessResult r = RunHeadless(o);
    EXPECT_EQ(r.exitCode, 0);
    return r.audio ? std::move(*r.audio) : MixCapture{};
}

const std::vector<float>& Stem(const MixCapture& c, const char* group) {
    static const std::vector<float> none;
    const int g = AudioMixer::Main()->FindGroup(group);
    return g >= 0 && g < static_cast<int>(c.groups.size()) ? c.groups[static_cast<size_t>(g)] : none;
}

double Lufs(const std::vector<float>& stereo) {
    LoudnessMeter m;
    m.Add(stereo);
    return m.integrated();
}

bool Silent(const std::vector<float>& stereo) {
    return std::all_of(stereo.begin(), stereo.end(), [](float v) { return v == 0; });
}

class SolutionMix : public ::testing::TestWithParam<int> {};

TEST_P(SolutionMix, NeverClipsOrClicksAndKeepsTheMusicUnderTheEffects) {
    const MixCapture mix = Render(GetParam());
    ASSERT_GT(mix.frames(), MixEngine::kRate) << "at least a second of sound";
    LoudnessMeter master;
    master.Add(mix.master);
    const double music = Lufs(Stem(mix, "Music")), effects = Lufs(Stem(mix, "SFX"));
    std::printf("level %d: peak %.2f dBFS, worst edge %.1e, music %.1f LUFS, effects %.1f LUFS (%.1f LU apart)\n",
                GetParam(), 20 * std::log10(std::max(1e-9f, master.peak())), mix.worstEdge, music, effects,
                effects - music);
    // 16-bit full scale is 32767: every sample stays under it.
    EXPECT_LT(master.peak(), 32766.5f / 32767) << "the master reaches full scale";
    EXPECT_LE(mix.worstEdge, 1.0f / 64) << "a sound starts or ends with a jump";
    if (std::getenv("GLINT_SOUND_VOICES"))
        for (const auto& v : mix.voices) std::printf("  %s %ld..%ld%s\n", v.clip.c_str(), (long)v.frame, (long)v.end, v.stopped ? " stopped" : "");
    // Every effect plays to its end: nothing is cut when its object, or the scene, goes.
    for (const auto& v : mix.voices)
        EXPECT_FALSE(v.stopped && v.end > v.frame && v.group == AudioMixer::Main()->FindGroup("SFX"))
            << "'" << v.clip << "' started at " << v.frame << " was cut at " << v.end;
    // The music is heard under the effects, neither lost under them nor over them.
    EXPECT_GE(effects - music, 12) << "music " << music << " LUFS, effects " << effects << " LUFS";
    EXPECT_LE(effects - music, 20) << "music " << music << " LUFS, effects " << effects << " LUFS";
}

// Odd levels play with the music off, even ones with the effects off, from a fresh start.
TEST_P(SolutionMix, ASwitchedOffGroupIsSilentFromTheFirstSample) {
    const bool musicOff = GetParam() % 2 == 1;
    const MixCapture mix = Render(GetParam(), {{musicOff ? ProgressKeys::kSettingsBgm : ProgressKeys::kSettingsSfx, 0}});
    const char* off = musicOff ? "Music" : "SFX";
    const char* on = musicOff ? "SFX" : "Music";
    EXPECT_TRUE(Silent(Stem(mix, off))) << off << " is switched off";
    EXPECT_FALSE(Silent(Stem(mix, on))) << on << " still plays";
}

// Sign changes in a voice's first samples: a measure of its pitch.
int Crossings(const std::vector<float>& head) {
    int n = 0;
    for (size_t i = 1; i < head.size(); ++i) n += (head[i - 1] < 0) != (head[i] < 0);
    return n;
}

// A shot fired off the screen: the loss plays once, and to its end over the reload.
TEST(SoundMix, AMissPlaysTheLossOnceAndToItsEnd) {
    const MixCapture mix = Render(1, {}, R"({"events": [{"frame": 30, "type": "down", "space": "world", "x": 5, "y": 0},
                                                         {"frame": 32, "type": "up"}]})");
    int losses = 0;
    for (const auto& v : mix.voices) {
        if (v.clip != "loss") continue;
        ++losses;
        EXPECT_FALSE(v.stopped);
        EXPECT_GT(v.end - v.frame, 0.6 * MixEngine::kRate) << "the 0.7 s loss is heard whole";
    }
    EXPECT_EQ(losses, 1);
}

// Over every solution: no two bounces of a level are the same samples, a mirror and a wall sound
// different, the projectile's bounces climb in pitch through a shot, and a breakable cracks
// with a sound of its own.
TEST(SoundMix, BouncesVaryClimbAndTellSurfacesApart) {
    std::map<std::string, int> count;
    int climbs = 0, shots = 0;
    for (int level : SolvedLevels()) {
        const MixCapture mix = Render(level);
        std::set<std::vector<float>> heads;  // a run is seeded alike: repeats count within one level
        std::map<std::string, std::vector<const MixCapture::Voice*>> byClip;
        for (const auto& v : mix.voices) {
            ++count[v.clip];
            if (v.clip.rfind("bounce", 0) != 0) continue;
            byClip[v.clip].push_back(&v);
            EXPECT_TRUE(heads.insert(v.head).second) << "level " << level << ": a bounce repeats another exactly";
        }
        for (const auto& [clip, vs] : byClip)
            if (vs.size() >= 4) {
                ++shots;
                climbs += Crossings(vs[3]->head) > Crossings(vs[0]->head);
            }
    }
    EXPECT_GT(count["bounce_mirror"], 10);
    EXPECT_GT(count["bounce_wall"], 0);
    EXPECT_GT(count["crack"], 0) << "a breakable cracks";
    EXPECT_EQ(count["bounce"], 0) << "nothing plays the old shared bounce";
    EXPECT_GT(shots, 0);
    EXPECT_EQ(climbs, shots) << "a fourth bounce sounds higher than the first";
}

// The variation comes from the run's seed: a replay sounds the same to the sample, another seed
// does not; and sounds sit where their objects are, not all in the middle.
TEST(SoundMix, AReplaySoundsTheSameAndSoundsArePlacedLeftToRight) {
    const MixCapture a = Render(16), b = Render(16), other = Render(16, {}, {}, 2);
    EXPECT_EQ(a.master, b.master);
    EXPECT_NE(a.master, other.master);
    const std::vector<float>& fx = Stem(a, "SFX");
    double left = 0, right = 0;
    for (size_t i = 0; i + 1 < fx.size(); i += 2) left += fx[i] * fx[i], right += fx[i + 1] * fx[i + 1];
    EXPECT_GT(std::fabs(10 * std::log10(left / right)), 0.5) << "the effects are not all centred";
}

INSTANTIATE_TEST_SUITE_P(Levels, SolutionMix, ::testing::ValuesIn(SolvedLevels()),
                         [](const auto& info) { return "level_" + std::to_string(info.param); });

}  // namespace
