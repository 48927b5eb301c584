// Lost shots in the shipped game: the HUD counts the attempt, a cue marks where the shot left,
// and the hint control appears after the third loss (not before) and shows a simplest win, one
// step a press.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "core/hint.h"
#include "core/launcher_behavior.h"
#include "intro_seen.h"
#include "level/progress_keys.h"
#include "platform/data/level_data.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/runtime.h"
#include "platform/services/analytics_service.h"
#include "platform/services/preferences.h"
#include "platform/ui/text.h"
#include "support/scene_queries.h"

using namespace glint;

namespace {

constexpr int kLevel = 6;  // its solution turns a mirror with taps before the shot
constexpr int kShotEvery = 150;  // frames: a lost shot leaves the view, fades and reloads well within this

class StuckPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameModules();
        SessionOptions so;
        so.assets = GLINT_ASSETS_DIR;
        so.initialPrefs = test::AllIntroCardsSeen();
        session = std::make_unique<Session>(so);
        ASSERT_TRUE(session->ok());
        script = std::make_shared<ScriptedInput>();
        session->platform().input->SetSource(script);
        observer = Analytics::AddObserver([this](const AnalyticsEvent& e) { events.push_back(e); });
        ASSERT_TRUE(session->Start(kLevel));
    }
    void TearDown() override { Analytics::RemoveObserver(observer); }

    // A shot straight down from the launcher at (0, -6): off the bottom of the view at once.
    void LoseShot() {
        int f = frame + 5;
        script->Down(f, 0, Vec2{0, -7.9f}, PointSpace::World).Up(f + 2, 0);
        Run(kShotEvery);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i, ++frame) session->Frame();
    }
    GameObject* Object(const std::string& name) { return test::FindObject(session->runtime(), name); }
    bool HintShown() {
        GameObject* hint = Object("Hint");
        return hint && hint->activeInHierarchy();
    }
    std::string Attempt() { return Object("Attempt")->GetComponent<Text>()->text; }

    std::unique_ptr<Session> session;
    std::shared_ptr<ScriptedInput> script;
    std::vector<AnalyticsEvent> events;
    int observer = 0;
    int frame = 1;
};

TEST_F(StuckPlayer, HintAppearsAfterTheThirdLossNotBefore) {
    Run(3);
    struct Row {
        int losses;
        const char* attempt;
        bool hint;
    };
    for (Row row : {Row{0, "TRY 1", false}, Row{1, "TRY 2", false}, Row{2, "TRY 3", false}, Row{3, "TRY 4", true}}) {
        if (row.losses > 0) LoseShot();
        EXPECT_EQ(Attempt(), row.attempt) << row.losses << " lost";
        EXPECT_EQ(HintShown(), row.hint) << row.losses << " lost";
    }
}

TEST_F(StuckPlayer, LostShotShowsTheCueInsideTheView) {
    Run(3);
    int f = frame + 5;
    script->Down(f, 0, Vec2{0, -7.9f}, PointSpace::World).Up(f + 2, 0);
    GameObject* cue = nullptr;
    for (int i = 0; i < 140 && !(cue && cue->activeInHierarchy()); ++i) {
        Run(1);
        cue = Object("Miss Cue");
    }
    ASSERT_TRUE(cue && cue->activeInHierarchy());
    Vec3 at = cue->transform()->position();
    EXPECT_LT(at.y, -6.5f);  // at the bottom edge, where the shot left
    EXPECT_GT(at.y, -8.0f);
}

