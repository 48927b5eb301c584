// Rotation controls: direct drags in snapped steps, and remote controls that send "RotateBy".
#include "element_fixture.h"
#include "elements/play_audio_on_rotate.h"

#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody2d.h"

namespace glint::test {
namespace {

float Z(Transform* t) { return t->eulerAngles().z; }

// Gizmo at the origin (screen 360, 640), turned to 30, default 22.5 degree steps.
constexpr const char* kGizmo = R"(
  {"id": "gizmo", "rotation": 30, "components": [{"type": "SnapTransform2D"},
     {"type": "CircleCollider2D", "radius": 4, "isTrigger": true}, {"type": "RotateGizmoBehavior"}]})";

TEST_F(ElementFixture, GizmoTurnsByTheSweptAngleFromThePressSnapped) {
    Open(kGizmo);
    struct Drag {
        Vec2 offset;  // screen pixels from the centre
        float z;      // snapped world angle afterwards
    };
    // 30 + 90 = 120 -> 112.5; 30 + 180 = 210 -> 202.5; 30 - 90 = -60 -> -67.5; back: 30 -> 22.5.
    const Drag drags[] = {{{0, 100}, 112.5f}, {{-100, 0}, 202.5f}, {{0, -100}, -67.5f}, {{100, 0}, 22.5f}};
    const Vec2 centre{360, 640};
    script->Down(2, 0, centre + Vec2{100, 0});
    int frame = 3;
    for (const auto& d : drags) script->Move(frame++, 0, centre + d.offset);
    Step(2);
    EXPECT_TRUE(SameAngle(Z(At("gizmo")), 30));  // a press alone turns nothing
    for (const auto& d : drags) {
        Step();
        EXPECT_TRUE(SameAngle(Z(At("gizmo")), d.z)) << "offset " << d.offset.x << ", " << d.offset.y;
    }
}

TEST_F(ElementFixture, GizmoIgnoresATouchThatBeginsOffTheHandle) {
    Open(kGizmo);
    script->Down(2, 0, {360 + 300, 640}).Move(3, 0, {360 + 300, 640 + 300});
    Step(4);
    EXPECT_TRUE(SameAngle(Z(At("gizmo")), 30));
}

TEST_F(ElementFixture, GizmoFollowsTheMouseFromAPressAnywhereWhileNoFingerIsDown) {
    Open(kGizmo);
    platform.input->touchEmulation = false;  // else the mouse is a finger and takes the touch path
    const Vec2 centre{360, 640};
    script->MouseDown(2, 0, centre + Vec2{300, 0})  // far off the handle: the mouse needs no hit
        .MouseMove(3, centre + Vec2{0, 300})
        .MouseUp(4, 0)
        .MouseMove(5, centre + Vec2{-300, 0});
    Step(2);
    EXPECT_TRUE(SameAngle(Z(At("gizmo")), 30)) << "a press alone turns nothing";
    Step();
    EXPECT_TRUE(SameAngle(Z(At("gizmo")), 112.5f)) << "30 + 90, snapped";
    Step(2);
    EXPECT_TRUE(SameAngle(Z(At("gizmo")), 112.5f)) << "released: moving the mouse turns nothing";
}

// A touch that begins off the handle and slides onto it is dragged without a press of its own:
// from the last press on the handle, initially the screen origin at angle 0.
TEST_F(ElementFixture, GizmoTouchSlidingOnFromOffTheHandleTurnsFromTheLastPress) {
    Open(kGizmo);
    const Vec2 centre{360, 640};
    script->Down(2, 0, centre + Vec2{300, 0}).Move(3, 0, centre + Vec2{100, 0});
    Step(2);
    EXPECT_TRUE(SameAngle(Z(At("gizmo")), 30)) << "off the handle";
    Step();
    // From (0, 0) to (460, 640) seen from the centre (360, 640): 0 + 119.4 degrees -> 112.5.
    EXPECT_TRUE(SameAngle(Z(At("gizmo")), 112.5f)) << Z(At("gizmo"));
}

TEST_F(ElementFixture, DragPointsTheObjectAtTheFingerFromTheNextFrame) {
    Open(R"({"id": "dial", "components": [{"type": "SnapTransform2D"},
      {"type": "CircleCollider2D", "radius": 1, "isTrigger": true}, {"type": "RotateOnDrag"}]})");
    const Vec2 centre{360, 640};
    script->Down(2, 0, centre + Vec2{0, 20})   // on the dial, straight up
        .Move(3, 0, centre + Vec2{0, 200})
        .Move(4, 0, centre + Vec2{3, -3})      // within 5 pixels of the centre: ignored
        .Move(5, 0, centre + Vec2{-200, 10})
        .Up(6, 0, centre + Vec2{0, -200})      // the release frame still turns
        .Down(8, 0, centre + Vec2{300, 0})     // off the dial: no drag
        .Move(9, 0, centre + Vec2{0, 200});
    const float expected[] = {0, 0, 90, 90, 180, -90, -90, -90, -90};
    for (int f = 1; f <= 9; ++f) {
        Step();
        EXPECT_TRUE(SameAngle(Z(At("dial")), expected[f - 1])) << "frame " << f;
    }
}

