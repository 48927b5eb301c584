// The projectile leaving the view: the left-view event, the overlay's fade and the reload.
// Frames last 1/8 s here, so every fade value is exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bullet_behavior.h"
#include "core/game_area_behavior.h"
#include "platform/audio/audio_source.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/registry.h"
#include "play_fixture.h"

using namespace glint;
using glint::test::PlayScene;

namespace {

constexpr float kFrame = 0.125f;

// Notes the overlay's alpha when the level is torn down: what the player last saw of the fade.
class OverlayProbe : public Component {
public:
    // Static because the component goes away with its level and the value is read after the
    // reload. Each teardown adds one entry, so the size also tells how many levels have ended.
    static inline std::vector<float> lastAlpha;
    void OnDisable() override { lastAlpha.push_back(GetComponent<SpriteRenderer>()->color.a); }
};

// `gameAreaSettings` is pasted behind the type name and must start with a comma when it isn't
// empty. The overlay's alpha of 0.9 differs from every value of the fade, so an untouched overlay
// can be told from a fading one.
std::string LossScene(const std::string& gameAreaSettings = "") {
    return PlayScene(R"(
     {"id": "ball", "name": "Projectile", "components": [
        {"type": "SpriteRenderer", "sprite": "circle", "size": [0.5, 0.5]}, {"type": "BulletBehavior"}]},
     {"id": "area", "name": "PlayArea", "components": [
        {"type": "SpriteRenderer", "sprite": "box", "size": [16, 16], "color": [0.2, 0.4, 0.6, 0.9]},
        {"type": "AudioSource", "clip": "loss", "playOnAwake": false},
        {"type": "LoadLevelOffset"},
        {"type": "GameAreaBehavior")" + gameAreaSettings + R"(},
        {"type": "OverlayProbe"}]})");
}

class ProjectileLossTest : public glint::test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        auto& reg = ComponentRegistry::Global();
        if (!reg.Has<OverlayProbe>()) reg.Add<OverlayProbe>("OverlayProbe");
        // The list is static and would otherwise carry entries over from the previous test.
        OverlayProbe::lastAlpha.clear();
    }
    // The first frame has to run before a ball is lost, because that is when the play area
    // subscribes. The load count is taken afterwards, so reloads() starts at 0.
    void OpenLoss(const std::string& gameAreaSettings = "") {
        Open({LossScene(gameAreaSettings)});
        Step();
        loadsAtStart = rt.scenes().loadCount();
    }
    // Hides the inherited Step so that each frame lasts kFrame, which the fade values depend on.
    void Step(int frames = 1) { rt.RunFrames(frames, kFrame); }
    // Looked up on each call, like overlay(), because a reload replaces the objects and a stored
    // pointer would be left dangling.
    GameObject* ball() const { return Object("Projectile"); }
    SpriteRenderer* overlay() const { return Get<SpriteRenderer>("PlayArea"); }
    // Out of every view: reported by the render of the next frame.
    void LoseBall() { ball()->transform()->setPosition({30, 0}); }
    int reloads() { return rt.scenes().loadCount() - loadsAtStart; }
    // Counts lines whose whole text equals `text`; each comparison adds 0 or 1.
    int warnings(const std::string& text) const {
        int n = 0;
        for (auto& l : log.lines()) n += l.level == LogLevel::Warning && l.message == text;
        return n;
    }

    int loadsAtStart = 0;
};

TEST_F(ProjectileLossTest, LeavingTheViewCallsEverySubscriberOnceInOrder) {
    // A fade of 100 seconds keeps the level from reloading during the test, so `bullet` and its
    // subscribers stay in place.
    OpenLoss(R"(, "durationFadeIn": 100)");
    std::vector<int> calls;
    auto* bullet = ball()->GetComponent<BulletBehavior>();
    bullet->onBecameInvisibleListeners.Subscribe([&] { calls.push_back(1); });
    bullet->onBecameInvisibleListeners.Subscribe([&] { calls.push_back(2); });
    Step(2);
    EXPECT_TRUE(calls.empty()) << "still in view";
    LoseBall();
    // The ball stays out of view for all three frames, yet each subscriber runs once: the event
    // marks the moment of leaving, not the state.
    Step(3);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Get<AudioSource>("PlayArea")->isPlaying()) << "the play area subscribed at its first frame";
}

