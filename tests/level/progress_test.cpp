// The progress keys and the generic preference components.
#include <gtest/gtest.h>

#include <string>

#include "level/player_prefs_reset.h"
#include "level/progress_keys.h"
#include "level_fixture.h"

using namespace glint;
using glint::test::LevelTest;

namespace {

// Checks the exact text of the progress keys, then runs the preference components in small scenes
// and reads the stored values back. The key text matters because saved progress is found again
// only under the same string. The component tests open a scene, usually run a frame, call a method
// by name and inspect the preferences and the log. The gate tests run no frame, because the gate
// decides while its object is created. Reads pass a default that the test never stores, so an
// absent key can be told from a stored value.
TEST(ProgressKeysTest, KeysHaveTheirStoredForm) {
    struct Case {
        std::string key, want;
    };
    // Level numbers are padded to at least three digits and never cut: 42 gives "042" and 1234
    // stays "1234". Bonus numbers are not padded, so 3 and 12 appear as they are.
    const Case cases[] = {
        {ProgressKeys::LevelPrefix(0), "LEVEL_000"},
        {ProgressKeys::LevelPrefix(1), "LEVEL_001"},
        {ProgressKeys::LevelPrefix(42), "LEVEL_042"},
        {ProgressKeys::LevelPrefix(999), "LEVEL_999"},
        {ProgressKeys::LevelPrefix(1234), "LEVEL_1234"},
        {ProgressKeys::LevelComplete(4), "LEVEL_004_COMPLETE"},
        {ProgressKeys::LevelBonus(2, 0), "LEVEL_002_BONUS_0"},
        {ProgressKeys::LevelBonus(2, 3), "LEVEL_002_BONUS_3"},
        {ProgressKeys::LevelBonus(2, 12), "LEVEL_002_BONUS_12"},
        {ProgressKeys::LevelAttempt(17), "LEVEL_017_ATTEMPT"},
        {ProgressKeys::kHighestLevelCompleted, "HIGHEST_LEVEL_COMPLETED"},
        {ProgressKeys::kLastLevelPlayed, "LAST_LEVEL_PLAYED"},
        {ProgressKeys::kSettingsBgm, "SETTINGS_BGM"},
        {ProgressKeys::kSettingsSfx, "SETTINGS_SFX"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.want);
}

TEST_F(LevelTest, ResetDeletesEveryKeyAndSaysSo) {
    prefs.SetInt(ProgressKeys::kHighestLevelCompleted, 6);
    prefs.SetInt(ProgressKeys::LevelBonus(3, 2), 1);
    // Stored as 0 while the read below defaults to 1, so a key that survived the reset would show
    // up as 0.
    prefs.SetInt(ProgressKeys::kSettingsBgm, 0);
    // Not one of the ProgressKeys, so it shows that the reset empties the whole store and not just
    // a list of known keys.
    prefs.SetInt("ANY_LEVEL_DATA_KEY", 5);
    Open({R"({"objects": [{"id": "reset", "components": [{"type": "PlayerPrefsReset"}]}]})"});
    Step();
    Invoke(Get<PlayerPrefsReset>("reset"), "Reset");
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "DeleteAll"));
    // every reader is back at its default: sound on, nothing completed
    EXPECT_EQ(Preferences::GetInt(ProgressKeys::kSettingsBgm, 1), 1);
    EXPECT_EQ(Preferences::GetInt(ProgressKeys::kHighestLevelCompleted, 0), 0);
}

TEST_F(LevelTest, SetStoresTheValueHandedToIt) {
    Open({R"({"objects": [{"id": "set", "components": [{"type": "SetPlayerPrefIntOnEvent", "playerPref": "TUTORIAL_SEEN"}]}]})"});
    Step();
    Component* c = Find("set", "SetPlayerPrefIntOnEvent");
    Invoke(c, "Set", 4);
    EXPECT_EQ(prefs.GetInt("TUTORIAL_SEEN", -1), 4);
    // A second call overwrites the first, and a negative value is stored unchanged.
    Invoke(c, "Set", -2);
    EXPECT_EQ(prefs.GetInt("TUTORIAL_SEEN", -1), -2);
}

// Neither component names a key. The gate has `force` on, which would write 1 if it had a key, so
// the empty store covers both components. The gate also leaves its object active instead of
// judging a value.
TEST_F(LevelTest, EmptyKeysAreReportedAndNothingIsWritten) {
    Open({R"({"objects": [{"id": "set", "components": [{"type": "SetPlayerPrefIntOnEvent"}]},
                          {"id": "gate", "components": [{"type": "EnableDisableOnPlayerPref", "valueToEnable": 1, "force": true}]}]})"});
    Step();
    Invoke(Find("set", "SetPlayerPrefIntOnEvent"), "Set", 4);
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'playerPref' is empty"));
    EXPECT_TRUE(Object("gate")->activeSelf());
}

struct GateCase {
    const char* label;
    bool stored;
    // Used only when `stored` is true; otherwise the key is absent and `defaultValue` decides.
    int storedValue;
    int defaultValue;
    int valueToEnable;
    bool force;
    bool active;
    // Tells whether the gate itself wrote to the store.
    int afterwards;  // the key's value after creation, -99 when absent
};

class GateTest : public LevelTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, ObjectStaysOnlyWhenTheValueMatches) {
    const GateCase& c = GetParam();
    if (c.stored) prefs.SetInt("GATE", c.storedValue);
    // The scene is opened without a Step, so a gate that waited for its first frame would fail
    // here.
    Open({R"({"objects": [{"id": "gate", "components": [{"type": "EnableDisableOnPlayerPref", "playerPref": "GATE",
           "defaultValue": )" + std::to_string(c.defaultValue) + R"(, "valueToEnable": )" + std::to_string(c.valueToEnable) +
          R"(, "force": )" + (c.force ? "true" : "false") + "}]}]}"});
    EXPECT_EQ(Object("gate")->activeSelf(), c.active);  // decided at creation, before any frame
    EXPECT_EQ(prefs.GetInt("GATE", -99), c.afterwards);
}

// Without force the gate only reads: an absent key with default 0 against 1 turns the object off,
// and the key stays absent. With force it writes the wanted value first and so matches: a stored 0
// becomes 1, an absent key becomes 7, and the object stays on in both cases.
INSTANTIATE_TEST_SUITE_P(
    Progress, GateTest,
    ::testing::Values(GateCase{"AbsentDefaultMatches", false, 0, 0, 0, false, true, -99},
                      GateCase{"AbsentDefaultDiffers", false, 0, 0, 1, false, false, -99},
                      GateCase{"StoredMatches", true, 1, 0, 1, false, true, 1},
                      GateCase{"StoredDiffers", true, 2, 1, 1, false, false, 2},
                      GateCase{"ForceOverwrites", true, 0, 0, 1, true, true, 1},
                      GateCase{"ForceWritesAbsentKey", false, 0, 0, 7, true, true, 7}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
