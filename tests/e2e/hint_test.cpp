// Lost shots in the shipped game: the HUD counts the attempt, a cue marks where the shot left,
// and the hint control appears after the third loss (not before) and shows the solution.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "core/hint.h"
#include "core/launcher_behavior.h"
#include "intro_seen.h"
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

TEST_F(StuckPlayer, HintShowsTheSolutionAndIsRecorded) {
    Run(3);
    for (int i = 0; i < 3; ++i) LoseShot();
    ASSERT_TRUE(HintShown());
    ScriptedEvent tap;
    tap.frame = frame + 3;
    tap.kind = ScriptedEvent::Kind::Tap;
    tap.path = "Menu/HUD/Hint";
    script->Add(tap);
    Run(10);
    EXPECT_EQ(Preferences::GetInt("LEVEL_006_HINT", 0), 1);
    int hints = 0;
    for (auto& e : events)
        if (e.name == "HintUsed") {
            ++hints;
            ASSERT_FALSE(e.params.empty());
            EXPECT_EQ(std::get<std::string>(e.params[0].second), "lvl_6");
        }
    EXPECT_EQ(hints, 1);
    // The markers and the line show what the shipped solution does.
    SolutionHint solution;
    ASSERT_TRUE(ReadSolutionHint(GLINT_ASSETS_DIR, kLevel, solution));
    ASSERT_FALSE(solution.moves.empty());
    for (size_t i = 0; i < 4; ++i) {
        GameObject* marker = Object("Hint Marker " + std::to_string(i + 1));
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->activeInHierarchy(), i < solution.moves.size()) << "marker " << i + 1;
        if (i >= solution.moves.size()) continue;
        EXPECT_NEAR(marker->transform()->position().x, solution.moves[i].x, 1e-4);
        EXPECT_NEAR(marker->transform()->position().y, solution.moves[i].y, 1e-4);
    }
    GameObject* line = Object("Hint Line");
    ASSERT_TRUE(line && line->activeInHierarchy());
    // The line runs from the launcher toward the solution's release point.
    Vec3 from = session->runtime().FindFirst<LauncherBehavior>()->transform()->position();
    Vec3 mid = line->transform()->position();
    Vec2 along = Vec2{mid.x - from.x, mid.y - from.y}.normalized();
    Vec2 aim = Vec2{solution.launchPoint.x - from.x, solution.launchPoint.y - from.y}.normalized();
    EXPECT_GT(Vec2::Dot(along, aim), 0.95f);
}

}  // namespace
