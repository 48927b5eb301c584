// The shipped game, run the way a player's device runs it: every level's solution completes
// it, and a replay is deterministic.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/runner.h"
#include "platform/data/level_data.h"
#include "app/session.h"
#include "lighting/light2d.h"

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

std::string Key(const char* fmt, int level) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, level);
    return buf;
}

TEST(ShippedProject, EveryScenesAndTemplateLoads) {
    RegisterGameModules();
    auto errors = ValidateProject(Assets());
    std::string all;
    for (auto& e : errors) all += e.ToString() + "\n";
    EXPECT_TRUE(errors.empty()) << all;
}

int BonusItems(int level) {
    nlohmann::json project, scene;
    std::vector<LoadError> errors;
    if (!ReadJsonFile((fs::path(Assets()) / "project.json").string(), project, errors)) return -1;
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
    o.afterFrame = [&reuse](Runtime& rt, int) { reuse = LightSwitches::Of(rt).stats; };
    HeadlessResult r = RunHeadless(o);
    EXPECT_EQ(reuse.mismatches, 0u);
    EXPECT_GT(reuse.reused, 0u) << "no light ever reused its outline: the check proved nothing";
    ASSERT_EQ(r.exitCode, 0);
    auto& prefs = r.trace["prefs"];
    EXPECT_EQ(prefs.value(Key("LEVEL_%03d_COMPLETE", level), 0), 1) << r.trace["events"].dump(1);
    EXPECT_GE(prefs.value("HIGHEST_LEVEL_COMPLETED", 0), level);
    // A shipped solution shows every bonus item can be had.
    int items = BonusItems(level);
    if (items > 0) {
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
    auto a = RunHeadless(o).trace.dump();
    auto b = RunHeadless(o).trace.dump();
    EXPECT_EQ(a, b);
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
    o.analytics = true;
    HeadlessResult on = RunHeadless(o);
    auto count = [](const nlohmann::json& trace) {
        int n = 0;
        for (auto& e : trace["events"]) n += e["type"] == "analytics";
        return n;
    };
    EXPECT_EQ(count(off.trace), 0);
    EXPECT_GT(count(on.trace), 0);  // the same run reports its shot and its end when allowed
}

}  // namespace