// Each press of the hint shows one step more: the first set-up move, then the set-up and the
// shot's first leg, then the whole line of a simplest win; the step reached is stored.
TEST_F(StuckPlayer, HintShowsASimplestWinOneStepAtATimeAndIsRecorded) {
    Run(3);
    for (int i = 0; i < 3; ++i) LoseShot();
    ASSERT_TRUE(HintShown());
    SolutionHint solution;
    ASSERT_TRUE(ReadSolutionHint(GLINT_ASSETS_DIR, kLevel, solution));
    ASSERT_EQ(solution.moves.size(), 1u) << "level 6's simplest win is one tap";
    ASSERT_GE(solution.legs.size(), 3u);
    Vec3 from = session->runtime().FindFirst<LauncherBehavior>()->transform()->position();
    EXPECT_NEAR(solution.legs.front().first.x, from.x, 1e-3);
    EXPECT_NEAR(solution.legs.front().first.y, from.y, 1e-3);
    struct Step {
        size_t markers, legs;
    };
    const Step steps[] = {{1, 0}, {1, 1}, {1, solution.legs.size()}, {1, solution.legs.size()}};
    for (int press = 1; press <= 4; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        ScriptedEvent tap;
        tap.frame = frame + 3;
        tap.kind = ScriptedEvent::Kind::Tap;
        tap.path = "Menu/HUD/Hint";
        script->Add(tap);
        Run(10);
        EXPECT_EQ(Preferences::GetInt("LEVEL_006_HINT", 0), std::min(press, 3));
        const Step& want = steps[press - 1];
        for (size_t i = 0; i < 4; ++i) {
            GameObject* marker = Object("Hint Marker " + std::to_string(i + 1));
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(marker->activeInHierarchy(), i < want.markers) << "marker " << i + 1;
            if (i >= want.markers) continue;
            EXPECT_NEAR(marker->transform()->position().x, solution.moves[i].x, 1e-4);
            EXPECT_NEAR(marker->transform()->position().y, solution.moves[i].y, 1e-4);
        }
        // Each leg shown is a line from its start to its end.
        std::vector<GameObject*> lines;
        for (GameObject* go : session->runtime().objects())
            if (go->name() == "Hint Line" && go->activeInHierarchy()) lines.push_back(go);
        ASSERT_EQ(lines.size(), want.legs);
        for (size_t i = 0; i < want.legs; ++i) {
            auto [a, b] = solution.legs[i];
            Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
            bool drawn = false;
            for (GameObject* l : lines) {
                Vec3 p = l->transform()->position();
                drawn = drawn || (std::fabs(p.x - mid.x) < 1e-3f && std::fabs(p.y - mid.y) < 1e-3f);
            }
            EXPECT_TRUE(drawn) << "leg " << i + 1;
        }
    }
    int hints = 0;
    for (auto& e : events)
        if (e.name == "HintUsed") {
            ++hints;
            ASSERT_FALSE(e.params.empty());
            EXPECT_EQ(std::get<std::string>(e.params[0].second), "lvl_6");
        }
    EXPECT_EQ(hints, 4);
}

// A hint is a win: every level's hint timeline, played from the level's start with its cards
// seen, completes the level, and has a line to draw.
TEST(Hints, EveryLevelHasAHintAndItWins) {
    RegisterGameModules();
    SessionOptions probe;
    probe.assets = GLINT_ASSETS_DIR;
    int levels = 0;
    {
        Session s(probe);
        ASSERT_TRUE(s.ok());
        levels = s.runtime().scenes().sceneCount() - 1;
    }
    for (int level = 1; level <= levels; ++level) {
        SolutionHint hint;
        ASSERT_TRUE(ReadSolutionHint(GLINT_ASSETS_DIR, level, hint)) << "level " << level << " has no hint";
        nlohmann::json doc;
        std::vector<LoadError> errors;
        ASSERT_TRUE(ReadJsonFile(HintFile(GLINT_ASSETS_DIR, level), doc, errors));
        SessionOptions so;
        so.assets = GLINT_ASSETS_DIR;
        so.analytics = false;
        so.initialPrefs = test::AllIntroCardsSeen();
        Session s(so);
        auto script = std::make_shared<ScriptedInput>();
        ASSERT_TRUE(script->LoadJson(nlohmann::json{{"events", doc["events"]}}.dump(), "hint"));
        s.platform().input->SetSource(script);
        ASSERT_TRUE(s.Start(level));
        const std::string won = ProgressKeys::LevelComplete(level);
        int end = doc["events"].back()["frame"].get<int>() + 900;
        for (int f = 0; f < end && Preferences::GetInt(won, 0) != 1; ++f) s.Frame();
        EXPECT_EQ(Preferences::GetInt(won, 0), 1) << "level " << level << "'s hint does not win";
        EXPECT_FALSE(hint.legs.empty()) << "level " << level << "'s hint has no line";
    }
}

}  // namespace
