// Movable mirrors: lifting the finger over a spot slides the mirror there.
#include "element_fixture.h"

#include <cmath>

#include "elements/movable_mirror_behavior.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider2d.h"

namespace glint::test {
namespace {

// Spots A (where the mirror starts), B three units right, C right next to A, and D and E
// overlapping each other; the mirror itself has no collider.
constexpr const char* kMirrorScene = R"(
  {"id": "mirror", "position": [0, 0], "components": [{"type": "TranslationTransitioner"}]},
  {"id": "assembly", "components": [
     {"type": "AudioSource", "clip": "click", "playOnAwake": false},
     {"type": "MovableMirrorBehavior", "mirror": "mirror", "duration": 0.5, "firstCollider2D": "A"}],
   "children": [
     {"id": "A", "position": [0, 0], "components": [{"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}, {"type": "MovableMirrorPoints"}]},
     {"id": "B", "position": [3, 0], "components": [{"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}, {"type": "MovableMirrorPoints"}]},
     {"id": "C", "position": [0.25, 0.1], "components": [{"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}, {"type": "MovableMirrorPoints"}]},
     {"id": "D", "position": [-4, 0], "components": [{"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}, {"type": "MovableMirrorPoints"}]},
     {"id": "E", "position": [-4, 0.2], "components": [{"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}, {"type": "MovableMirrorPoints"}]}]})";

struct ReleaseCase {
    const char* label;
    Vec2 releaseAt;
    Vec3 mirrorEnd;
    bool sound;
    const char* disabledSpot;  // the one unselectable afterwards
};

class MovableMirrorTest : public ElementFixture {
protected:
    bool Selectable(const char* spot) { return Get<Collider2D>(spot)->enabled(); }
    bool Sounding() { return Get<AudioSource>("assembly")->isPlaying(); }
};

class MirrorReleaseTest : public MovableMirrorTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(MirrorReleaseTest, ReleaseOverASpotSlidesTheMirrorThere) {
    const ReleaseCase& c = GetParam();
    Open(kMirrorScene);
    script->Down(2, 0, ScreenOf({6, -6})).Move(3, 0, ScreenOf(c.releaseAt)).Up(4, 0);
    Step(4);
    EXPECT_EQ(Sounding(), c.sound);
    Step(40);
    EXPECT_TRUE(Near(At("mirror")->position(), c.mirrorEnd));
    for (const char* spot : {"A", "B", "C", "D", "E"})
        EXPECT_EQ(Selectable(spot), std::string(spot) != c.disabledSpot) << spot;
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Releases, MirrorReleaseTest, ::testing::Values(
    ReleaseCase{"FreeSpotTouchBegunElsewhere", {3, 0.2f}, {3, 0, 0}, true, "B"},
    ReleaseCase{"SpotUnderTheMirror", {-0.4f, 0}, {0, 0, 0}, false, "A"},
    ReleaseCase{"SpotTooCloseToMoveTo", {0.25f, 0.1f}, {0, 0, 0}, false, "C"},
    ReleaseCase{"NoSpot", {6, 6}, {0, 0, 0}, false, "A"},
    ReleaseCase{"TwoSpotsUnderTheFinger", {-4, 0.1f}, {0, 0, 0}, false, "A"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MovableMirrorTest, SpotChosenDuringAMoveSwapsAndSoundsButTheMoveFinishes) {
    Open(kMirrorScene);
    script->Tap(2, ScreenOf({3, 0}));
    Step(10);  // under way to B
    Get<AudioSource>("assembly")->Stop();
    script->Tap(12, ScreenOf({-4, 3}));  // nothing there
    Object("D")->transform()->setPosition({-4, 3, 0});  // now D alone is under the finger
    script->Tap(14, ScreenOf({-4, 3}));
    Step(5);
    EXPECT_TRUE(Sounding());
    EXPECT_FALSE(Selectable("D"));
    EXPECT_TRUE(Selectable("B"));
    Step(40);
    EXPECT_TRUE(Near(At("mirror")->position(), {3, 0, 0}));  // the second request was ignored
    // Once idle, a new choice moves it again.
    script->Tap(60, ScreenOf({-0.4f, 0}));
    Step(40);
    EXPECT_TRUE(Near(At("mirror")->position(), {0, 0, 0}));
    EXPECT_FALSE(Selectable("A"));
    EXPECT_TRUE(Selectable("D"));
}

TEST_F(MovableMirrorTest, TheMoveTakesItsDuration) {
    Open(kMirrorScene);
    script->Tap(2, ScreenOf({3, 0}));
    Step(2);
    int arrived = -1, moving = 0;
    for (int f = 3; f <= 60 && arrived < 0; ++f) {
        Step();
        float x = At("mirror")->position().x;
        if (x > 1e-4f && x < 3 - 1e-4f) ++moving;
        if (std::fabs(x - 3) < 1e-4f) arrived = f;
    }
    ASSERT_GT(arrived, 0) << "the mirror reached B";
    // 0.5 s at 60 frames a second, give or take the frame the tap is seen in.
    EXPECT_NEAR(arrived - 2, 30, 2);
    EXPECT_GE(moving, 27) << "in between for the whole duration, not a jump";
}

TEST_F(MovableMirrorTest, SpotWithoutAnAssemblyReportsTheMissingReceiver) {
    Open(R"({"id": "stray", "position": [2, 2], "components": [
      {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}, {"type": "MovableMirrorPoints"}]})");
    script->Tap(2, ScreenOf({2, 2}));
    Step(4);
    EXPECT_NE(Errors().find("PointSelected"), std::string::npos) << Errors();
}

}  // namespace
}  // namespace glint::test
