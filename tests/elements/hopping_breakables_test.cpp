// Waypoint hopping, breakables, tappables and the drag toggle, driven by real contacts and a
// scripted finger.
#include "element_fixture.h"

#include <filesystem>
#include <functional>

#include "elements/breakable_behavior.h"
#include "elements/transition_transform_on_hit.h"
#include "platform/data/level_data.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"

namespace glint::test {
namespace {

// A bouncy ball sent up at a block; each bounce ends one contact.
std::string BallAndBlock(const std::string& blockComponents, const std::string& more = "") {
    // The result is a bare run of objects with no brackets around it. blockComponents follows the
    // collider's trailing comma, so it must hold at least one component, and more must start with
    // its own comma. With gravityScale 0 the ball keeps the velocity a test gives it until it hits
    // something.
    return R"({"id": "ball", "position": [0, -4], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "CircleCollider2D", "radius": 0.25, "material": "Bouncy"}]},
      {"id": "block", "position": [0, 0], "components": [{"type": "BoxCollider2D", "size": [2, 0.5], "material": "Bouncy"}, )" +
           blockComponents + "]}" + more;
}

// Adds a repeatable contact to ElementFixture. The helper relies on the ids "ball" and "block", so
// a level opened here has to come from BallAndBlock or use the same ids.
class ContactFixture : public ElementFixture {
protected:
    // Sends the ball up from below the block's start and lets it bounce once.
    void Bounce() {
        // The ball is placed relative to where the block is now, because a hopping block moves
        // between bounces. From 2 below, the gap between the two surfaces is 2 - 0.25 - 0.25 = 1.5
        // units, which a speed of 10 covers in 0.15 s, well within the 30 frames that follow.
        At("ball")->setPosition({At("block")->position().x, At("block")->position().y - 2, 0});
        Get<Rigidbody2D>("ball")->setVelocity({0, 10});
        Step(30);
        Get<Rigidbody2D>("ball")->setVelocity({0, 0});
        // Parked far away with no velocity, the ball cannot touch the block again before the next
        // call, so one call gives one contact end.
        At("ball")->setPosition({20, 20, 0});
        Step(40);  // any hop finishes
    }
};

// One row of the parameter table. hits is what the level asks for and breaksAt is the bounce that
// must end the block. They differ only for 0 hits, which still takes one bounce.
struct BreakCase {
    const char* label;
    int hits;
    bool disableOnly;
    int breaksAt;  // bounce number
};

// ContactFixture supplies the level and the bounce, WithParamInterface supplies GetParam, and each
// BreakCase runs as a test of its own.
class BreakableTest : public ContactFixture, public ::testing::WithParamInterface<BreakCase> {};

// Checks both sides of the limit: the block must survive every bounce before breaksAt and be gone
// after that one. With 3 hits, bounces 1 and 2 leave it active and bounce 3 switches it off.
TEST_P(BreakableTest, BreaksAtTheRightContactEnd) {
    const BreakCase& c = GetParam();
    Open(BallAndBlock(R"({"type": "BreakableBehavior", "hits": )" + std::to_string(c.hits) +
                      R"(, "disableOnly": )" + (c.disableOnly ? "true" : "false") + "}"));
    Step();
    // When breaksAt is 1 the loop body never runs, so the zero-hit block goes straight to the
    // bounce that breaks it.
    for (int n = 1; n < c.breaksAt; ++n) {
        Bounce();
        // An assertion rather than an expectation, since the next line dereferences the object and
        // a block destroyed too early would give a null pointer.
        ASSERT_NE(Object("block"), nullptr) << "bounce " << n;
        EXPECT_TRUE(Object("block")->activeSelf()) << "bounce " << n;
    }
    Bounce();
    // The two endings look different from outside: with disableOnly the object can still be found
    // but is inactive, otherwise looking it up gives null.
    if (c.disableOnly) {
        ASSERT_NE(Object("block"), nullptr);
        EXPECT_FALSE(Object("block")->activeSelf());
        Bounce();  // a deactivated breakable is out of play: the ball flies through
        EXPECT_GT(At("ball")->position().y, 0.0f);
    } else {
        EXPECT_EQ(Object("block"), nullptr);
    }
}

// The lambda turns each label into the test's name suffix, so labels must be unique and made of
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Counts, BreakableTest, ::testing::Values(
    BreakCase{"ThreeHits", 3, true, 3}, BreakCase{"ZeroHits", 0, true, 1}, BreakCase{"Destroyed", 2, false, 2}),
    [](const auto& info) { return std::string(info.param.label); });

// Starts with a comma because it is passed as the second argument of BallAndBlock. Each waypoint
// has a SpriteRenderer so a test can see which ones are used up, and the differing rotations show
// that a hop copies the angle as well as the position.
constexpr const char* kWaypoints = R"(,
  {"id": "w0", "position": [3, 0], "rotation": 90, "components": [{"type": "SpriteRenderer"}]},
  {"id": "w1", "position": [3, 4], "rotation": 350, "components": [{"type": "SpriteRenderer"}]},
  {"id": "w2", "position": [-3, 4], "components": [{"type": "SpriteRenderer"}]})";

TEST_F(ContactFixture, HoppingElementVisitsEachWaypointOnceThenLeavesPlay) {
    Open(BallAndBlock(R"({"type": "TransformTransitioner", "duration": 0.25},
        {"type": "TransitionTransformOnHit", "waypoints": ["w0", "w1", "w2"]})", kWaypoints));
    Step();
    // The block leaves its own layer while it glides, so the layer is noted now to detect both the
    // start and the end of a hop.
    const int own = Object("block")->layer();
    const char* names[] = {"w0", "w1", "w2"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        // The steps of Bounce are spelled out here because that helper runs on until the hop is
        // over, and the layer during the glide has to be seen.
        At("ball")->setPosition({At("block")->position().x, At("block")->position().y - 2, 0});
        Get<Rigidbody2D>("ball")->setVelocity({0, 10});
        // Step until the element starts gliding: it is on "Shadow Caster" while it does.
        int frames = 0;
        while (Object("block")->layer() == own && frames++ < 60) Step();
        // If no contact came within 60 frames the loop gave up with the layer unchanged, and this
        // line reports it.
        EXPECT_EQ(Object("block")->layer(), Layer("Shadow Caster"));
        Get<Rigidbody2D>("ball")->setVelocity({0, 0});
        At("ball")->setPosition({20, 20, 0});
        // Thirty frames are half a second, twice the 0.25 s glide, so the block has landed and has
        // its own layer back.
        Step(30);
        EXPECT_EQ(Object("block")->layer(), own);
        EXPECT_TRUE(Near(At("block")->position(), At(names[i])->position()));
        EXPECT_TRUE(SameAngle(At("block")->eulerAngles().z, At(names[i])->eulerAngles().z));
        // Waypoints up to and including the one just reached are hidden, later ones still show.
        // After the hop to w1 (i = 1), w0 and w1 are off and w2 is on.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Get<SpriteRenderer>(names[k])->enabled(), k > i) << names[k];
    }
    // All three waypoints are spent, so a fourth contact end has nowhere to send the block and
    // deactivates it.
    Bounce();
    EXPECT_FALSE(Object("block")->activeSelf());
    EXPECT_EQ(Errors(), "");
}

TEST_F(ContactFixture, AContactEndingMidGlideNeitherRedirectsNorSkipsAWaypoint) {
    Open(BallAndBlock(R"({"type": "TransformTransitioner", "duration": 0.5},
        {"type": "TransitionTransformOnHit", "waypoints": ["w0", "w1", "w2"]})", kWaypoints));
    Step();
    const int own = Object("block")->layer();
    // Returns on the first frame the block is off its own layer, with the ball already parked, so
    // the caller takes over early in the glide. It also returns after 60 frames without a hop,
    // which is why the first call is followed by an assertion on the layer.
    auto hopStarts = [&] {
        At("ball")->setPosition({At("block")->position().x, At("block")->position().y - 2, 0});
        Get<Rigidbody2D>("ball")->setVelocity({0, 10});
        for (int frames = 0; Object("block")->layer() == own && frames < 60; ++frames) Step();
        Get<Rigidbody2D>("ball")->setVelocity({0, 0});
        At("ball")->setPosition({20, 20, 0});
    };
    hopStarts();
    ASSERT_EQ(Object("block")->layer(), Layer("Shadow Caster"));
    Step(10);  // a third of the way to w0
    ASSERT_FALSE(Near(At("block")->position(), At("w0")->position()));
    // Another contact ends while it glides (the ball grazing it again).
    Get<TransitionTransformOnHit>("block")->OnContactEnd(Collision2D{});
    EXPECT_EQ(Object("block")->layer(), Layer("Shadow Caster"));
    // The glide lasts 0.5 s, or 30 frames, and about 20 remain. Had the extra contact restarted it
    // or sent it to w1, the checks below would find the block elsewhere or w1 already hidden.
    Step(40);
    EXPECT_TRUE(Near(At("block")->position(), At("w0")->position())) << "the hop under way finished";
    EXPECT_EQ(Object("block")->layer(), own);
    EXPECT_FALSE(Get<SpriteRenderer>("w0")->enabled());
    EXPECT_TRUE(Get<SpriteRenderer>("w1")->enabled()) << "w1 is still ahead";
    hopStarts();
    Step(40);
    EXPECT_TRUE(Near(At("block")->position(), At("w1")->position())) << "the next hop goes to w1, not w2";
    EXPECT_EQ(Errors(), "");
}

// An empty list behaves like one already used up: the first contact end deactivates the block
// without a hop.
TEST_F(ContactFixture, HoppingElementWithNoWaypointsLeavesPlayAtTheFirstContactEnd) {
    Open(BallAndBlock(R"({"type": "TransformTransitioner"}, {"type": "TransitionTransformOnHit", "waypoints": []})"));
    Step();
    Bounce();
    EXPECT_FALSE(Object("block")->activeSelf());
}

// A tappable with two listeners, one of them itself.
constexpr const char* kTappable = R"(
  {"id": "pad", "position": [0, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true},
     {"type": "ElementProbe"}, {"type": "TappableBehavior", "listeners": ["pad", "ear"]}]},
  {"id": "ear", "position": [8, 8], "components": [{"type": "ElementProbe"}]})";

// The script receives the input source before the level loads and names absolute frames, so the
// expected count can be worked out from the frame numbers alone.
struct TapCase {
    const char* label;
    std::function<void(ScriptedInput&)> script;
    int taps;  // on the pad and, as many, on the listener
};

TEST_F(ElementFixture, TappableNotifiesWhileAFingerRestsOnIt) {
    // The scripts capture this by reference, so it has to be declared before the table and outlive
    // it.
    const Vec2 on = ScreenOf({0, 0});
    const TapCase cases[] = {
        // Down at 2, resting 3..6 (four stationary frames), lifted at 7.
        {"resting finger", [&](ScriptedInput& s) { s.Down(2, 0, on).Up(7, 0); }, 4},
        {"sliding finger", [&](ScriptedInput& s) {
             // The finger shifts by a different offset on every frame from 2 to 6, so it is never
             // stationary and no tap counts. The moves are scripted before the press, as order
             // comes from the frame numbers, not from the calls.
             for (int f = 2; f < 7; ++f) s.Move(f, 0, on + Vec2{float(f), 0});
             s.Down(1, 0, on).Up(7, 0);
         }, 0},
        {"quick tap", [&](ScriptedInput& s) { s.Tap(2, on); }, 0},
        {"resting elsewhere", [&](ScriptedInput& s) { s.Down(2, 0, ScreenOf({5, -5})).Up(7, 0); }, 0},
        {"mouse held and moving", [&](ScriptedInput& s) {
             // Unlike a finger, a held mouse button counts while it moves and also on the frame of
             // the press: frames 2 to 6 give 5.
             s.MouseDown(2, 0, on);
             for (int f = 3; f < 7; ++f) s.MouseMove(f, on + Vec2{float(f), 0});
             s.MouseUp(7, 0);
         }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A separate runtime and project for each case keep tap counts and frame numbers from
        // carrying over to the next.
        Runtime local;
        TempProject files;
        files.WriteScenes({std::string(R"({"objects": [)") + kElementStage + "," + kTappable + "]}"}, kElementProject);
        Platform p = InstallPlatform(local, PlatformOptions{files.root(), RenderOptions::Headless()});
        auto input = std::make_shared<ScriptedInput>();
        c.script(*input);
        p.input->SetSource(input);
        local.scenes().Load(0);
        // Ten frames run past the last scripted event at frame 7, so a notification after the
        // release would show up as an extra tap.
        local.RunFrames(10, 1 / 60.0f);
        // The pad lists itself as a listener, and equal counts on both probes show that each
        // listener is told once per notification.
        EXPECT_EQ(local.Find("pad")->GetComponent<ElementProbe>()->taps, c.taps);
        EXPECT_EQ(local.Find("ear")->GetComponent<ElementProbe>()->taps, c.taps);
    }
}

TEST_F(ElementFixture, TapPlaysTheAnimationState) {
    Open(R"({"id": "flower", "components": [{"type": "SpriteRenderer"}, {"type": "CircleCollider2D", "radius": 1},
      {"type": "Animator", "states": [{"name": "idle"}, {"name": "bloom", "duration": 1}], "defaultState": "idle"},
      {"type": "AnimateOnTap", "animationState": "bloom"}]})");
    // The press lands inside the circle of radius 1 and the release far outside it. After 3 frames
    // only the press has happened and "bloom" must not be playing; after 5 the release has
    // happened and it must be.
    script->Down(2, 0, ScreenOf({0.5f, 0})).Up(4, 0, ScreenOf({6, 6}));  // released anywhere
    Step(3);
    EXPECT_FALSE(Get<Animator>("flower")->IsInState("bloom"));
    Step(2);
    EXPECT_TRUE(Get<Animator>("flower")->IsInState("bloom"));
}

