// A whole first play-through of level 1 on a fresh store: two shots lost (each followed by the
// reload), then the goal. Every shot and the end are reported with a rising attempt counter;
// replaying the completed level reports nothing.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "analytics_fixture.h"

using namespace glint;
using namespace glint::test;

namespace {

// The launcher at (0, -5); the goal 4 units away at 45 degrees (up and to the left); a shot to
// the right leaves the view and the game area reloads the level.
const std::string kLevelOne = Launcher() + R"(,
  {"id": "area", "name": "GameArea",
   "components": [{"type": "SpriteRenderer", "sprite": "circle", "color": [0, 0, 0, 0]}, {"type": "AudioSource"},
                  {"type": "LoadLevelOffset", "offset": 0}, {"type": "GameAreaBehavior", "durationFadeIn": 0.1}]},
  {"id": "p0", "name": "Page0"}, {"id": "p1", "name": "Page1", "active": false},
  {"id": "menu", "name": "Menu", "components": [{"type": "MenuBehavior", "items": ["p0", "p1"]}]},
  {"id": "goal", "name": "Goal", "position": [-2.8284271, -2.1715729],
   "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1, 1]},
                  {"type": "EndBehavior", "showSummaryDelay": 0.5}]},
  {"id": "reporter", "name": "Reporter", "components": [{"type": "LevelEndAnalytics"}]})";

constexpr Vec2 kLostShot{3, -5};  // straight to the right: aim -90, reported as 270
constexpr Vec2 kGoalShot{-2.8284271f, -2.1715729f};

class FirstPlayThroughTest : public AnalyticsTest {
protected:
    // Press and release at `finger` (world units) over the next frames.
    void Shoot(Vec2 finger) {
        int f = script->frame();
        script->Down(f + 1, 0, finger, PointSpace::World);
        script->Up(f + 3, 0, finger, PointSpace::World);
    }
    // Steps until `done` holds, at most `limit` frames; false if it never did.
    bool RunUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // A lost shot: fired, left the view, the level loaded again and started.
    void LoseAShot() {
        int loads = rt.scenes().loadCount();
        Shoot(kLostShot);
        ASSERT_TRUE(RunUntil([&] { return rt.scenes().loadCount() > loads; })) << "the level was not reloaded\n" << Errors();
        ASSERT_EQ(rt.scenes().activeIndex(), 1);
        Step(2);
    }
    void ReachTheGoal() {
        Shoot(kGoalShot);
        ASSERT_TRUE(RunUntil([&] {
            auto* goal = Object("Goal") ? Object("Goal")->GetComponent<EndBehavior>() : nullptr;
            return goal && goal->wasTriggered();
        })) << "the goal was not reached\n" << Errors();
        Step(60);  // past the summary
    }
    std::vector<std::string> All(const std::string& event, const std::string& key) const {
        std::vector<std::string> out;
        for (auto& e : Events(event)) out.push_back(Text(e, key));
        return out;
    }
};

TEST_F(FirstPlayThroughTest, EveryShotAndTheEndAreReportedOnlyTheFirstTime) {
    Open(LevelScenes(1, kLevelOne), 1);
    Step(2);

    LoseAShot();
    LoseAShot();
    ReachTheGoal();

    EXPECT_EQ(All("LaunchDetails", "Attempt_string"), (std::vector<std::string>{"attempt_1", "attempt_2", "attempt_3"}));
    EXPECT_EQ(All("LaunchDetails", "Level_string"), (std::vector<std::string>{"lvl_1", "lvl_1", "lvl_1"}));
    EXPECT_EQ(All("LaunchDetails", "Angle_string"),
              (std::vector<std::string>{"degrees_270", "degrees_270", "degrees_45"}));
    ASSERT_EQ(Events("EndDetails").size(), 1u);
    EXPECT_EQ(Text(Events("EndDetails")[0], "Level_string"), "lvl_1");
    EXPECT_EQ(Text(Events("EndDetails")[0], "Attempt_string"), "attempt_3");
    EXPECT_EQ(Text(Events("EndDetails")[0], "Bonus_string"), "collected_0");
    EXPECT_EQ(prefs.GetInt("LEVEL_001_ATTEMPT", -1), 3);
    EXPECT_EQ(prefs.GetInt("HIGHEST_LEVEL_COMPLETED", -1), 1);

    // Playing the completed level again: a lost shot and a win, neither reported nor counted.
    const size_t sent = sink.events.size();
    rt.scenes().Load(1);
    Step(2);
    LoseAShot();
    ReachTheGoal();
    EXPECT_EQ(sink.events.size(), sent);
    EXPECT_EQ(prefs.GetInt("LEVEL_001_ATTEMPT", -1), 3);
    EXPECT_EQ(Errors(), "");
}

}  // namespace

// A stored attempt counter at the top of the int range stays there: never stored or reported as
// a negative count.
TEST_F(FirstPlayThroughTest, AnAttemptCounterAtTheTopOfTheIntRangeSaturates) {
    prefs.SetInt("LEVEL_001_ATTEMPT", INT_MAX);
    Open(LevelScenes(1, kLevelOne), 1);
    Step(2);
    LoseAShot();
    EXPECT_EQ(All("LaunchDetails", "Attempt_string"), (std::vector<std::string>{"attempt_2147483647"}));
    EXPECT_EQ(prefs.GetInt("LEVEL_001_ATTEMPT", -1), INT_MAX);
}
