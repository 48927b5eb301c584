// The entry components: controls that hide when their target does not exist, and the
// last-level-played round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "level/load_level_offset.h"
#include "level/progress_keys.h"
#include "level_fixture.h"

using namespace glint;
using glint::test::LevelTest;

namespace {

// Each test writes a small scene list as JSON, opens it through the fixture, runs frames and
// checks which scene ends up active. The table rows supply component settings and stored
// preferences, while the plain tests cover a disabled component, a reported fallback and two
// components sharing a frame. Open leaves the first frame unrun, so components act only at the
// first Step. A load asked for between frames likewise needs a Step before activeIndex shows it.
struct TargetCase {
    const char* label;
    const char* type;  // LoadLevel (setting "level") or LoadLevelOffset (setting "offset")
    int value;
    int startScene;
    bool stays;  // the control stays visible
    int loads;   // scene its Go loads, when it stays
};

class TargetTest : public LevelTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTest, ControlHidesWhenItsTargetIsOutsideTheSceneListAndLoadsItOtherwise) {
    const TargetCase& c = GetParam();
    std::string field = std::string(c.type) == "LoadLevel" ? "level" : "offset";
    std::string scene = R"({"objects": [{"id": "button", "components": [{"type": ")" + std::string(c.type) +
                        R"(", ")" + field + R"(": )" + std::to_string(c.value) + "}]}]}";
    // Three copies of one scene make 0 to 2 the valid targets, whichever scene the row starts in.
    // An offset of 1 from scene 1 gives 2 and stays; from scene 2 it gives 3 and the button hides.
    Open({scene, scene, scene}, c.startScene);
    Step();
    GameObject* button = Object("button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->activeSelf(), c.stays);
    if (auto* offset = button->GetComponent<LoadLevelOffset>()) {
        // Kept even when out of range, held to the int range rather than wrapped.
        long long sum = static_cast<long long>(c.startScene) + c.value;
        // From scene 1 an offset of INT_MAX sums to 2147483648, which long long can hold, and the
        // clamp brings it down to 2147483647. Adding in int would overflow before any clamp.
        EXPECT_EQ(offset->index(), std::clamp<long long>(sum, INT_MIN, INT_MAX));
    }
    // A hidden control is not pressed, so the loads value of its row goes unread.
    if (!c.stays) return;

    // In SameLevelReloads the active index is 1 before and after, so only the load count shows
    // that Go did anything. It is read here because Open has already loaded a scene.
    int loadsBefore = rt.scenes().loadCount();
    Invoke(Find("button", c.type), "Go");
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), c.loads);
    EXPECT_EQ(rt.scenes().loadCount(), loadsBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Entry, TargetTest,
    ::testing::Values(TargetCase{"LevelBelowZero", "LoadLevel", -1, 0, false, 0},
                      TargetCase{"LevelEqualToSceneCount", "LoadLevel", 3, 0, false, 0},
                      TargetCase{"LevelZeroIsTheStartScene", "LoadLevel", 0, 1, true, 0},
                      TargetCase{"LastLevel", "LoadLevel", 2, 0, true, 2},
                      TargetCase{"NextInTheLastScene", "LoadLevelOffset", 1, 2, false, 0},
                      TargetCase{"PreviousInSceneZero", "LoadLevelOffset", -1, 0, false, 0},
                      TargetCase{"Next", "LoadLevelOffset", 1, 1, true, 2},
                      TargetCase{"Previous", "LoadLevelOffset", -1, 1, true, 0},
                      TargetCase{"SameLevelReloads", "LoadLevelOffset", 0, 1, true, 1},
                      TargetCase{"OffsetPastTheTopOfTheIntRange", "LoadLevelOffset", INT_MAX, 1, false, 0},
                      TargetCase{"OffsetPastTheBottomOfTheIntRange", "LoadLevelOffset", INT_MIN, 0, false, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// The play area calls Go directly; a disabled control never had its first frame.
TEST_F(LevelTest, LoadLevelOffsetGoBeforeItsFirstFrameStillAimsFromTheActiveScene) {
    std::string scene = R"({"objects": [{"id": "area", "components": [{"type": "LoadLevelOffset", "enabled": false}]}]})";
    // Starting in scene 2 keeps the expected result apart from scene 0: a Go that aimed from index
    // 0 with no offset would end up there and fail.
    Open({scene, scene, scene}, 2);
    Step();
    Get<LoadLevelOffset>("area")->Go();
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), 2);
}

struct LastPlayedCase {
    const char* label;
    // Spliced in directly after the type's value, so a non-empty string has to begin with a comma
    // to keep the JSON valid.
    const char* settings;  // extra settings of the LoadLastLevelPlayed
    std::vector<std::pair<std::string, int>> stored;
    int loads;
};

class LastPlayedTest : public LevelTest, public ::testing::WithParamInterface<LastPlayedCase> {};

TEST_P(LastPlayedTest, LoadsTheStoredLevelOrItsDefault) {
    const LastPlayedCase& c = GetParam();
    // Stored ahead of Step, because the entry picks its scene during that first frame.
    for (auto& [key, value] : c.stored) prefs.SetInt(key, value);
    std::string start = R"({"objects": [{"id": "entry", "components": [{"type": "LoadLastLevelPlayed")" +
                        std::string(c.settings) + "}]}]}";
    std::string level = R"({"objects": []})";
    // Six scenes make 5 the highest index a stored level can use, so StoredFive sits on the edge
    // and 9 lies beyond it.
    Open({start, level, level, level, level, level});
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), c.loads);
}

