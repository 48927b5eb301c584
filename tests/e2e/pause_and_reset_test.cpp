// The menu as a pause, and the reset behind its own question, played through the shipped menu
// with scripted taps and keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/runner.h"
#include "support/temp_folder.h"

using namespace glint;

namespace {

// Level 1's shipped shot: fired at frame 32, in the goal well before frame 300.
constexpr const char* kShot =
    R"({"frame": 30, "type": "down", "x": 0, "y": -3, "space": "world"}, {"frame": 32, "type": "up"})";

// Splices `events` into one JSON list, so pieces joined by a caller need their own commas, and an
// empty string gives a run with no input. Preferences are seeded only when `prefs` is non-empty.
// `dataDir` is the one folder a caller can share between two runs.
nlohmann::json RunGame(int scene, const std::string& events, int frames, const std::string& prefs = "",
                       const std::string& dataDir = "") {
    HeadlessOptions o;
    o.assets = GLINT_ASSETS_DIR;
    o.scene = scene;
    o.inputText = R"({"events": [)" + events + "]}";
    o.frames = frames;
    // Declared outside the `if` so the folder is still in scope while RunHeadless uses `prefsIn`.
    test::TempFolder folder{"glint-pause-reset"};
    if (!prefs.empty()) {
        o.prefsIn = folder.Path("prefs.json");
        // The unnamed stream closes at the end of this statement, so the preferences are flushed
        // to disk before the run starts.
        std::ofstream(o.prefsIn) << prefs;
    }
    o.analytics = false;
    o.dataDir = dataDir;
    HeadlessResult r = RunHeadless(o);
    // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, which a function
    // returning the trace can't do. The caller's own checks therefore still run after a bad exit
    // code.
    EXPECT_EQ(r.exitCode, 0);
    return r.trace;
}

struct PauseCase {
    // Becomes the test's name suffix, so it must be unique in the suite and use only letters,
    // digits and underscores.
    const char* name;
    // Starts with a comma, because it is appended straight after kShot; empty means the shot
    // alone.
    std::string events;  // after the shot
    // Whether level 1 must be recorded as complete once the 900 frames are over.
    bool completes;
};

class PauseTest : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseTest, AShotInFlightWaitsForTheMenuToClose) {
    auto trace = RunGame(1, std::string(kShot) + GetParam().events, 900);
    // A missing key reads as 0, so a level that was never completed needs no entry. The run's
    // events are printed on a mismatch.
    EXPECT_EQ(trace["prefs"].value("LEVEL_001_COMPLETE", 0), GetParam().completes ? 1 : 0) << trace["events"].dump();
    EXPECT_EQ(trace["scene"].value("index", -1), 1);  // nothing reloaded or left the level
}

// A page opened at frame 34 catches the shot two frames after its release. Where it stays open,
// 866 more frames must not complete the level; where it closes at 200, 700 frames are left for the
// rest of the flight. In the summary case the shot is in the goal before the first Escape at 300,
// so the level counts as complete.
INSTANTIATE_TEST_SUITE_P(
    Pages, PauseTest,
    ::testing::Values(
        PauseCase{"unpaused", "", true},
        PauseCase{"menu_button", R"(, {"frame": 34, "type": "tap", "path": "Menu/HUD/Menu"})", false},
        PauseCase{"escape", R"(, {"frame": 34, "type": "key", "key": "Escape"})", false},
        PauseCase{"phone_back", R"(, {"frame": 34, "type": "key", "key": "Back"})", false},
        PauseCase{"settings_page", R"(, {"frame": 34, "type": "tap", "path": "Menu/HUD/Menu"},
                   {"frame": 40, "type": "tap", "path": "Menu/LevelSelect/Settings"})",
                  false},
        PauseCase{"escape_twice", R"(, {"frame": 34, "type": "key", "key": "Escape"},
                   {"frame": 200, "type": "key", "key": "Escape"})",
                  true},
        PauseCase{"escape_on_the_summary_and_back", R"(, {"frame": 300, "type": "key", "key": "Escape"},
                   {"frame": 320, "type": "key", "key": "Escape"}, {"frame": 340, "type": "tap", "path": "Menu/Summary/Retry"})",
                  true},
        PauseCase{"back_button", R"(, {"frame": 34, "type": "tap", "path": "Menu/HUD/Menu"},
                   {"frame": 200, "type": "tap", "path": "Menu/LevelSelect/Back"})",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// Back, Cancel, Escape and the phone's back button walk one page back each time, through the
