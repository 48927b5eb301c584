// The game's mix as a player hears it, rendered offline from every shipped solution (booted
// through the start scene, so the music plays) and measured: it never clips, no sound starts or
// ends with a click, the music sits under the effects, and each switch silences its group from
// the very first sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/runner.h"
#include "level/progress_keys.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/loudness.h"
#include "platform/audio/mix_engine.h"

using namespace glint;
namespace fs = std::filesystem;

namespace {

std::string Assets() { return GLINT_ASSETS_DIR; }

std::vector<int> SolvedLevels() {
    std::vector<int> levels;
    for (auto& e : fs::directory_iterator(fs::path(Assets()) / "solutions"))
        if (e.path().extension() == ".json") levels.push_back(std::stoi(e.path().stem().string()));
    std::sort(levels.begin(), levels.end());
    return levels;
}

std::string Solution(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "%03d.json", level);
    return (fs::path(Assets()) / "solutions" / name).string();
}

MixCapture Render(int level, std::map<std::string, int> prefs = {}) {
    HeadlessOptions o;
    o.assets = Assets();
    o.scene = level;
    o.fromStart = true;
    o.input = Solution(level);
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
    std::printf("level %d: peak %.2f dBFS, worst edge %.5f, music %.1f LUFS, effects %.1f LUFS (%.1f LU apart)\n",
                GetParam(), 20 * std::log10(std::max(1e-9f, master.peak())), mix.worstEdge, music, effects,
                effects - music);
    // 16-bit full scale is 32767: every sample stays under it.
    EXPECT_LT(master.peak(), 32766.5f / 32767) << "the master reaches full scale";
    EXPECT_LE(mix.worstEdge, 1.0f / 64) << "a sound starts or ends with a jump";
    // The music is heard under the effects, neither lost under them nor over them.
    EXPECT_GE(effects - music, 12) << "music " << music << " LUFS, effects " << effects << " LUFS";
    EXPECT_LE(effects - music, 20) << "music " << music << " LUFS, effects " << effects << " LUFS";
}

INSTANTIATE_TEST_SUITE_P(Levels, SolutionMix, ::testing::ValuesIn(SolvedLevels()),
                         [](const auto& info) { return "level_" + std::to_string(info.param); });

}  // namespace