// The four flags after once are the target's expected active state at four moments, in the order
// they are sampled.
struct DragCase {
    const char* label;
    bool enableOnDrag, once;
    bool atRest, whileDown, afterFirstRelease, whileSecondDown;
};

TEST_F(ElementFixture, DragTogglesTheTargetOutsideTheInterface) {
    const DragCase cases[] = {
        {"show on drag", true, false, false, true, false, true},
        {"hide on drag", false, false, true, false, true, false},
        {"only once", true, true, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Runtime local;
        TempProject files;
        files.WriteScenes({std::string(R"({"objects": [)") + kElementStage + R"(,
          {"id": "guide"},
          {"id": "toggle", "components": [{"type": "EnableDisableTargetOnDrag", "target": "guide",
            "enableOnDrag": )" + (c.enableOnDrag ? "true" : "false") + R"(, "once": )" + (c.once ? "true" : "false") + "}]}]}"},
                          kElementProject);
        Platform p = InstallPlatform(local, PlatformOptions{files.root(), RenderOptions::Headless()});
        auto input = std::make_shared<ScriptedInput>();
        // Samples are taken after 2, 4, 7 and 10 frames, so each falls between two of the events
        // at frames 3, 6 and 9.
        input->Down(3, 0, {100, 100}).Up(6, 0).Down(9, 0, {100, 100});
        p.input->SetSource(input);
        local.scenes().Load(0);
        GameObject* guide = nullptr;
        for (GameObject* go : local.objects())
            if (go->name() == "guide") guide = go;
        local.RunFrames(2, 1 / 60.0f);
        // The level does not mark the guide inactive, so a false here means the toggle itself hid
        // it before any touch.
        EXPECT_EQ(guide->activeSelf(), c.atRest);
        local.RunFrames(2, 1 / 60.0f);
        EXPECT_EQ(guide->activeSelf(), c.whileDown);
        local.RunFrames(3, 1 / 60.0f);
        EXPECT_EQ(guide->activeSelf(), c.afterFirstRelease);
        local.RunFrames(3, 1 / 60.0f);
        // With once set, the second press changes nothing: the guide stays hidden as the first
        // release left it.
        EXPECT_EQ(guide->activeSelf(), c.whileSecondDown);
    }
}