// pages the player came by, down to play; no way round the pages loops.
struct BackCase {
    const char* name;
    std::string events;
    const char* page;  // the page shown at the end
};

class BackStackTest : public ::testing::TestWithParam<BackCase> {};

// Sets up its own run instead of using RunGame because it needs the `watch` list, whose objects it
// reads back from the trace.
TEST_P(BackStackTest, EndsOnThePageBefore) {
    HeadlessOptions o;
    o.assets = GLINT_ASSETS_DIR;
    o.scene = 1;
    o.inputText = R"({"events": [)" + GetParam().events + "]}";
    o.frames = 120;
    o.analytics = false;
    // "Rate" stands for the settings page: the level select's button is named "Settings" too.
    o.watch = {"HUD", "Summary", "LevelSelect", "Rate", "Reset Confirm"};
    HeadlessResult r = RunHeadless(o);
    // Stops here on a failed run, before the trace is read.
    ASSERT_EQ(r.exitCode, 0);
    std::string shown;
    // Joins the names of all active watched pages with "+", so two pages left open would give
    // something like "HUD+Summary" and fail the comparison; the test thus also checks that just
    // one is showing. `is_object` comes first because nlohmann's `value()` throws on anything but
    // an object.
    for (auto& [name, state] : r.trace["objects"].items())
        if (state.is_object() && state.value("active", false))
            shown += (shown.empty() ? "" : "+") + (name == "Rate" ? std::string("Settings") : name);
    EXPECT_EQ(shown, GetParam().page);
    EXPECT_EQ(r.trace["scene"].value("index", -1), 1);
}

// Two pages above play; a case's further events start with a comma and come from frame 20 on.
constexpr const char* kToSettings = R"({"frame": 5, "type": "tap", "path": "Menu/HUD/Menu"},
    {"frame": 10, "type": "tap", "path": "Menu/LevelSelect/Settings"})";
// Three pages above play, so it takes three steps back to reach the HUD: to Settings, to
// LevelSelect, then out.
constexpr const char* kToQuestion = R"({"frame": 5, "type": "tap", "path": "Menu/HUD/Menu"},
    {"frame": 10, "type": "tap", "path": "Menu/LevelSelect/Settings"},
    {"frame": 15, "type": "tap", "path": "Menu/Settings/Reset Progress"})";