TEST_F(ProjectileLossTest, OverlayFadesInQuadraticallyThenTheLevelReloads) {
    OpenLoss();
    LoseBall();
    struct Expect {
        float alpha;
        int reloads;
    };
    // Frame of the loss at T, then T + 1/8, T + 2/8, T + 3/8, T + 4/8 = durationFadeIn.
    const Expect frames[] = {{0, 0}, {0.03125f, 0}, {0.125f, 0}, {0.28125f, 0}};
    // The alpha follows 0.5 * (t / 0.5)^2. At t = 1/8 that is 0.5 * 0.0625 = 0.03125, at 2/8 it is
    // 0.125 and at 3/8 it is 0.28125. The loss frame itself drops the alpha from 0.9 to 0.
    for (size_t i = 0; i < std::size(frames); ++i) {
        Step();
        EXPECT_FLOAT_EQ(overlay()->color.a, frames[i].alpha) << "frame " << i;
        EXPECT_EQ(reloads(), frames[i].reloads) << "frame " << i;
    }
    Color c = overlay()->color;
    EXPECT_EQ((Color{c.r, c.g, c.b, 0}), (Color{0.2f, 0.4f, 0.6f, 0})) << "only the alpha changes";
    EXPECT_TRUE(Get<AudioSource>("PlayArea")->isPlaying());

    Step();
    EXPECT_EQ(reloads(), 1);
    EXPECT_EQ(rt.scenes().activeIndex(), 0) << "offset 0 reloads the same level";
    // A single entry means one teardown. Its value is that of t = 3/8, so the frame that reloads
    // doesn't write another alpha first.
    EXPECT_EQ(OverlayProbe::lastAlpha, (std::vector<float>{0.28125f})) << "kept its last alpha to the end";
    EXPECT_FLOAT_EQ(overlay()->color.a, 0.9f) << "the reloaded level starts clear";
    EXPECT_EQ(ball()->transform()->position(), (Vec3{0, 0, 0}));
    // One second, twice the fade time, so a reload carried over into the new level would have
    // shown up.
    Step(8);
    EXPECT_EQ(reloads(), 1);
}

TEST_F(ProjectileLossTest, ZeroFadeReloadsInTheFrameOfTheLossWithoutTouchingTheAlpha) {
    OpenLoss(R"(, "durationFadeIn": 0)");
    LoseBall();
    Step();
    EXPECT_EQ(reloads(), 1);
    // Still the alpha from the scene, which shows that the fade is skipped and not run through in
    // one frame.
    EXPECT_EQ(OverlayProbe::lastAlpha, (std::vector<float>{0.9f}));
}

TEST_F(ProjectileLossTest, PausedGameHoldsTheFade) {
    OpenLoss();
    LoseBall();
    // The loss frame and the first fade frame, which leave the alpha at 0.03125.
    Step(2);
    Time::timeScale = 0;
    Step(20);
    EXPECT_FLOAT_EQ(overlay()->color.a, 0.03125f);
    EXPECT_EQ(reloads(), 0);
    Time::timeScale = 1;
    // The clock goes on from 1/8 through 2/8 and 3/8 to 4/8, so the third frame reloads. The 20
    // paused frames added nothing.
    Step(3);
    EXPECT_EQ(reloads(), 1);
}

TEST_F(ProjectileLossTest, ASecondLossRestartsTheClockAndTheLoaderRefusesTheSecondReload) {
    OpenLoss();
    LoseBall();
    Step(2);  // lost, then fading at 1/8
    ball()->transform()->setPosition({0, 0});  // back in view: the reload is not cancelled
    Step();
    LoseBall();
    Step();  // lost again: alpha back to 0, clock restarted
    EXPECT_FLOAT_EQ(overlay()->color.a, 0);
    // With the first loss at T, its own reload was due in the first of these frames, at T + 4/8.
    // The restart at T + 3/8 moves it to T + 7/8.
    Step(3);
    EXPECT_EQ(reloads(), 0);
    Step();
    EXPECT_EQ(reloads(), 1);
    // Both losses ask for a reload in the same frame. The first request is carried out, and the
    // second leaves this warning.
    EXPECT_EQ(warnings("Load Scene in progress"), 1);
}

TEST_F(ProjectileLossTest, NothingIsReportedOnceTheApplicationQuits) {
    OpenLoss();
    // Sends only the quit hook; the runtime keeps running, so the loss that follows could still be
    // reported.
    rt.DispatchHook(Hook::ApplicationQuit, [](Component& c) { c.OnApplicationQuit(); });
    LoseBall();
    // A loss, its fade and the reload take five frames, so eight are enough to show that none of
    // them happened.
    Step(8);
    EXPECT_FALSE(Get<AudioSource>("PlayArea")->isPlaying());
    EXPECT_FLOAT_EQ(overlay()->color.a, 0.9f);
    EXPECT_EQ(reloads(), 0);
}

TEST_F(ProjectileLossTest, ALossAfterThePlayAreaIsGoneReachesNothing) {
    OpenLoss();
    rt.Destroy(Object("PlayArea"));
    // A whole frame passes between the destruction and the loss, so the play area is gone by the
    // time the ball leaves the view.
    Step();
    LoseBall();
    Step(8);
    EXPECT_EQ(reloads(), 0);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(ProjectileLossTest, MissingPartsAreReported) {
    Open({PlayScene(R"({"id": "area", "name": "PlayArea", "components": [{"type": "GameAreaBehavior"}]},
                        {"id": "ball", "name": "Projectile", "components": [{"type": "BulletBehavior"}]})")});
    Step();
    for (const char* what : {"no SpriteRenderer", "no AudioSource", "no LoadLevelOffset"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("GameAreaBehavior: ") + what)) << what;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BulletBehavior: no renderer"));

    // Emptied so that the last check can only be met by the second runtime.
    log.Clear();
    Runtime other;  // a play area in a scene without any projectile
    test::TempProject lone;
    lone.WriteScenes({PlayScene(R"({"id": "area", "components": [{"type": "GameAreaBehavior"}]})")},
                     test::kPlayProject);
    // Open works on the fixture's own runtime, so this one is set up by hand with its own project
    // folder.
    InstallPlatform(other, PlatformOptions{lone.root(), RenderOptions::Headless()});
    other.scenes().Load(0);
    other.Frame(kFrame);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no BulletBehavior in the scene"));
}

}  // namespace
