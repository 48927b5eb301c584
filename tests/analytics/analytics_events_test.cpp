// The usage events: application launch, shots and level ends of a first play-through, and the
// one-parameter events sent from controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "analytics/launcher_analytics.h"
#include "analytics/log_analytic_event.h"
#include "analytics_fixture.h"
#include "core/snap_transform2d.h"
#include "platform/scene/registry.h"
#include "platform/ui/toggle.h"

using namespace glint;
using namespace glint::test;

namespace {

// ---- AppLaunch -------------------------------------------------------------------------------

struct AppLaunchCase {
    const char* name;
    const char* loader;  // extra settings of LoadLastLevelPlayed
    const char* key;     // key written before the start, or nullptr
    int stored;
    const char* expected;  // LastLevel_string, or nullptr for no event
};

class AppLaunchTest : public AnalyticsTest, public ::testing::WithParamInterface<AppLaunchCase> {};

// Scene 0 holds the loader and the reporter on one object. Six scenes give each stored number in
// the cases, 0 to 5, a valid index.
TEST_P(AppLaunchTest, ReportsTheLastLevelUnlessItIsTheDefault) {
    const AppLaunchCase& c = GetParam();
    // A null key leaves the preference absent, which is not the same as storing 0: FirstStart
    // expects no event, a stored 0 expects lvl_0.
    if (c.key) prefs.SetInt(c.key, c.stored);
    std::vector<std::string> scenes(6, R"({"objects": []})");
    // The loader text lands between the type name and the closing brace, so a non-empty one has to
    // begin with a comma.
    scenes[0] = std::string(R"({"objects": [{"id": "start", "components": [
        {"type": "LoadLastLevelPlayed")") + c.loader + R"(}, {"type": "AppLaunchAnalytics"}]}]})";
    Open(scenes, 0);
    Step();

    auto events = Events("AppLaunch");
    if (!c.expected) {
        EXPECT_TRUE(events.empty());
        return;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Keys(events[0]), std::vector<std::string>{"LastLevel_string"});
    EXPECT_EQ(Text(events[0], "LastLevel_string"), c.expected);
}