// A target with a half-second rotation and a sound, and the three remote controls.
constexpr const char* kRemote = R"(
  {"id": "target", "position": [5, 5], "components": [{"type": "RotationTransitioner", "duration": 0.5},
     {"type": "AudioSource", "clip": "rotate", "playOnAwake": false}, {"type": "PlayAudioOnRotate"}]},
  {"id": "tap", "position": [-5, 5], "components": [{"type": "CircleCollider2D", "radius": 1, "isTrigger": true},
     {"type": "RotateTargetOnTap", "target": "target"}]},
  {"id": "bumper", "position": [0, -5], "components": [{"type": "BoxCollider2D", "size": [2, 2]},
     {"type": "RotateTargetOnHit", "target": "target"}]},
  {"id": "gate", "position": [0, 5], "components": [{"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true},
     {"type": "RotateTargetOnHit", "target": "target", "angleIncrement": -30}]},
  {"id": "ball", "position": [0, -9], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
     {"type": "CircleCollider2D", "radius": 0.25}]},
  {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "hold", "name": "HoldButton", "components": [
      {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]},
      {"type": "Image"},
      {"type": "RotateTargetOnHoldUI", "target": "target", "angleIncrement": 90},
      {"type": "PointerEvents",
       "onPointerDown": [{"target": "hold", "component": "RotateTargetOnHoldUI", "method": "OnPointerDown"}],
       "onPointerUp": [{"target": "hold", "component": "RotateTargetOnHoldUI", "method": "OnPointerUp"}]}]}]})";

TEST_F(ElementFixture, TapTurnsTheTargetOnceAndASecondTapDuringTheTurnIsLost) {
    Open(kRemote);
    script->Tap(2, ScreenOf({-5, 5})).Tap(10, ScreenOf({-5, 5}));
    Step(3);
    EXPECT_TRUE(Get<AudioSource>("target")->isPlaying());
    Step(60);
    EXPECT_TRUE(SameAngle(Z(At("target")), 45));
    script->Tap(70, ScreenOf({-5, 5}));
    Step(50);
    EXPECT_TRUE(SameAngle(Z(At("target")), 90));
    EXPECT_EQ(Errors(), "");
}

TEST_F(ElementFixture, TheTurnSoundStartsOnlyWhenItIsNotAlreadyPlaying) {
    Open(kRemote);
    Step();
    auto* source = Get<AudioSource>("target");
    auto* player = Get<PlayAudioOnRotate>("target");
    player->RotateBy(45);
    Step(3);
    ASSERT_TRUE(source->isPlaying());
    const float into = source->time();
    ASSERT_GT(into, 0.0f);
    player->RotateBy(45);
    EXPECT_GE(source->time(), into) << "a turn during the sound does not restart it";
    while (source->isPlaying()) Step();
    player->RotateBy(45);
    EXPECT_TRUE(source->isPlaying()) << "the next turn after it ended plays it again";
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(ElementFixture, ContactsAndTriggerEntriesTurnTheTarget) {
    Open(kRemote);
    Step();
    // The ball hits the bumper (+15), then, placed past it, flies through the gate (-30).
    Get<Rigidbody2D>("ball")->setVelocity({0, 10});
    Step(60);
    EXPECT_TRUE(SameAngle(Z(At("target")), 15));
    At("ball")->setPosition({0, 2});
    Get<Rigidbody2D>("ball")->setVelocity({0, 10});
    Step(60);
    EXPECT_TRUE(SameAngle(Z(At("target")), -15));
    EXPECT_EQ(Errors(), "");
}

TEST_F(ElementFixture, HoldingTheButtonTurnsStepAfterStepAndTheLastTurnFinishes) {
    Open(kRemote);
    script->Down(2, 0, {50, 50}).Up(42, 0);  // about 0.67 s: into the second turn
    Step(100);
    EXPECT_TRUE(SameAngle(Z(At("target")), 180));
    EXPECT_EQ(Errors(), "");
}

TEST_F(ElementFixture, RotateByToATargetThatCannotTurnIsReported) {
    Open(R"({"id": "plain", "position": [5, 5]},
      {"id": "tap", "position": [-5, 5], "components": [{"type": "CircleCollider2D", "radius": 1, "isTrigger": true},
        {"type": "RotateTargetOnTap", "target": "plain"}]},
      {"id": "loose", "position": [-5, -5], "components": [{"type": "CircleCollider2D", "radius": 1, "isTrigger": true},
        {"type": "RotateTargetOnTap"}]})");
    script->Tap(2, ScreenOf({-5, 5})).Tap(5, ScreenOf({-5, -5}));
    Step(8);
    EXPECT_NE(Errors().find("RotateBy"), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("has no target to turn"), std::string::npos) << Errors();
}

}  // namespace
}  // namespace glint::test
