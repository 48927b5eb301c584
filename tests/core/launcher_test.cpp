// Aiming and the one shot, driven by a scripted finger through a scene from the level loader.
// The launcher sits at the origin; the scene's view is 9 x 16 units at 80 pixels per unit.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/launcher_behavior.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/registry.h"
#include "platform/ui/event_system.h"
#include "play_fixture.h"
#include "support/case_name.h"

using namespace glint;
using glint::test::kOnButton;
using glint::test::PlayScene;

namespace {

// Keeps a control selected at every update, ahead of the launcher, as a menu holding focus would.
class KeepSelected : public Component {
public:
    Ref<GameObject> control;
    void OnUpdate() override {
        // Selected again on each update rather than once, so a selection dropped during the last
        // frame is back before the launcher looks at it. A frame without a current event system is
        // skipped.
        if (auto* es = EventSystem::current()) es->SetSelectedGameObject(control.get());
    }
};

// Returns a JSON list body without the outer brackets, ready for PlayScene. Both arguments are
// pasted in as raw JSON: `extraSettings` follows the 12 directly, so it must start with a comma,
// as in `, "rotationSpeed": 10`, and `rotation` is a bare number.
std::string Launcher(const std::string& extraSettings = "", const std::string& rotation = "0") {
    // The guide is not a child of the launcher: it gets a world rotation of its own.
    return R"({"id": "launcher", "name": "Launcher", "rotation": )" + rotation + R"(, "components": [
        {"type": "SnapTransform2D"},
        {"type": "AudioSource", "clip": "launch", "playOnAwake": false},
        {"type": "LauncherBehavior", "guide": "guide", "projectile": "ball", "projectileSpeed": 12)" +
           extraSettings + R"(}]},
     {"id": "guide", "name": "Guide"},
     {"id": "ball", "name": "Projectile", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.25},
        {"type": "SpriteRenderer", "sprite": "circle", "size": [0.5, 0.5]}]},
     {"id": "decor", "name": "Decoration", "position": [0, -3], "components": [
        {"type": "BoxCollider2D"}, {"type": "SpriteRenderer", "sprite": "box"},
        {"type": "DisableColliderOnLaunch"}, {"type": "DisableSpriteRendererOnLaunch"}]})";
}

class LauncherTest : public glint::test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        auto& reg = ComponentRegistry::Global();
        // The registry is global and outlives a single test, so the type is added by the first
        // SetUp and found by the later ones. It has to be known before a scene that names
        // "KeepSelected" is loaded.
        if (!reg.Has<KeepSelected>())
            reg.Add<KeepSelected>("KeepSelected").setting("control", &KeepSelected::control).order(-100);  // before the launcher
    }
    // Loads the scene without running a frame, so a test's first Step is frame 1. `more` is pasted
    // after the launcher's objects and must start with a comma when it isn't empty.
    void OpenLauncher(const std::string& extraSettings = "", const std::string& rotation = "0",
                      const std::string& more = "") {
        Open({PlayScene(Launcher(extraSettings, rotation) + more)});
        launcher = Object("Launcher");
        guide = Object("Guide");
        ball = Get<Rigidbody2D>("Projectile");
        ASSERT_TRUE(launcher && guide && ball);
        // Subscribed after Open because loading a launcher empties this list. Subscribed earlier,
        // the counter would be dropped and `launches` would stay 0.
        LauncherBehavior::launchedListeners.Subscribe([this] { ++launches; });
    }
    // Signed z in -180..180, so 270 and -90 compare equal.
    static float Z(const GameObject* go) { return mathf::DeltaAngle(0, go->transform()->eulerAngles().z); }
    // Press at `at` (world) in the next frame and lift in the one after; steps both frames.
    void Shot(Vec2 at, Vec2 release) {
        // Script frames are absolute, so they are counted from the last frame run and Shot works
        // at any point of a test. After one Step, f is 1: the press falls in frame 2, the lift in
        // frame 3, and on return the lift frame has just run.
        int f = script->frame();
        script->Down(f + 1, 0, at, PointSpace::World).Up(f + 2, 0, release, PointSpace::World);
        Step(2);
    }
    // The ball starts at rest and gravity is zero both in the project and on the body, so any
    // speed must come from a shot.
    bool Fired() { return ball->velocity().sqrMagnitude() > 0; }

    // Filled by OpenLauncher and null until then. They point into the loaded scene, so they hold
    // only as long as that scene stays loaded.
    GameObject* launcher = nullptr;
    GameObject* guide = nullptr;
    Rigidbody2D* ball = nullptr;
    int launches = 0;
};

