// The goal: the projectile fired into it stops and circles it, the progress keys are written,
// the level-complete event is raised at once and the summary page follows after the delay.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "behaviours/orbit_target.h"
#include "level/end_behavior.h"
#include "level/load_level.h"
#include "level/menu_behavior.h"
#include "level/progress_keys.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play_fixture.h"

using namespace glint;
using glint::test::PlayTest;

namespace {

// A component of the level's own scene that subscribes at its first frame, as the level-end
// analytics do; it records what the store holds when the event reaches it.
class CompletionProbe : public Component {
public:
    static inline std::vector<std::map<std::string, int>> heard;
    static inline std::vector<float> heardAt;
    void OnFirstFrame() override {
        EndBehavior::levelCompleteListeners.Subscribe(this, [] {
            heard.push_back(Preferences::Store().All());
            heardAt.push_back(Time::time);
        });
    }
};

// The goal at (0, 5); the projectile "ball" below it; three bonus items; the menu with the play
// page and the summary page; a probe subscribing to the level-complete event.
struct GoalSceneOptions {
    std::string goalExtra;     // more settings of the EndBehavior
    bool menu = true;
    bool secondBall = false;   // "ball2" at (2, 5)
    bool probeFirst = false;   // the probe before the goal in scene order

    static GoalSceneOptions Goal(std::string extra) { GoalSceneOptions o; o.goalExtra = std::move(extra); return o; }
    static GoalSceneOptions NoMenu() { GoalSceneOptions o; o.menu = false; return o; }
    static GoalSceneOptions TwoBalls() { GoalSceneOptions o; o.secondBall = true; return o; }
    static GoalSceneOptions ProbeFirst() { GoalSceneOptions o; o.probeFirst = true; return o; }
};

std::string GoalScene(const GoalSceneOptions& o = {}) {
    const std::string probe = R"({"id": "probe", "components": [{"type": "CompletionProbe"}]},)";
    std::string s = R"({"objects": [)";
    if (o.menu)
        s += R"({"id": "menu", "components": [{"type": "MenuBehavior", "items": ["play", "summary"]}]},
                {"id": "play"}, {"id": "summary"},)";
    if (o.probeFirst) s += probe;
    s += R"({"id": "goal", "position": [0, 5], "components": [
          {"type": "CircleCollider2D", "radius": 1, "isTrigger": true},
          {"type": "EndBehavior")" + o.goalExtra + R"(}]},
        {"id": "ball", "position": [0, 0], "components": [
          {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.25}]},)";
    if (!o.probeFirst) s += probe;
    if (o.secondBall)
        s += R"({"id": "ball2", "position": [2, 5], "components": [
          {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.25}]},)";
    s += R"({"id": "bonus1", "components": [{"type": "CollectibleBehavior"}]},
        {"id": "bonus2", "components": [{"type": "CollectibleBehavior"}]},
        {"id": "bonus3", "components": [{"type": "CollectibleBehavior"}]}]})";
    return s;
}

const std::string kEmptyScene = R"({"objects": []})";

// Buttons 1..3 of a level select page, each with its number text, its "Lock" and one bonus icon.
std::string LevelSelectScene() {
    std::string objects;
    for (int n = 1; n <= 3; ++n) {
        std::string id = std::to_string(n);
        if (n > 1) objects += ",";
        objects += R"({"id": ")" + id + R"(", "components": [
              {"type": "LoadLevel"}, {"type": "LevelSelectButtonBehavior"}, {"type": "Button"}],
            "children": [
              {"id": ")" + id + R"(/text", "name": "Number", "components": [{"type": "Text", "text": "?"}]},
              {"id": ")" + id + R"(/lock", "name": "Lock", "components": [{"type": "Image", "sprite": "lock"}]},
              {"id": ")" + id + R"(/bonus", "name": "Bonus", "components": [
                {"type": "Image", "sprite": "star"},
                {"type": "LevelSelectCollectibleBehavior", "count": 1, "incompletedSprite": "ring"}]}]})";
    }
    return R"({"objects": [)" + objects + "]}";
}

float AngleAround(Vec3 centre, Vec3 p) { return std::atan2(p.y - centre.y, p.x - centre.x) * 180 / 3.14159265f; }

float AngleDelta(float from, float to) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return d;
}

class GoalTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        auto& r = ComponentRegistry::Global();
        if (!r.Has<CompletionProbe>()) r.Add<CompletionProbe>("CompletionProbe");
        CompletionProbe::heard.clear();
        CompletionProbe::heardAt.clear();
    }

    // Scenes 0..`sceneCount - 1`; the goal scene is `level`.
    void OpenGoal(int level, const std::string& goalScene, int sceneCount = 4) {
        std::vector<std::string> scenes(static_cast<size_t>(sceneCount), kEmptyScene);
        scenes[0] = LevelSelectScene();
        scenes[static_cast<size_t>(level)] = goalScene;
        Play(scenes, level);
        Step();
        goal = Get<EndBehavior>("goal");
        ball = Get<Rigidbody2D>("ball");
        ASSERT_NE(goal, nullptr);
        ASSERT_NE(ball, nullptr);
    }

    void Take(int bonuses) {
        for (int i = 1; i <= bonuses; ++i) Object("bonus" + std::to_string(i))->SetActive(false);
    }

    // Fires the ball straight up into the goal; true once the goal was reached.
    bool FireIntoGoal(int maxFrames = 120) {
        ball->setVelocity({0, 10});
        for (int i = 0; i < maxFrames && !goal->wasTriggered(); ++i) Step();
        return goal->wasTriggered();
    }

    int Pref(const std::string& key) const { return prefs.GetInt(key, -1); }

    EndBehavior* goal = nullptr;
    Rigidbody2D* ball = nullptr;
};

TEST_F(GoalTest, ProjectileFiredIntoTheGoalCompletesTheLevelAndOpensTheNext) {
    OpenGoal(1, GoalScene(GoalSceneOptions::Goal(R"(, "showSummaryDelay": 1.5)")));
    auto* menu = Get<MenuBehavior>("menu");
    ASSERT_EQ(menu->selected(), 0);
    Take(2);

    ASSERT_TRUE(FireIntoGoal());
    const float reachedAt = Time::time;

    // Stopped and circling the goal.
    EXPECT_EQ(ball->velocity().x, 0.0f);
    EXPECT_EQ(ball->velocity().y, 0.0f);
    auto* orbit = ball->GetComponent<OrbitTarget>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(orbit->target.get(), goal->transform());
    EXPECT_EQ(orbit->speed, 100.0f);

    // The keys, then the event, in the frame of the contact.
    const std::map<std::string, int> expected{{"LEVEL_001_COMPLETE", 1},
                                              {"LEVEL_001_BONUS_2", 1},
                                              {"HIGHEST_LEVEL_COMPLETED", 1}};
    EXPECT_EQ(prefs.All(), expected);
    EXPECT_EQ(CompletionProbe::heard.size(), 1u);
    if (!CompletionProbe::heard.empty()) {
        EXPECT_EQ(CompletionProbe::heard[0], expected);
        EXPECT_EQ(CompletionProbe::heardAt[0], reachedAt);
    }

    // 100 degrees per second of game time around the goal, at a constant distance.
    Vec3 centre = goal->transform()->position();
    Vec3 p0 = ball->transform()->position();
    Step(54);  // 0.9 s
    Vec3 p1 = ball->transform()->position();
    EXPECT_NEAR(AngleDelta(AngleAround(centre, p0), AngleAround(centre, p1)), 90.0f, 1.0f);
    EXPECT_NEAR((p1 - centre).magnitude(), (p0 - centre).magnitude(), 0.01f);

    // The summary page only once the delay has passed.
    while (Time::time < reachedAt + 1.5f - 0.001f) {
        EXPECT_EQ(menu->selected(), 0) << "summary shown early at " << Time::time - reachedAt << " s";
        Step();
    }
    Step();
    EXPECT_EQ(menu->selected(), 1);
    EXPECT_TRUE(Object("summary")->activeSelf());
    EXPECT_FALSE(Object("play")->activeSelf());
    EXPECT_EQ(CompletionProbe::heard.size(), 1u);

    // The level select now shows level 2 open and level 3 locked.
    rt.scenes().Load(0);
    Step();
    auto* load2 = Get<LoadLevel>("2");
    ASSERT_NE(load2, nullptr);
    EXPECT_EQ(load2->level, 2);
    EXPECT_EQ(Object("2")->transform()->Find("Number")->gameObject()->GetComponent<Text>()->text, "2");
    EXPECT_FALSE(Object("2")->transform()->Find("Lock")->gameObject()->GetComponent<Image>()->enabled());
    EXPECT_TRUE(Get<Button>("2")->interactable);
    EXPECT_FALSE(Get<Button>("3")->interactable);
    EXPECT_TRUE(Object("3")->transform()->Find("Lock")->gameObject()->GetComponent<Image>()->enabled());
    EXPECT_FALSE(Object("3")->transform()->Find("Number")->gameObject()->GetComponent<Text>()->enabled());
}

struct KeysCase {
    const char* label;
    int level;
    int taken;
    int highestBefore;  // -1: nothing stored
    std::map<std::string, int> after;
};