// Rows without a defaultLevel fall back to scene 1. OwnKey stores 2 and 4 under different keys, so
// arriving in scene 4 shows that the configured key was the one read.
INSTANTIATE_TEST_SUITE_P(
    Entry, LastPlayedTest,
    ::testing::Values(LastPlayedCase{"NothingStored", "", {}, 1},
                      LastPlayedCase{"StoredFive", "", {{"LAST_LEVEL_PLAYED", 5}}, 5},
                      LastPlayedCase{"OwnDefault", R"(, "defaultLevel": 3)", {}, 3},
                      LastPlayedCase{"OwnKey", R"(, "settingsKey": "CONTINUE")",
                                     {{"LAST_LEVEL_PLAYED", 2}, {"CONTINUE", 4}}, 4},
                      // left by a build with more levels: fall back rather than strand the player
                      LastPlayedCase{"StoredBeyondTheList", "", {{"LAST_LEVEL_PLAYED", 9}}, 1},
                      LastPlayedCase{"StoredNegative", R"(, "defaultLevel": 2)", {{"LAST_LEVEL_PLAYED", -1}}, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LevelTest, StoredValueOutsideTheListIsReported) {
    prefs.SetInt("LAST_LEVEL_PLAYED", 9);
    Open({R"({"objects": [{"id": "entry", "components": [{"type": "LoadLastLevelPlayed"}]}]})", R"({"objects": []})"});
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "stored LAST_LEVEL_PLAYED 9 is outside the scene list"));
    EXPECT_EQ(rt.scenes().activeIndex(), 1);
}

TEST_F(LevelTest, LastLevelPlayedRoundTripsThroughTheStartScene) {
    std::string start = R"({"objects": [{"id": "entry", "components": [{"type": "LoadLastLevelPlayed"}]}]})";
    std::string level = R"({"objects": [{"id": "mark", "components": [{"type": "SetLastLevelPlayed"},
                           {"type": "SetLastLevelPlayed", "settingsKey": "OTHER"}]}]})";
    Open({start, level, level, level, level, level}, 4);
    Step();
    // The fallback of -1 cannot be a scene index, so a key that was not written fails here. Both
    // components sit on one object, and each writes the active index, 4, under its own key.
    EXPECT_EQ(prefs.GetInt(ProgressKeys::kLastLevelPlayed, -1), 4);
    EXPECT_EQ(prefs.GetInt("OTHER", -1), 4);

    // The value read back on this return is the one the level wrote above; the test stores nothing
    // itself.
    SceneLoader::Load(0);
    Step(2);  // scene 0 arrives, then its entry loads the stored level
    EXPECT_EQ(rt.scenes().activeIndex(), 4);
}

// Both entries of a start scene act in the same frame: the first load wins, the second warns.
TEST_F(LevelTest, LastLevelPlayedBeatsLoadFirstLevelInTheSameFrame) {
    prefs.SetInt("LAST_LEVEL_PLAYED", 5);
    std::string level = R"({"objects": []})";
    // LoadFirstLevel stands first in the data and still loses, so the outcome does not follow the
    // order of components on the object.
    Open({R"({"objects": [{"id": "entry", "components": [{"type": "LoadFirstLevel"}, {"type": "LoadLastLevelPlayed"}]}]})",
          level, level, level, level, level});
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), 5);
    // Warnings compares whole messages, so this counts exactly one refused load.
    EXPECT_EQ(Warnings("Load Scene in progress"), 1);
}

}  // namespace
