// Solve in the editor, end to end: the solver runs as the glint program over the edited level,
// and what it reports comes back as problems (each a click from its object) and as the winning
// shots' paths and set-up moves in the scene view, stale after an edit.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/editor.h"
#include "editor/editor_view.h"
#include "editor_fixture.h"
#include "platform/scene/transform.h"

using namespace glint;
using namespace glint::test;

namespace {

// A goal straight above the launcher (the default shot wins), one star on that way and one
// shut in a box of walls that no shot gets into.
const char* kRulesLevel = R"({
 "name": "Level 1",
 "objects": [
  {"id": "camera", "template": "camera"},
  {"id": "game_area", "template": "game_area"},
  {"id": "rig", "template": "launcher", "position": [0, -6]},
  {"id": "goal", "template": "goal", "position": [0, 4]},
  {"id": "menu", "template": "menu"},
  {"id": "light_top", "template": "light", "position": [0, 6]},
  {"id": "on_the_way", "template": "bonus", "position": [0, 0]},
  {"id": "boxed", "template": "bonus", "position": [3, -3]},
  {"id": "box_top", "template": "wall", "position": [3, -2], "overrides": {"wall": {"BoxCollider2D": {"size": [2.4, 0.4]}, "SpriteRenderer": {"size": [2.4, 0.4]}}}},
  {"id": "box_bottom", "template": "wall", "position": [3, -4], "overrides": {"wall": {"BoxCollider2D": {"size": [2.4, 0.4]}, "SpriteRenderer": {"size": [2.4, 0.4]}}}},
  {"id": "box_left", "template": "wall", "position": [2, -3], "overrides": {"wall": {"BoxCollider2D": {"size": [0.4, 2.4]}, "SpriteRenderer": {"size": [0.4, 2.4]}}}},
  {"id": "box_right", "template": "wall", "position": [4, -3], "overrides": {"wall": {"BoxCollider2D": {"size": [0.4, 2.4]}, "SpriteRenderer": {"size": [0.4, 2.4]}}}}
 ]
})";

class SolveTest : public EditorFixture {
protected:
    EditOptions Options(int scene = 1) const {
        EditOptions o = EditorOptions("", scene);
        o.program = GLINT_PROGRAM;
        return o;
    }
    // Runs Solve and waits for its report.
    void Solve(EditorApp& app) {
        app.Solve();
        ASSERT_TRUE(app.view().solving) << app.view().status;
        auto start = std::chrono::steady_clock::now();
        while (!app.PollSolve()) {
            ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(180)) << "the solver never finished";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_FALSE(app.view().solving);
    }
    const editor::EditorScene::Problem* Find(EditorApp& app, const std::string& words) {
        for (const auto& p : app.view().problems())
            if (p.message.find(words) != std::string::npos) return &p;
        return nullptr;
    }
};

}  // namespace

TEST_F(SolveTest, TheDesignRulesALevelBreaksAreProblemsEachAClickFromItsObject) {
    project.Write("scenes/001.json", kRulesLevel);
    EditorApp app(Options(), nullptr);
    ASSERT_TRUE(app.ok()) << app.error();
    auto& s = app.scene();
    EXPECT_EQ(Find(app, "default shot"), nullptr) << "found by the solver, not on every frame";
    Solve(app);

    const auto* straight = Find(app, "default shot wins");
    ASSERT_NE(straight, nullptr) << app.view().status;
    EXPECT_EQ(straight->node, s.FindNode("rig")) << "a click away from the launcher";
    const auto* boxed = Find(app, "unreachable bonus");
    ASSERT_NE(boxed, nullptr) << app.view().status;
    EXPECT_EQ(boxed->node, s.FindNode("boxed")) << boxed->message;
    int unreachable = 0;
    for (const auto& p : app.view().problems()) unreachable += p.message.find("unreachable") != std::string::npos;
    EXPECT_EQ(unreachable, 1) << "the star on the way is collected";

    // The winning shots' flights start at the launcher; the straight one needs no set-up.
    const auto& paths = app.view().solvePaths;
    ASSERT_FALSE(paths.empty());
    Vec2 launcher = s.object(s.FindNode("rig"))->transform()->position().xy();
    bool straightUp = false;
    for (const auto& p : paths) {
        ASSERT_FALSE(p.legs.empty());
        EXPECT_LT((p.legs.front().first - launcher).magnitude(), 0.3f);
        EXPECT_EQ(p.moves, 0);
        EXPECT_TRUE(p.setup.empty());
        straightUp = straightUp || std::abs(p.deg - 90) < 0.1f;
    }
    EXPECT_TRUE(straightUp);
    EXPECT_FALSE(app.view().SolveStale());

    // After an edit what the solver found is from before: grey, and said so in the list.
    std::string error;
    ASSERT_TRUE(s.MoveTo(s.FindNode("goal"), {2, 4}, error)) << error;
    EXPECT_TRUE(app.view().SolveStale());
    ASSERT_NE(Find(app, "before the last edits"), nullptr);
    ASSERT_TRUE(s.Undo());
    EXPECT_FALSE(app.view().SolveStale());
    EXPECT_EQ(Find(app, "before the last edits"), nullptr);
}

TEST_F(SolveTest, EachWinningShotShowsTheSetUpMovesItNeeds) {
    // Level 5: the mirror must be moved to its one right spot before the shot.
    EditorApp app(Options(5), nullptr);
    ASSERT_TRUE(app.ok()) << app.error();
    Solve(app);
    const auto& paths = app.view().solvePaths;
    ASSERT_FALSE(paths.empty()) << app.view().status;
    for (const auto& p : paths) {
        EXPECT_EQ(p.moves, 1);
        ASSERT_EQ(p.setup.size(), 1u) << "one set-up move per win";
        EXPECT_FALSE(p.setup.front().points.empty());
        EXPECT_GE(p.legs.size(), 2u) << "the shot banks off the moved mirror";
    }
    EXPECT_EQ(Find(app, "default shot wins"), nullptr);
    // Drawn in the scene view: the set-up's marks in their own colour.
    app.session().platform().render->drawFrames = true;
    app.Frame(1.0f / 60, 720, 1280);
    EXPECT_NE(app.view().status.find("winning shot"), std::string::npos) << app.view().status;
}