TEST_F(ElementFixture, DragToggleIgnoresAReleaseOverTheInterface) {
    Open(R"({"id": "guide"},
      {"id": "toggle", "components": [{"type": "EnableDisableTargetOnDrag", "target": "guide"}]},
      {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "button", "components": [
          {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]},
          {"type": "Image"}]}]})");
    // The first drag starts in the open and is released at (50, 50), inside the 100 by 100 button
    // in the corner. The second starts and ends in the open, so its release at frame 8 does hide
    // the guide.
    script->Down(2, 0, {400, 600}).Move(3, 0, {50, 50}).Up(4, 0).Down(6, 0, {400, 600}).Up(8, 0);
    Step(5);
    EXPECT_TRUE(Object("guide")->activeSelf());  // the release over the button was ignored
    Step(4);
    EXPECT_FALSE(Object("guide")->activeSelf());
}

}  // namespace
}  // namespace glint::test

namespace {

using glint::BreakablePips;
using glint::LoadError;
using glint::ReadJsonFile;

// The shipped breakable's pips read on a phone: at least 6 px across on a screen 390 points
// wide at the game's 9:16 (the narrowest height per width it is laid out for), where the
// camera's view height fills the screen height.
TEST(BreakableLook, ShippedPipsAreAtLeastSixPixelsOnAPhone) {
    nlohmann::json breakable, camera;
    std::vector<LoadError> errors;
    const std::filesystem::path templates = std::filesystem::path(GLINT_ASSETS_DIR) / "templates";
    ASSERT_TRUE(ReadJsonFile((templates / "c_breakable.json").string(), breakable, errors));
    ASSERT_TRUE(ReadJsonFile((templates / "camera.json").string(), camera, errors));
    // Negative values mean not found, so a template that lacks the component fails the assertions
    // below instead of giving a meaningless size.
    float pip = -1, viewHeight = -1;
    // A template that leaves out pipSize gets the component's own default, so the size measured is
    // the one in use either way.
    for (auto& c : breakable["components"])
        if (c["type"] == "BreakablePips") pip = c.value("pipSize", BreakablePips{}.pipSize);
    // orthographicSize is half the height of the view, hence the doubling.
    for (auto& c : camera["components"])
        if (c["type"] == "Camera") viewHeight = 2 * c["orthographicSize"].get<float>();
    ASSERT_GT(pip, 0);
    ASSERT_GT(viewHeight, 0);
    // The screen is 390 * 16 / 9, about 693 px high. If the view were 10 units high, a unit would
    // be about 69 px and a pip would need to be at least 0.087 units across.
    const float pixelsPerUnit = (390.0f * 16 / 9) / viewHeight;
    EXPECT_GE(pip * pixelsPerUnit, 6.0f) << pip << " units at " << pixelsPerUnit << " px a unit";
}

}  // namespace