// The cancel cases tell going back from opening anew: Cancel at 20 returns to Settings, and Back
// at 25 must then reach LevelSelect, not the question again. In the last case Escape has no page
// to leave at first, so it opens the menu and the second press closes it.
INSTANTIATE_TEST_SUITE_P(
    Pages, BackStackTest,
    ::testing::Values(
        BackCase{"settings_back", std::string(kToSettings) + R"(, {"frame": 20, "type": "tap", "path": "Menu/Settings/Back"})",
                 "LevelSelect"},
        BackCase{"settings_escape", std::string(kToSettings) + R"(, {"frame": 20, "type": "key", "key": "Escape"})",
                 "LevelSelect"},
        BackCase{"settings_back_back",
                 std::string(kToSettings) + R"(, {"frame": 20, "type": "tap", "path": "Menu/Settings/Back"},
                   {"frame": 25, "type": "tap", "path": "Menu/LevelSelect/Back"})",
                 "HUD"},
        BackCase{"cancel_then_back",
                 std::string(kToQuestion) + R"(, {"frame": 20, "type": "tap", "path": "Menu/Reset Confirm/Cancel"},
                   {"frame": 25, "type": "tap", "path": "Menu/Settings/Back"})",
                 "LevelSelect"},
        BackCase{"cancel_back_back",
                 std::string(kToQuestion) + R"(, {"frame": 20, "type": "tap", "path": "Menu/Reset Confirm/Cancel"},
                   {"frame": 25, "type": "tap", "path": "Menu/Settings/Back"},
                   {"frame": 30, "type": "tap", "path": "Menu/LevelSelect/Back"})",
                 "HUD"},
        BackCase{"question_escape_three_times",
                 std::string(kToQuestion) + R"(, {"frame": 20, "type": "key", "key": "Escape"},
                   {"frame": 25, "type": "key", "key": "Back"}, {"frame": 30, "type": "key", "key": "Escape"})",
                 "HUD"},
        BackCase{"escape_opens_and_closes", R"({"frame": 5, "type": "key", "key": "Escape"},
                   {"frame": 10, "type": "key", "key": "Escape"})",
                 "HUD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResetProgress, AsksFirstThenLandsOnLevelOne) {
    const std::string prefs = R"({"HIGHEST_LEVEL_COMPLETED": 6, "LEVEL_006_COMPLETE": 1, "LEVEL_003_BONUS_1": 1})";
    const std::string toQuestion = R"({"frame": 5, "type": "tap", "path": "Menu/HUD/Menu"},
        {"frame": 10, "type": "tap", "path": "Menu/LevelSelect/Settings"},
        {"frame": 15, "type": "tap", "path": "Menu/Settings/Reset Progress"})";

    // The settings button only asks; cancelling keeps everything and stays in the level.
    auto asked = RunGame(4, toQuestion + R"(, {"frame": 20, "type": "tap", "path": "Menu/Reset Confirm/Cancel"})", 60,
                     prefs);
    // Non-zero values here also prove that the seeded preferences reached the run, so the zeros
    // after the reset come from the reset itself.
    EXPECT_EQ(asked["prefs"].value("HIGHEST_LEVEL_COMPLETED", 0), 6);
    EXPECT_EQ(asked["prefs"].value("LEVEL_003_BONUS_1", 0), 1);
    EXPECT_EQ(asked["scene"].value("index", -1), 4);

    // Confirmed: the progress is gone and the player is on level 1, not in now-locked level 4.
    auto reset = RunGame(4, toQuestion + R"(, {"frame": 20, "type": "tap", "path": "Menu/Reset Confirm/Reset"})", 90,
                     prefs);
    // The fallback of 0 accepts a key that was removed as well as one set to zero.
    EXPECT_EQ(reset["prefs"].value("HIGHEST_LEVEL_COMPLETED", 0), 0);
    EXPECT_EQ(reset["prefs"].value("LEVEL_003_BONUS_1", 0), 0);
    // The run began in scene 4, so index 1 shows that a load took place.
    EXPECT_EQ(reset["scene"].value("index", -1), 1);
}

TEST(QuitEntry, EndsTheGameAndKeepsTheProgress) {
    namespace fs = std::filesystem;
    // Held by the test so that both runs share it; the folder inside RunGame lasts for one call
    // only.
    test::TempFolder folder{"glint-quit-entry"};
    const fs::path& data = folder.path();
    // Level 1 won, then Levels and Quit; the tap on level 2 after it never happens.
    auto quit = RunGame(1, std::string(kShot) + R"(, {"frame": 300, "type": "tap", "path": "Menu/Summary/Levels"},
        {"frame": 310, "type": "tap", "path": "Menu/LevelSelect/Quit"},
        {"frame": 330, "type": "tap", "path": "Menu/LevelSelect/2"})",
                        400, "", data.string());
    // The run is given 400 frames, enough to reach the tap at 330, so staying on scene 1 shows
    // that Quit ended play first.
    EXPECT_EQ(quit["scene"].value("index", -1), 1);
    // No shot, no seeded preferences and just three frames: a completed level 1 can only have come
    // from what the first run left in `data`.
    auto next = RunGame(1, "", 3, "", data.string());
    EXPECT_EQ(next["prefs"].value("LEVEL_001_COMPLETE", 0), 1);
}

}  // namespace