// The event is left out when the level read equals the loader's default. Without settings a stored
// 1 is silent and 4 gives lvl_4; with defaultLevel 3 a stored 3 is silent and 1 gives lvl_1. In
// the last case LAST is absent, so the 5 under the usual key must not leak into a report.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppLaunchTest,
    ::testing::Values(AppLaunchCase{"FirstStart", "", nullptr, 0, nullptr},
                      AppLaunchCase{"BackOnLevelOne", "", "LAST_LEVEL_PLAYED", 1, nullptr},
                      AppLaunchCase{"BackOnLevelFour", "", "LAST_LEVEL_PLAYED", 4, "lvl_4"},
                      AppLaunchCase{"BackOnTheStartScene", "", "LAST_LEVEL_PLAYED", 0, "lvl_0"},
                      // The loader's own key and default are the ones read.
                      AppLaunchCase{"OwnKeyAtItsDefault", R"(, "settingsKey": "LAST", "defaultLevel": 3)", "LAST", 3,
                                    nullptr},
                      AppLaunchCase{"OwnKeyElsewhere", R"(, "settingsKey": "LAST", "defaultLevel": 3)", "LAST", 1,
                                    "lvl_1"},
                      AppLaunchCase{"OtherKeyIgnored", R"(, "settingsKey": "LAST")", "LAST_LEVEL_PLAYED", 5,
                                    nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing loader is an error but does not stop the report: the usual key is still read, and its
// 2 differs from the default level, so the event is due.
TEST_F(AnalyticsTest, AppLaunchWithoutItsLoaderSaysSoAndUsesTheDefaults) {
    prefs.SetInt("LAST_LEVEL_PLAYED", 2);
    Open({R"({"objects": [{"id": "start", "components": [{"type": "AppLaunchAnalytics"}]}]})"}, 0);
    Step();
    EXPECT_NE(Errors().find("no LoadLastLevelPlayed"), std::string::npos);
    ASSERT_EQ(Events("AppLaunch").size(), 1u);
    EXPECT_EQ(Text(Events("AppLaunch")[0], "LastLevel_string"), "lvl_2");
}

// ---- LaunchDetails ---------------------------------------------------------------------------

struct LaunchCase {
    const char* name;
    int highest;   // HIGHEST_LEVEL_COMPLETED before the start; -1 for absent
    int level;
    int attempts;  // the level's attempt counter before the start; -1 for absent
    const char* expectedAttempt;  // nullptr: not reported
    int counterAfter;             // -1: still absent
};

class LaunchReportTest : public AnalyticsTest, public ::testing::WithParamInterface<LaunchCase> {};

// A level is reported when it lies above the highest completed one. The shot raises the counter
// first and reports the raised value, so a stored 4 becomes attempt_5 and leaves 5 behind.
TEST_P(LaunchReportTest, OnlyAFirstPlayThroughIsReportedAndCounted) {
    const LaunchCase& c = GetParam();
    // Pads the level to three digits: 5 gives LEVEL_005_ATTEMPT and 12 gives LEVEL_012_ATTEMPT.
    // This holds for levels up to 99.
    const std::string key = "LEVEL_" + std::string(c.level < 10 ? "00" : "0") + std::to_string(c.level) + "_ATTEMPT";
    if (c.highest >= 0) prefs.SetInt("HIGHEST_LEVEL_COMPLETED", c.highest);
    if (c.attempts >= 0) prefs.SetInt(key, c.attempts);
    Open(LevelScenes(c.level, Launcher()), c.level);
    Step();
    // Raising the list directly stands for a shot, so no input or physics is involved. The frame
    // before it is needed for the reporter to have subscribed.
    LauncherBehavior::launchedListeners.Raise();

    auto events = Events("LaunchDetails");
    if (c.expectedAttempt) {
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(Text(events[0], "Level_string"), "lvl_" + std::to_string(c.level));
        EXPECT_EQ(Text(events[0], "Attempt_string"), c.expectedAttempt);
    } else {
        EXPECT_TRUE(events.empty());
    }
    // Asks for the key itself, because a shot that is not reported must not create the counter,
    // not even as 0.
    if (c.counterAfter < 0)
        EXPECT_FALSE(prefs.HasKey(key));
    else
        EXPECT_EQ(prefs.GetInt(key, -1), c.counterAfter);
    EXPECT_EQ(Errors(), "");
}

// An absent highest level still lets level 1 through, with attempt_1. Level 5 with highest 5 is a
// replay: no event, and its counter stays at 3. The start scene, level 0, is neither reported nor
// counted.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchReportTest,
                         ::testing::Values(LaunchCase{"FreshLevelOne", -1, 1, -1, "attempt_1", 1},
                                           LaunchCase{"FifthTryAboveHighest", 2, 5, 4, "attempt_5", 5},
                                           LaunchCase{"LevelTwelve", 11, 12, 11, "attempt_12", 12},
                                           LaunchCase{"AlreadyCompleted", 5, 5, 3, nullptr, 3},
                                           LaunchCase{"BelowHighest", 6, 3, -1, nullptr, -1},
                                           LaunchCase{"StartScene", -1, 0, -1, nullptr, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsTest, LaunchDetailsCarryItsParametersInOrderWithTheTimeSinceTheLevelStarted) {
    Step(12);  // the clock runs before the level: TimeToAct counts from the level's first frame
    Open(LevelScenes(3, Launcher()), 3);
    Step(31);  // the analytics' first frame, then 30 frames
    LauncherBehavior::launchedListeners.Raise();

    auto events = Events("LaunchDetails");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Keys(events[0]), (std::vector<std::string>{"Level_string", "Angle_string", "Attempt_string", "TimeToAct"}));
    EXPECT_EQ(Text(events[0], "Level_string"), "lvl_3");
    EXPECT_EQ(Text(events[0], "Angle_string"), "degrees_0");
    const AnalyticsValue& t = events[0].params[3].second;
    // Has to be fatal: std::get below throws when the variant holds another type, such as an
    // integer.
    ASSERT_TRUE(std::holds_alternative<double>(t)) << "TimeToAct must be a floating-point number";
    // The first of the 31 frames starts the clock and 30 remain, so 0.5 seconds. Counting the 12
    // frames before the level as well would give at least 0.7, far outside the tolerance.
    EXPECT_NEAR(std::get<double>(t), 30 / 60.0, 1e-4);
}

// Two roundings follow each other: the rotation goes to the nearest step, then the result to whole
// degrees, with halves going to the even number.
TEST_F(AnalyticsTest, TheReportedAngleIsTheSnappedRotationInWholeDegreesHalvesToEven) {
    Open(LevelScenes(1, Launcher()), 1);
    Step();
    GameObject* launcher = Object("Launcher");
    auto* snap = launcher->GetComponent<SnapTransform2D>();
    struct Case {
        float step, z;
        const char* expected;
    };
    // With step 22.5, a z of 60 is 2.67 steps, so 3 steps or 67.5, reported as 68; 22.5 itself
    // goes down to the even 22. A z of 359 snaps to 16 steps and is reported as 360, not wrapped
    // to 0. With step 90, 200 is 2.22 steps and gives 180.
    const Case cases[] = {
        {22.5f, 67.5f, "degrees_68"},   {22.5f, 22.5f, "degrees_22"},   {22.5f, 157.5f, "degrees_158"},
        {22.5f, 202.5f, "degrees_202"}, {22.5f, 270, "degrees_270"},    {22.5f, 292.5f, "degrees_292"},
        {22.5f, 337.5f, "degrees_338"}, {22.5f, 359, "degrees_360"},    {22.5f, 60, "degrees_68"},
        {45, 30, "degrees_45"},         {45, 10, "degrees_0"},          {90, 200, "degrees_180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", z " << c.z);
        snap->angleSnap = c.step;
        launcher->transform()->setEulerAngles({0, 0, c.z});
        // Emptied for each case, so that the count of one below speaks of this shot alone.
        sink.events.clear();
        LauncherBehavior::launchedListeners.Raise();
        ASSERT_EQ(Events("LaunchDetails").size(), 1u);
        EXPECT_EQ(Text(Events("LaunchDetails")[0], "Angle_string"), c.expected);
    }
}

// Calls the rounding directly, without a scene, to reach negative angles and exact halves of a
// step.
TEST(LauncherAnalyticsAngle, ExactHalvesOfAStepGoToTheEvenStep) {
    struct Case {
        float z, step;
        int expected;
    };
    // 25 by 10 is 2.5 steps and goes to 2, giving 20; 35 is 3.5 steps and goes to 4, giving 40;
    // -25 mirrors the first. 112.5 is exactly 5 steps of 22.5, so only the whole-degree rounding
    // acts and gives 112. A step of 0 means no snapping: 10.5 goes to 10 and 11.5 to 12. In single
    // precision 0.49999997 plus 0.5 is 1, which is why the last two rows expect 1.
    const Case cases[] = {{25, 10, 20}, {35, 10, 40}, {-25, 10, -20}, {67.5f, 22.5f, 68}, {112.5f, 22.5f, 112},
                          {10.4f, 0, 10}, {10.5f, 0, 10}, {11.5f, 0, 12},
                          // The launcher snaps the float just below a half up (single-precision
                          // sums); the report names the step it took.
                          {0.49999997f, 1, 1}, {0.49999997f, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(LauncherAnalytics::ReportedAngle(c.z, c.step), c.expected) << c.z << " by " << c.step;
}

TEST_F(AnalyticsTest, ALauncherWithoutSnappingStillReportsAndSaysWhy) {
    // The appended text starts with a comma because it continues the launcher's object list. The
    // second object has a reporter but neither a launcher nor a snap component.
    Open(LevelScenes(1, Launcher() + R"(,
      {"id": "loose", "name": "Loose", "rotation": 30.4, "components": [{"type": "LauncherAnalytics"}]})"), 1);
    Step();
    EXPECT_NE(Errors().find("no SnapTransform2D"), std::string::npos);
    EXPECT_NE(Errors().find("no LauncherBehavior"), std::string::npos);
    // Set after the first frame, so the message about the zero step has to come from the report,
    // not from start-up.
    Object("Launcher")->GetComponent<SnapTransform2D>()->angleSnap = 0;
    Object("Launcher")->transform()->setEulerAngles({0, 0, 67.5f});
    LauncherBehavior::launchedListeners.Raise();

    // One shot reaches both reporters and yields two events. Sorting keeps the test independent of
    // the order in which they subscribed. The loose 30.4 becomes 30, and the unsnapped 67.5
    // becomes 68.
    std::vector<std::string> angles;
    for (auto& e : Events("LaunchDetails")) angles.push_back(Text(e, "Angle_string"));
    std::sort(angles.begin(), angles.end());
    EXPECT_EQ(angles, (std::vector<std::string>{"degrees_30", "degrees_68"}));
    EXPECT_NE(Errors().find("angleSnap of the SnapTransform2D is 0"), std::string::npos);
}

// ---- EndDetails ------------------------------------------------------------------------------

struct EndCase {
    const char* name;
    int highest;   // -1 for absent
    int level;
    int attempts;  // -1 for absent
    int taken;     // bonus items taken of three
    const char* expectedAttempt;  // nullptr: not reported
    // Read only when expectedAttempt is set; the test returns before it otherwise.
    const char* expectedBonus;
};

class LevelEndReportTest : public AnalyticsTest, public ::testing::WithParamInterface<EndCase> {};

// The scene pieces are object lists without brackets or outer commas, so tests can join them with
// a comma in either order.
constexpr const char* kGoal = R"(
  {"id": "p0", "name": "Page0"}, {"id": "p1", "name": "Page1", "active": false},
  {"id": "menu", "name": "Menu", "components": [{"type": "MenuBehavior", "items": ["p0", "p1"]}]},
  {"id": "goal", "name": "Goal", "position": [0, 5],
   "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2]}, {"type": "EndBehavior"}]})";
constexpr const char* kReporter =
    R"({"id": "reporter", "name": "Reporter", "components": [{"type": "LevelEndAnalytics"}]})";
// The collectibles are named Bonus1 to Bonus3 because the test builds these names from a number to
// take them.
const std::string kEndScene = std::string(kGoal) + "," + kReporter + R"(,
  {"id": "b1", "name": "Bonus1", "components": [{"type": "CollectibleBehavior"}]},
  {"id": "b2", "name": "Bonus2", "components": [{"type": "CollectibleBehavior"}]},
  {"id": "b3", "name": "Bonus3", "components": [{"type": "CollectibleBehavior"}]})";

TEST_P(LevelEndReportTest, ReportsTheEndOfAFirstPlayThrough) {
    const EndCase& c = GetParam();
    if (c.highest >= 0) prefs.SetInt("HIGHEST_LEVEL_COMPLETED", c.highest);
    // The two fixed zeros fit one-digit levels, which is what the cases use; a level of 10 or more
    // would need one zero less.
    if (c.attempts >= 0) prefs.SetInt("LEVEL_00" + std::to_string(c.level) + "_ATTEMPT", c.attempts);
    Open(LevelScenes(c.level, kEndScene), c.level);
    Step();
    // An inactive collectible counts as taken. With taken at 2, Bonus1 and Bonus2 are switched
    // off, Bonus3 stays, and collected_2 is expected.
    for (int i = 1; i <= c.taken; ++i) Object("Bonus" + std::to_string(i))->SetActive(false);
    EndBehavior::levelCompleteListeners.Raise();

    auto events = Events("EndDetails");
    if (!c.expectedAttempt) {
        EXPECT_TRUE(events.empty());
        return;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Keys(events[0]), (std::vector<std::string>{"Level_string", "Attempt_string", "Bonus_string"}));
    EXPECT_EQ(Text(events[0], "Level_string"), "lvl_" + std::to_string(c.level));
    EXPECT_EQ(Text(events[0], "Attempt_string"), c.expectedAttempt);
    EXPECT_EQ(Text(events[0], "Bonus_string"), c.expectedBonus);
}

// Unlike a shot, the level end reports the counter as it stands: 3 gives attempt_3 and an absent
// counter gives attempt_0. The rule for the level is the same: 5 above a highest of 2 is reported,
// while 5 and 3 against a highest of 5 are not.
INSTANTIATE_TEST_SUITE_P(Cases, LevelEndReportTest,
                         ::testing::Values(EndCase{"FreshLevelTwoBonus", -1, 1, 3, 2, "attempt_3", "collected_2"},
                                           EndCase{"NoBonusNoCounter", -1, 1, -1, 0, "attempt_0", "collected_0"},
                                           EndCase{"LevelFiveAboveHighestTwo", 2, 5, 7, 3, "attempt_7", "collected_3"},
                                           EndCase{"AlreadyCompleted", 5, 5, 7, 1, nullptr, nullptr},
                                           EndCase{"BelowHighest", 5, 3, 7, 1, nullptr, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The goal empties the level-complete list at its first frame; the reporter's subscription,
// made at its own first frame, must survive that wherever either stands in the scene.
TEST_F(AnalyticsTest, LevelEndReportSurvivesTheGoalEmptyingTheListWhateverTheSceneOrder) {
    for (bool reporterFirst : {false, true}) {
        SCOPED_TRACE(reporterFirst ? "reporter before the goal" : "reporter after the goal");
        // Each pass has its own runtime and project, so both components go through their first
        // frame again in the other order.
        Runtime local;
        TempProject scenes;
        std::string objects = reporterFirst ? std::string(kReporter) + "," + kGoal : std::string(kGoal) + "," + kReporter;
        scenes.WriteScenes(LevelScenes(1, objects), kAnalyticsProject);
        ASSERT_NE(InstallPlatform(local, PlatformOptions{scenes.root(), RenderOptions::Headless()}).data, nullptr);
        local.scenes().Load(1);
        // This single frame runs both first-frame hooks, the clearing and the subscribing, whose
        // order is under test.
        local.Frame(1 / 60.0f);
        sink.events.clear();
        EndBehavior::levelCompleteListeners.Raise();
        // Zero here would mean that the goal's clearing also removed the reporter's subscription.
        EXPECT_EQ(Events("EndDetails").size(), 1u);
    }
}

// ---- LogAnalyticEvent ------------------------------------------------------------------------

constexpr const char* kLogScene = R"(
  {"id": "log", "name": "Log", "components": [
    {"type": "LogAnalyticEvent", "eventName": "MusicSwitch", "parameterName": "Value"}]},
  {"id": "music", "name": "MusicToggle", "components": [{"type": "Toggle", "isOn": true, "onValueChanged": [
    {"target": "log", "component": "LogAnalyticEvent", "method": "LogBool", "dynamic": true}]}]})";

TEST_F(AnalyticsTest, EachLogOperationSendsOneParameterOfItsOwnType) {
    Open(LevelScenes(0, kLogScene), 0);
    Step();
    Component* c = Object("Log")->GetComponent<LogAnalyticEvent>();
    struct Case {
        const char* operation;
        MessageArg arg;
        AnalyticsValue expected;
    };
    // Switches are sent as text, integers as 64-bit and fractions as double. 0.25 and 2 have exact
    // binary forms, so they survive the widening from float and can be compared for equality. An
    // empty text is still a value and is sent.
    const Case cases[] = {
        {"LogBool", true, std::string("true")},   {"LogBool", false, std::string("false")},
        {"LogInt", 3, int64_t{3}},                {"LogInt", -12, int64_t{-12}},
        {"LogFloat", 0.25f, 0.25},                {"LogFloat", 2, 2.0},  // a whole number from level data
        {"Log", std::string("level select"), std::string("level select")},
        {"Log", std::string(""), std::string("")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.operation + (" " + k.arg.Describe()));
        // Looked up by name and invoked with a MessageArg, so the conversion of the argument is
        // tested along with the operation.
        const MethodInfo* m = c->type().FindMethod(InternMessage(k.operation));
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->operation);
        sink.events.clear();
        m->invoke(*c, k.arg);
        ASSERT_EQ(sink.events.size(), 1u);
        EXPECT_EQ(sink.events[0].name, "MusicSwitch");
        ASSERT_EQ(sink.events[0].params.size(), 1u);
        EXPECT_EQ(sink.events[0].params[0].first, "Value");
        // Comparing variants also compares the type they hold: an int64_t 2 would not equal the
        // double 2.0 expected from LogFloat.
        EXPECT_EQ(sink.events[0].params[0].second, k.expected);
    }
}

TEST_F(AnalyticsTest, AToggleBoundToLogBoolSendsItsNewState) {
    Open(LevelScenes(0, kLogScene), 0);
    Step();
    auto* toggle = Object("MusicToggle")->GetComponent<Toggle>();
    // The toggle starts checked, so switching it off first makes both calls real changes; setting
    // the state it already has would notify nothing.
    toggle->setIsOn(false);
    toggle->setIsOn(true);
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(Text(sink.events[0], "Value"), "false");
    EXPECT_EQ(Text(sink.events[1], "Value"), "true");
}

// The parameter name is given and only the event name is missing, which shows that one absent name
// is enough to hold the event back.
TEST_F(AnalyticsTest, ALogEventWithoutANameSendsNothingAndSaysSo) {
    Open(LevelScenes(0, R"({"id": "log", "name": "Log", "components": [
        {"type": "LogAnalyticEvent", "parameterName": "Value"}]})"), 0);
    Step();
    Object("Log")->GetComponent<LogAnalyticEvent>()->Log(1);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_NE(Errors().find("eventName and parameterName must both be set"), std::string::npos);
}

// No progress is stored, so a shot or a level end here would be reportable. Silence after three
// frames therefore shows that the reporters wait, and that a toggle starting checked does not log
// its initial state.
TEST_F(AnalyticsTest, ShotEndAndControlReportersWaitForTheirEvent) {
    Open(LevelScenes(2, Launcher() + "," + kLogScene + "," + kEndScene), 2);
    Step(3);
    EXPECT_TRUE(sink.events.empty());
}

}  // namespace
