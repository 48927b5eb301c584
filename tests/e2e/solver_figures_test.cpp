// The solver's figures for small purpose-built levels whose answers are known by hand
// (tests/e2e/solver_fixtures): each is searched in a copy of the shipped templates, all of them
// in one process, so a figure carried over from the level before shows as a wrong figure.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/solver.h"
#include "platform/data/level_data.h"
#include "support/temp_project.h"

using namespace glint;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

struct Known {
    const char* fixture;
    int directions, states, choices, winningChoices;
    double decisionBits;
    int cycleFrames, defaultShotWinFrames, minMovesToWin, bonusItems, bonusMax, freeItems;
};

// straight: the goal straight above the launcher, an item on the way: only the shot straight up
//   wins, from the one state, and it always takes the item.
// coarse: the same with a launcher snapping 45 degrees: 8 directions, so 3 bits.
// tap: a tap mirror turning 45 degrees a tap above the launcher, the goal in a pocket to the
//   right: its turns of up to four taps (0 to 180 degrees) are the 5 states, and only one tap then
//   straight up wins.
// track: a mover on a track (1.5 s each way, 0.8 s rests) crosses the straight-up line in front
//   of the goal's pocket: a 276-frame cycle; straight up wins while it rests on the line.
const Known kKnown[] = {
    {"straight", 16, 1, 16, 1, 4.0, 0, 1, 0, 1, 1, 1},
    {"coarse", 8, 1, 8, 1, 3.0, 0, 1, 0, 1, 1, 1},
    {"tap", 16, 5, 80, 1, 6.32, 0, 0, 1, 0, 0, 0},
    {"track", 16, 1, 16, 1, 4.0, 276, 99, 0, 0, 0, 0},
};

TEST(SolverFigures, SmallLevelsGiveTheirKnownFigures) {
    test::TempProject project;
    fs::copy(fs::path(GLINT_ASSETS_DIR) / "templates", fs::path(project.root()) / "templates",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    json manifest;
    std::vector<LoadError> errors;
    ASSERT_TRUE(ReadJsonFile((fs::path(GLINT_ASSETS_DIR) / "project.json").string(), manifest, errors));
    project.Write("scenes/start.json", R"({"objects": []})");
    manifest["scenes"] = json::array({{{"name", "Start"}, {"path", "scenes/start.json"}}});
    std::vector<int> scenes;
    for (const Known& k : kKnown) {
        std::ifstream in(fs::path(GLINT_SOURCE_DIR) / "tests/e2e/solver_fixtures" / (std::string(k.fixture) + ".json"));
        ASSERT_TRUE(in) << k.fixture;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string path = "scenes/" + std::string(k.fixture) + ".json";
        project.Write(path, text);
        scenes.push_back(static_cast<int>(manifest["scenes"].size()));
        manifest["scenes"].push_back({{"name", k.fixture}, {"path", path}});
    }
    project.Write("project.json", manifest.dump());

    SolveOptions o;
    o.assets = project.root();
    o.quiet = true;
    o.workers = 2;
    o.levelsAtOnce = 1;  // one process: nothing may leak from one level into the next
    auto figures = SolveLevels(o, scenes);
    ASSERT_EQ(figures.size(), std::size(kKnown));
    for (size_t i = 0; i < figures.size(); ++i) {
        const Known& k = kKnown[i];
        const LevelFigures& f = figures[i];
        SCOPED_TRACE(k.fixture);
        ASSERT_TRUE(f.error.empty()) << f.error;
        EXPECT_EQ(f.directions, k.directions);
        EXPECT_EQ(f.states, k.states);
        EXPECT_EQ(f.choices, k.choices);
        EXPECT_EQ(f.winningChoices, k.winningChoices);
        EXPECT_NEAR(f.decisionBits, k.decisionBits, 0.01);
        EXPECT_EQ(f.cycleFrames, k.cycleFrames);
        EXPECT_EQ(f.defaultShotWinFrames, k.defaultShotWinFrames);
        EXPECT_EQ(f.defaultShotWins, k.defaultShotWinFrames > 0);
        EXPECT_EQ(f.minMovesToWin, k.minMovesToWin);
        EXPECT_EQ(f.bonusItems, k.bonusItems);
        EXPECT_EQ(f.bonusMax, k.bonusMax);
        EXPECT_EQ(f.bonusOnSimplestWin, k.bonusMax);
        EXPECT_EQ(f.freeItems, k.freeItems);
        // The report carries the same figures.
        LevelFigures back = LevelFigures::FromJson(f.ToJson());
        EXPECT_EQ(back.choices, f.choices);
        EXPECT_EQ(back.winningChoices, f.winningChoices);
        EXPECT_NEAR(back.decisionBits, f.decisionBits, 0.01);
        EXPECT_EQ(back.freeItems, f.freeItems);
    }
}

}  // namespace
