// The shipped game, run the way a player's device runs it: every level's solution completes
// it, and a replay is deterministic.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/runner.h"
#include "platform/data/level_data.h"
#include "app/session.h"
#include "elements/light_sensor.h"
#include "lighting/light2d.h"
#include "platform/scene/game_object.h"

#include "support/shipped_solutions.h"

using namespace glint;
namespace fs = std::filesystem;

namespace {

std::string Assets() { return GLINT_ASSETS_DIR; }

using test::SolvedLevels;

// Passes one int to fmt, which must hold exactly one int conversion: "LEVEL_%03d_COMPLETE" with 7
// gives "LEVEL_007_COMPLETE". A result past 63 characters is cut, not overflowed.
std::string Key(const char* fmt, int level) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, level);
    return buf;
}

TEST(ShippedProject, EveryScenesAndTemplateLoads) {
    RegisterGameModules();
    auto errors = ValidateProject(Assets());
    std::string all;
    // Joined into one message, so a single failing run lists all the broken scenes and templates,
    // not just the first.
    for (auto& e : errors) all += e.ToString() + "\n";
    EXPECT_TRUE(errors.empty()) << all;
}

// Counts the objects at the top of a scene that are placed straight from the "bonus" template; one
// nested in children or inside another template is not counted. Returns -1 when a file cannot be
// read, and the caller checks bonuses only for a count above zero.
int BonusItems(int level) {
    nlohmann::json project, scene;
    std::vector<LoadError> errors;
    if (!ReadJsonFile((fs::path(Assets()) / "project.json").string(), project, errors)) return -1;
    // The level number is the zero-based position in the project's scene list.
    auto path = project["scenes"][level]["path"].get<std::string>();
    if (!ReadJsonFile((fs::path(Assets()) / path).string(), scene, errors)) return -1;
    int n = 0;
    for (auto& o : scene["objects"]) n += o.value("template", "") == "bonus";
    return n;
}

class SolutionTest : public ::testing::TestWithParam<int> {};

TEST_P(SolutionTest, CompletesItsLevel) {
    int level = GetParam();
    HeadlessOptions o;
    o.assets = Assets();
    o.scene = level;
    o.input = (fs::path(Assets()) / "solutions" / (Key("%03d", level) + ".json")).string();
    // Every outline a light reuses is recomputed and compared along the way.
    Light2D::ReuseStats reuse;
    o.prepare = [](Runtime& rt) { LightSwitches::Of(rt).verify = true; };
    // Copied after each frame because the runtime is only at hand inside the callbacks; once the
    // run ends, reuse holds the figures of its last frame.
    o.afterFrame = [&reuse](Runtime& rt, int) { reuse = LightSwitches::Of(rt).stats; };
    HeadlessResult r = RunHeadless(o);
    EXPECT_EQ(reuse.mismatches, 0u);
    EXPECT_GT(reuse.reused, 0u) << "no light ever reused its outline: the check proved nothing";
    // Stops here on a failed run, since the checks below read its trace.
    ASSERT_EQ(r.exitCode, 0);
    auto& prefs = r.trace["prefs"];
    // A key that was never written reads as 0, so an unfinished level fails here with its events
    // printed instead of throwing.
    EXPECT_EQ(prefs.value(Key("LEVEL_%03d_COMPLETE", level), 0), 1) << r.trace["events"].dump(1);
    EXPECT_GE(prefs.value("HIGHEST_LEVEL_COMPLETED", 0), level);
    // A shipped solution shows every bonus item can be had.
    int items = BonusItems(level);
    if (items > 0) {
        // The key ends in the full count: level 3 with 2 items needs LEVEL_003_BONUS_2 to be 1.
        EXPECT_EQ(prefs.value(Key("LEVEL_%03d_BONUS_", level) + std::to_string(items), 0), 1)
            << "the solution does not collect every bonus item";
    }
    for (auto& e : r.trace["events"])
        EXPECT_NE(e.value("level", std::string()), "error") << e.dump();
}

INSTANTIATE_TEST_SUITE_P(Levels, SolutionTest, ::testing::ValuesIn(SolvedLevels()),
                         [](const auto& info) { return "level_" + std::to_string(info.param); });

TEST(Replay, SameInputsGiveIdenticalTraces) {
    auto levels = SolvedLevels();
    ASSERT_FALSE(levels.empty());
    HeadlessOptions o;
    o.assets = Assets();
    o.scene = levels.front();
    o.input = (fs::path(Assets()) / "solutions" / (Key("%03d", o.scene) + ".json")).string();
    o.watch = {"Projectile", "Launcher"};
    // The whole trace is compared as text, so a difference in any recorded value fails the test.
    auto a = RunHeadless(o).trace.dump();
    auto b = RunHeadless(o).trace.dump();
    EXPECT_EQ(a, b);
}

// Every level with light sensors, replayed twice: each sensor is in the same state at every
// frame, and the traces are identical.
TEST(Replay, SensorsReadTheSameLightFrameForFrame) {
    int levelsWithSensors = 0;
    for (int level : SolvedLevels()) {
        HeadlessOptions o;
        o.assets = Assets();
        o.scene = level;
        o.input = (fs::path(Assets()) / "solutions" / (Key("%03d", level) + ".json")).string();
        o.watch = {"Projectile"};
        // Each call points afterFrame at its own string. A frame adds one digit per sensor, in
        // object order, then a bar: two sensors at 0 and 1 for two frames give "01|01|". The bar
        // keeps a change in one frame from lining up with the next.
        auto run = [&](std::string& states) {
            o.afterFrame = [&states](Runtime& rt, int) {
                for (GameObject* go : rt.objects())
                    if (auto* s = go->GetComponent<LightSensor>()) states += static_cast<char>('0' + static_cast<int>(s->state()));
                states += '|';
            };
            return RunHeadless(o).trace.dump();
        };
        std::string first, second;
        const std::string a = run(first);
        if (first.find_first_of("012") == std::string::npos) continue;  // no sensor in this level
        ++levelsWithSensors;
        const std::string b = run(second);
        EXPECT_EQ(first, second) << "level " << level;
        EXPECT_EQ(a, b) << "level " << level;
        // Sensors that all stay at 0 would match between the runs without testing any light.
        EXPECT_NE(first.find_first_of("12"), std::string::npos) << "level " << level << ": no sensor ever lit";
    }
    // Levels without sensors are skipped above, so this floor keeps the test from passing with
    // little or nothing compared.
    EXPECT_GE(levelsWithSensors, 7);
}

}  // namespace

namespace {

TEST(Analytics, SwitchedOffMakesNoUsageEventAtAll) {
    HeadlessOptions o;
    o.assets = Assets();
    o.scene = 1;
    o.input = (fs::path(Assets()) / "solutions" / "001.json").string();
    o.analytics = false;
    HeadlessResult off = RunHeadless(o);
    // The control run: only this flag differs, so a count of zero above cannot come from a
    // solution that reports nothing anyway.
    o.analytics = true;
    HeadlessResult on = RunHeadless(o);
    auto count = [](const nlohmann::json& trace) {
        int n = 0;
        // The trace is const, so operator[] cannot add a missing key: "events", and "type" in each
        // event, must be present.
        for (auto& e : trace["events"]) n += e["type"] == "analytics";
        return n;
    };
    EXPECT_EQ(count(off.trace), 0);
    EXPECT_GT(count(on.trace), 0);  // the same run reports its shot and its end when allowed
}

}  // namespace
