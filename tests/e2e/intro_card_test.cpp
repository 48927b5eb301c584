// First-time cards in the shipped game, through the headless runner with one data folder: each
// element kind's card shows the first time a level uses it, holds every input back, and after
// its dismissal never shows again, in this run or the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <string>

#include "app/runner.h"
#include "support/temp_folder.h"
#include "level/module.h"
#include "platform/render/sprite.h"

using namespace glint;
namespace fs = std::filesystem;

namespace {

constexpr const char* kCard = "Menu/Intro Cards/Card";

class IntroCards : public ::testing::Test {
protected:
    test::TempFolder folder{"glint-intro-cards"};
    fs::path data = folder.path();

    nlohmann::json Run(int scene, const std::string& events, int frames) {
        HeadlessOptions o;
        o.assets = GLINT_ASSETS_DIR;
        o.scene = scene;
        o.inputText = R"({"events": [)" + events + "]}";
        o.frames = frames;
        o.dataDir = data.string();
        o.analytics = false;
        o.watch = {"Card", "Projectile", "LevelSelect"};
        HeadlessResult r = RunHeadless(o);
        EXPECT_EQ(r.exitCode, 0);
        return r.trace;
    }
    static bool CardUp(const nlohmann::json& trace) { return trace["objects"]["Card"].value("active", false); }

};

TEST_F(IntroCards, ShowOnceAndNeverAgainAcrossRuns) {
    // A player reaching level 12 has dismissed level 6's card for the tap mirror it uses too.
    EXPECT_EQ(Run(6, std::string(R"({"frame": 3, "type": "tap", "path": ")") + kCard + R"("})", 10)["prefs"].value(
                  "INTRO_ROTATE_TAP_SEEN", 0),
              1);

    // Level 12 brings portals: a card at the start.
    auto first = Run(12, "", 10);
    EXPECT_TRUE(CardUp(first));
    EXPECT_EQ(first["prefs"].value("INTRO_PORTAL_SEEN", 0), 0);

    // A tap dismisses it and stores its key.
    auto dismissed = Run(12, std::string(R"({"frame": 3, "type": "tap", "path": ")") + kCard + R"("})", 10);
    EXPECT_FALSE(CardUp(dismissed));
    EXPECT_EQ(dismissed["prefs"].value("INTRO_PORTAL_SEEN", 0), 1);

    // The next run with the same data folder shows nothing, and neither does level 13's portal;
    // level 13 still introduces what it brings first (its mirror spots, filters, barriers).
    EXPECT_FALSE(CardUp(Run(12, "", 10)));
    auto thirteen = Run(13, "", 10);
    EXPECT_TRUE(CardUp(thirteen));
    std::string taps;
    for (int i = 0; i < 3; ++i)
        taps += std::string(i ? ", " : "") + R"({"frame": )" + std::to_string(3 + 2 * i) + R"(, "type": "tap", "path": ")" +
                kCard + R"("})";
    EXPECT_FALSE(CardUp(Run(13, taps, 20)));
    EXPECT_FALSE(CardUp(Run(13, "", 10)));
}

TEST_F(IntroCards, NoInputReachesTheLevelWhileACardIsUp) {
    // An aim and release in the play area while level 12's card is up: it only dismisses the
    // card; no shot, no attempt.
    auto held = Run(12, R"({"frame": 5, "type": "down", "x": 0, "y": -3, "space": "world"}, {"frame": 8, "type": "up"})", 40);
    EXPECT_EQ(held["prefs"].value("INTRO_PORTAL_SEEN", 0), 1);
    // Nor do keys: Escape while level 14's card is up opens no menu behind it.
    auto keys = Run(14, R"({"frame": 5, "type": "key", "key": "Escape"})", 20);
    EXPECT_TRUE(CardUp(keys));
    EXPECT_FALSE(keys["objects"]["LevelSelect"].value("active", true));
    EXPECT_EQ(held["prefs"].value("LEVEL_012_ATTEMPT", 0), 0);
    auto v = held["objects"]["Projectile"]["velocity"];
    EXPECT_EQ(v[0].get<float>(), 0.0f);
    EXPECT_EQ(v[1].get<float>(), 0.0f);
}

// Every card on the shipped templates: its picture exists (a missing one would leave the card
// blank), and the templates sharing a key show the same words and picture, since whichever
// comes first in a level is the one the player sees.
TEST(IntroCardTemplates, EachKeyHasOnePictureAndOneText) {
    RegisterLevelModule();
    std::map<std::string, std::pair<std::string, std::string>> byKey;
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j, const std::string& file) {
        if (j.is_object()) {
            if (j.value("type", "") == "IntroCard") {
                std::string key = j.value("key", ""), text = j.value("text", ""), picture = j.value("picture", "");
                std::string error;
                EXPECT_NE(LoadSpriteAsset(picture, error), nullptr) << file << ": " << key << ": " << error;
                auto [it, fresh] = byKey.emplace(key, std::make_pair(text, picture));
                EXPECT_TRUE(fresh || it->second == std::make_pair(text, picture)) << file << " differs on " << key;
            }
            for (auto& [k, v] : j.items()) walk(v, file);
        } else if (j.is_array()) {
            for (auto& v : j) walk(v, file);
        }
    };
    for (auto& entry : fs::directory_iterator(fs::path(GLINT_ASSETS_DIR) / "templates"))
        if (entry.path().extension() == ".json")
            walk(nlohmann::json::parse(std::ifstream(entry.path())), entry.path().filename().string());
    // One card for each kind the player can touch or meet; the comet belongs to the pusher's card.
    // The light sensor, the three lamp controls (switch, spots, turning lamp), the light screen
    // and glass have their own.
    EXPECT_EQ(byKey.size(), 20u);
}

}  // namespace

namespace {

struct GhostCase {
    const char* name;
    int scene;
    std::string events;
    std::string prefs;  // a starting store, as JSON
    bool shown;         // at the end of the run
    int seen;           // INTRO_AIM_SEEN at the end
};

class GhostFingerTest : public ::testing::TestWithParam<GhostCase> {};

TEST_P(GhostFingerTest, ShowsTheGestureOnLevelOneUntilTheFirstShot) {
    const GhostCase& c = GetParam();
    HeadlessOptions o;
    o.assets = GLINT_ASSETS_DIR;
    o.scene = c.scene;
    o.inputText = R"({"events": [)" + c.events + "]}";
    o.frames = 60;
    o.analytics = false;
    o.watch = {"Ghost Finger"};
    test::TempFolder folder{"glint-ghost"};
    if (!c.prefs.empty()) {
        o.prefsIn = folder.Path("prefs.json");
        std::ofstream(o.prefsIn) << c.prefs;
    }
    HeadlessResult r = RunHeadless(o);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.trace["objects"]["Ghost Finger"].value("active", false), c.shown);
    EXPECT_EQ(r.trace["prefs"].value("INTRO_AIM_SEEN", 0), c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GhostFingerTest,
    ::testing::Values(GhostCase{"level_one_fresh", 1, "", "", true, 0},
                      GhostCase{"after_the_first_shot", 1,
                                R"({"frame": 10, "type": "down", "x": 0, "y": -3, "space": "world"},
                                   {"frame": 12, "type": "up"})",
                                "", false, 1},
                      GhostCase{"already_seen", 1, "", R"({"INTRO_AIM_SEEN": 1})", false, 1},
                      GhostCase{"other_levels", 2, "", "", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