TEST_F(LauncherTest, PressAndReleaseThreeUnitsRightFiresAlongPlusX) {
    OpenLauncher();
    struct Seen {
        float z;
        Vec2 velocity;
        int layer;
        bool sound;
    };
    std::vector<Seen> seen;
    // Copies the values while the event is being raised. Read after Shot returns, they couldn't
    // show whether the angle, velocity, layer and sound were already set when the listeners ran.
    LauncherBehavior::launchedListeners.Subscribe([&] {
        seen.push_back({Z(launcher), ball->velocity(), ball->gameObject()->layer(),
                        launcher->GetComponent<AudioSource>()->isPlaying()});
    });
    Step();
    EXPECT_FALSE(guide->activeSelf()) << "hidden until a press";
    Shot({3, 0}, {3, 0});

    ASSERT_EQ(seen.size(), 1u);
    // The body had turned 4 degrees at most; the event already sees the shot's exact angle.
    EXPECT_NEAR(seen[0].z, -90, 1e-4);
    // The aim is atan2(0, 3) - 90 = -90 degrees, which turns the launcher's up direction onto +x,
    // so the speed of 12 goes wholly into x.
    EXPECT_NEAR(seen[0].velocity.x, 12, 1e-4);
    EXPECT_NEAR(seen[0].velocity.y, 0, 1e-4);
    // The scene gives the ball no layer of its own, so this one was set by the shot, before the
    // event.
    EXPECT_EQ(seen[0].layer, rt.project().LayerIndex("Projectile White"));
    EXPECT_TRUE(seen[0].sound);
    EXPECT_NEAR(Z(guide), -90, 1e-4);
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_EQ(launches, 1);

    Step();  // the projectile flies on under physics
    EXPECT_NEAR(ball->velocity().x, 12, 1e-3);
    EXPECT_GT(ball->position().x, 0);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(LauncherTest, LaunchListenersSwitchOffTheDecoration) {
    OpenLauncher();
    auto* decor = Object("Decoration");
    Step();
    EXPECT_TRUE(decor->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_TRUE(decor->GetComponent<SpriteRenderer>()->enabled());
    Shot({3, 0}, {3, 0});
    // No further Step is needed: the listeners run inside the launch itself, so both components
    // are already off when the lift frame ends.
    EXPECT_FALSE(decor->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_FALSE(decor->GetComponent<SpriteRenderer>()->enabled());
}

TEST_F(LauncherTest, EveryLauncherEmptiesTheLaunchList) {
    int stale = 0;
    LauncherBehavior::launchedListeners.Subscribe([&] { ++stale; });  // left over from a previous level
    OpenLauncher();
    Step();
    Shot({3, 0}, {3, 0});
    // The old listener was dropped while the level loaded, before OpenLauncher added its own. One
    // shot therefore leaves 0 here and 1 in `launches`.
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(launches, 1);
}

// `distance` is where the finger is lifted on the x axis, in world units from the launcher at the
// origin.
struct ReleaseCase {
    float distance;
    bool fires;
};
// GoogleTest finds this overload by argument lookup and uses it to print the parameter in place of
// its raw bytes.
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << "release at " << c.distance; }
class LauncherReleaseTest : public LauncherTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(LauncherReleaseTest, ReleaseWithinTheMinimumDistanceFiresNothing) {
    const ReleaseCase c = GetParam();
    OpenLauncher();
    // Frame 1 runs without a finger, which makes the absolute frames 2, 3 and 4 below the press,
    // the drag and the lift. The lift gives no position, so the finger is released where the drag
    // left it.
    Step();
    // Pressed far away, then dragged in and released at the distance.
    script->Down(2, 0, {3, 0}, PointSpace::World).Move(3, 0, {c.distance, 0}, PointSpace::World).Up(4, 0);
    Step(3);
    EXPECT_EQ(Fired(), c.fires);
    EXPECT_EQ(launches, c.fires ? 1 : 0);
    EXPECT_FALSE(guide->activeSelf());
    if (!c.fires) {
        EXPECT_FALSE(launcher->GetComponent<AudioSource>()->isPlaying());
        Shot({3, 0}, {3, 0});  // back to idle: the next press fires
        EXPECT_TRUE(Fired());
    }
}
// 2.0 lies exactly on the limit and must fire, so only a release strictly closer is refused.
INSTANTIATE_TEST_SUITE_P(Distances, LauncherReleaseTest,
                         ::testing::Values(ReleaseCase{1.9f, false}, ReleaseCase{2.0f, true}, ReleaseCase{3.0f, true}),
                         [](const auto& info) { return "At" + glint::test::CaseName(info.param.distance); });

TEST_F(LauncherTest, GuideAndBodyWaitWhileTheFingerIsWithinTheMinimumDistance) {
    OpenLauncher();
    Step();
    int f = script->frame();
    script->Down(f + 1, 0, {3, 0}, PointSpace::World)
        .Move(f + 3, 0, {1, 0.5f}, PointSpace::World)   // inside 2 units
        .Move(f + 5, 0, {0, 3}, PointSpace::World);     // out again, straight above
    Step();
    EXPECT_TRUE(guide->activeSelf()) << "shown at the press";
    Step();
    // The press frame only sets the aim. Turning starts one frame later, with the first 4 degrees
    // towards -90.
    EXPECT_NEAR(Z(launcher), -4, 1e-3);
    Step();
    // The finger is now at (1, 0.5), about 1.12 units from the launcher and so inside the minimum
    // of 2.
    EXPECT_FALSE(guide->activeSelf());
    // Taken from the first close frame instead of being written as a number, since what matters is
    // that the next frame leaves it unchanged.
    float held = Z(launcher);
    Step();
    EXPECT_EQ(Z(launcher), held) << "the body stops while the finger is close";
    // The aim still followed inside: atan2(0.5, 1) - 90 = -63.4, snapped to -67.5.
    EXPECT_NEAR(Z(guide), -67.5f, 1e-3);
    Step();
    EXPECT_TRUE(guide->activeSelf());
}

TEST_F(LauncherTest, FingerStraightAboveOrBelowLeavesTheAim) {
    OpenLauncher();
    Step();
    int f = script->frame();
    script->Down(f + 1, 0, {3, 0}, PointSpace::World)
        .Move(f + 3, 0, {0, 3}, PointSpace::World)
        .Move(f + 4, 0, {0, -3}, PointSpace::World)
        .Up(f + 5, 0);
    // Press, hold, drag above, drag below, lift. With x at 0 the aim isn't recomputed; otherwise
    // (0, 3) would give 0 degrees and (0, -3) would give -180. The lift is still 3 units away, so
    // it fires.
    Step(5);
    EXPECT_NEAR(Z(guide), -90, 1e-4);
    EXPECT_NEAR(ball->velocity().x, 12, 1e-4) << "fired along the aim kept from the last sideways drag";
    EXPECT_NEAR(ball->velocity().y, 0, 1e-4);
}

TEST_F(LauncherTest, AfterTheShotTouchesDoNothing) {
    OpenLauncher();
    Step();
    Shot({3, 0}, {3, 0});
    ASSERT_EQ(launches, 1);
    Vec2 velocity = ball->velocity();
    // On the opposite side, where a live launcher would aim at 90 degrees. A second shot or a turn
    // would show up clearly against the -90 and +12 of the first.
    Shot({-3, 0}, {-3, 1});
    // Long enough for a slow reaction to show: at 4 degrees per frame the body could have turned
    // 120 degrees.
    Step(30);
    EXPECT_EQ(launches, 1);
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_NEAR(Z(launcher), -90, 1e-4);
    EXPECT_NEAR(Z(guide), -90, 1e-4);
    EXPECT_NEAR(ball->velocity().x, velocity.x, 1e-3);
}

// `startRotation` and `extra` are text because they go straight into the scene's JSON, so `extra`
// needs its leading comma. The first expected value is the start angle, as the press frame doesn't
// turn the body.
struct TurnCase {
    const char* label;
    const char* startRotation;
    const char* extra;
    Vec2 finger;
    std::vector<float> expected;  // signed z after each frame from the press on
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.label; }
class LauncherTurnTest : public LauncherTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(LauncherTurnTest, BodyTurnsAFixedStepPerFrameTheShortWay) {
    const TurnCase& c = GetParam();
    OpenLauncher(c.extra, c.startRotation);
    Step();
    script->Down(2, 0, c.finger, PointSpace::World);
    for (size_t i = 0; i < c.expected.size(); ++i) {
        Step();
        EXPECT_NEAR(Z(launcher), c.expected[i], 1e-3) << "frame " << i;
    }
}
// The default step is 4 degrees. From 350, read as -10, the way to 90 is 100 degrees up against
// 260 down, so the values rise. From -84 the body reaches -88, has 2 degrees left, lands on -90
// and stays there.
INSTANTIATE_TEST_SUITE_P(
    Turns, LauncherTurnTest,
    ::testing::Values(
        // (3, 0): aim -90, reached downward from 0.
        TurnCase{"down from 0", "0", "", {3, 0}, {0, -4, -8, -12}},
        // (-3, 0): aim 90; from 350 the short way is up through 0.
        TurnCase{"across the wrap", "350", "", {-3, 0}, {-10, -6, -2, 2, 6}},
        // A step larger than what is left lands on the aim itself.
        TurnCase{"last step lands on the aim", "-84", "", {3, 0}, {-84, -88, -90, -90}},
        TurnCase{"rotationSpeed from the level", "0", R"(, "rotationSpeed": 10)", {3, 0}, {0, -10, -20}}),
    [](const auto& info) {
        std::string n = info.param.label;
        // GoogleTest accepts only letters, digits and underscores in these names, so "down from 0"
        // becomes "down_from_0". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Two separate reasons for a press to count as being on the UI: what lies under the finger, and a
// control that is selected while the finger is elsewhere.
struct UiPressCase {
    const char* label;
    Vec2 press;
    bool keepSelected;
};
void PrintTo(const UiPressCase& c, std::ostream* os) { *os << c.label; }
class LauncherUiTest : public LauncherTest, public ::testing::WithParamInterface<UiPressCase> {};

TEST_P(LauncherUiTest, PressOnTheUiNeverStartsAiming) {
    const UiPressCase& c = GetParam();
    OpenLauncher("", "0",
                 c.keepSelected ? R"(, {"id": "focus", "components": [{"type": "KeepSelected", "control": "button"}]})"
                                : "");
    Step();
    // Dragged out of the UI onto open space and released far from the launcher.
    script->Down(2, 0, c.press, PointSpace::World).Move(3, 0, {3, 3}, PointSpace::World).Up(4, 0);
    // Checked right after the press frame, because the guide would be shown there if aiming had
    // begun.
    Step();
    EXPECT_FALSE(guide->activeSelf());
    // The drag to (3, 3) and the lift. That point is about 4.24 units away, so the minimum
    // distance can't be what prevents the shot.
    Step(2);
    EXPECT_FALSE(Fired());
    EXPECT_EQ(launches, 0);
    EXPECT_NEAR(Z(launcher), 0, 1e-4);
}
// The second press is at (3, 0), which fires in the other tests, so only the selected control can
// hold it back.
INSTANTIATE_TEST_SUITE_P(Presses, LauncherUiTest,
                         ::testing::Values(UiPressCase{"press on a button", kOnButton, false},
                                           UiPressCase{"press while a control is selected", {3, 0}, true}),
                         [](const auto& info) { return glint::test::CaseName(info.param.label); });

TEST_F(LauncherTest, MissingReferencesAreReportedAndTheShotStillCounts) {
    // Opened directly, since OpenLauncher asserts that a guide and a projectile exist.
    Open({PlayScene(R"({"id": "launcher", "name": "Launcher", "components": [{"type": "LauncherBehavior"}]})")});
    LauncherBehavior::launchedListeners.Subscribe([this] { ++launches; });
    Step();
    for (const char* what : {"'guide' is not set", "'projectile' is not set", "no SnapTransform2D", "no AudioSource"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, what)) << what;
    Shot({3, 1}, {3, 1});
    EXPECT_EQ(launches, 1);
    // Unsnapped without its SnapTransform2D: atan2(1, 3) - 90.
    EXPECT_NEAR(Z(Object("Launcher")), std::atan2(1.0f, 3.0f) * 57.29578f - 90, 1e-3);
}

}  // namespace