class GoalKeysTest : public GoalTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(GoalKeysTest, CompletionWritesItsKeysAndOnlyRaisesTheHighestLevel) {
    const KeysCase& c = GetParam();
    if (c.highestBefore >= 0) prefs.SetInt(ProgressKeys::kHighestLevelCompleted, c.highestBefore);
    OpenGoal(c.level, GoalScene(), 10);
    Take(c.taken);
    ASSERT_TRUE(FireIntoGoal());
    EXPECT_EQ(prefs.All(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Goal, GoalKeysTest,
    ::testing::Values(
        KeysCase{"BelowTheHighestLeavesIt", 7, 2, 9,
                 {{"LEVEL_007_COMPLETE", 1}, {"LEVEL_007_BONUS_2", 1}, {"HIGHEST_LEVEL_COMPLETED", 9}}},
        KeysCase{"NoBonusOnAFreshInstall", 3, 0, -1,
                 {{"LEVEL_003_COMPLETE", 1}, {"LEVEL_003_BONUS_0", 1}, {"HIGHEST_LEVEL_COMPLETED", 3}}},
        KeysCase{"OutOfOrderRaisesTheHighest", 5, 3, 2,
                 {{"LEVEL_005_COMPLETE", 1}, {"LEVEL_005_BONUS_3", 1}, {"HIGHEST_LEVEL_COMPLETED", 5}}},
        KeysCase{"EqualToTheHighest", 4, 1, 4,
                 {{"LEVEL_004_COMPLETE", 1}, {"LEVEL_004_BONUS_1", 1}, {"HIGHEST_LEVEL_COMPLETED", 4}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GoalTest, CompletingAgainWithOtherBonusesAddsAKeyAndKeepsTheFirst) {
    OpenGoal(2, GoalScene());
    Take(1);
    ASSERT_TRUE(FireIntoGoal());
    rt.scenes().Load(2);  // played again
    Step();
    goal = Get<EndBehavior>("goal");
    ball = Get<Rigidbody2D>("ball");
    Take(3);
    ASSERT_TRUE(FireIntoGoal());
    EXPECT_EQ(Pref("LEVEL_002_BONUS_1"), 1);
    EXPECT_EQ(Pref("LEVEL_002_BONUS_3"), 1);
    EXPECT_EQ(Pref("LEVEL_002_BONUS_2"), -1);
    EXPECT_EQ(CompletionProbe::heard.size(), 2u);
}

TEST_F(GoalTest, WithoutAMenuTheGoalIgnoresTheProjectile) {
    OpenGoal(1, GoalScene(GoalSceneOptions::NoMenu()));
    ball->setVelocity({0, 10});
    Step(60);  // well through the goal
    EXPECT_FALSE(goal->wasTriggered());
    EXPECT_EQ(ball->GetComponent<OrbitTarget>(), nullptr);
    EXPECT_GT(ball->transform()->position().y, 6.0f);
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_TRUE(CompletionProbe::heard.empty());
}

TEST_F(GoalTest, OnlyTheFirstOfTwoCollidersEnteringTogetherIsStopped) {
    OpenGoal(1, GoalScene(GoalSceneOptions::TwoBalls()));
    auto* ball2 = Get<Rigidbody2D>("ball2");
    // Mirror images: ball from below, ball2 from the right, reaching the goal in the same step.
    ball->transform()->setPosition({0, 2, 0});
    ball2->transform()->setPosition({3, 5, 0});
    ball->setVelocity({0, 10});
    ball2->setVelocity({-10, 0});
    for (int i = 0; i < 60 && !goal->wasTriggered(); ++i) Step();
    ASSERT_TRUE(goal->wasTriggered());
    int orbiting = (ball->GetComponent<OrbitTarget>() != nullptr) + (ball2->GetComponent<OrbitTarget>() != nullptr);
    EXPECT_EQ(orbiting, 1);
    Rigidbody2D* free = ball->GetComponent<OrbitTarget>() ? ball2 : ball;
    EXPECT_GT(std::abs(free->velocity().x) + std::abs(free->velocity().y), 9.0f);
    EXPECT_EQ(CompletionProbe::heard.size(), 1u);
}

// The goal's first frame empties the list; it is declared to run before the first frames of the
// scene's other components, so a subscriber placed anywhere in the scene is kept.
TEST_F(GoalTest, SubscriberBeforeTheGoalInSceneOrderSurvivesTheEmptying) {
    OpenGoal(1, GoalScene(GoalSceneOptions::ProbeFirst()));
    ASSERT_TRUE(FireIntoGoal());
    EXPECT_EQ(CompletionProbe::heard.size(), 1u) << "the goal's first frame ran after the subscriber's";
}

TEST_F(GoalTest, SubscriptionsLeftFromAnEarlierSceneAreDropped) {
    int stale = 0;
    EndBehavior::levelCompleteListeners.Subscribe([&stale] { ++stale; });
    OpenGoal(1, GoalScene());
    ASSERT_TRUE(FireIntoGoal());
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(CompletionProbe::heard.size(), 1u);
}

TEST_F(GoalTest, GoalWithoutACollider2DIsReported) {
    OpenGoal(1, R"({"objects": [{"id": "goal", "components": [{"type": "EndBehavior"}]},
                                {"id": "ball", "components": [{"type": "Rigidbody2D"}]}]})");
    EXPECT_TRUE(Logged(LogLevel::Error, "no Collider2D"));
}

}  // namespace
