// A whole attempt on a small level read by the level loader: aim, shoot, lose the projectile
// out of the view, watch the fade, get the level back with a fresh launcher.
#include <gtest/gtest.h>

#include <string>

#include "core/launcher_behavior.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "play_fixture.h"

using namespace glint;
using glint::test::PlayScene;

namespace {

constexpr const char* kLevel = R"(
  {"id": "launcher", "name": "Launcher", "components": [
     {"type": "SnapTransform2D"},
     {"type": "AudioSource", "clip": "launch", "playOnAwake": false},
     {"type": "LauncherBehavior", "guide": "guide", "projectile": "ball"}]},
  {"id": "guide", "name": "Guide", "components": [{"type": "SpriteRenderer", "sprite": "box", "size": [0.1, 2]}]},
  {"id": "ball", "name": "Projectile", "components": [
     {"type": "Rigidbody2D", "gravityScale": 0, "isBullet": true},
     {"type": "CircleCollider2D", "radius": 0.25},
     {"type": "SpriteRenderer", "sprite": "circle", "size": [0.5, 0.5]},
     {"type": "BulletBehavior"}]},
  {"id": "area", "name": "PlayArea", "components": [
     {"type": "SpriteRenderer", "sprite": "box", "size": [16, 16], "color": [0, 0, 0, 0]},
     {"type": "AudioSource", "clip": "loss", "playOnAwake": false},
     {"type": "LoadLevelOffset", "offset": 0},
     {"type": "GameAreaBehavior"}]})";

class ShotAndReloadTest : public glint::test::PlayFixture {
protected:
    GameObject* launcher() const { return Object("Launcher"); }
    Rigidbody2D* ball() const { return Get<Rigidbody2D>("Projectile"); }
    AudioSource* lossSound() const { return Get<AudioSource>("PlayArea"); }
};

TEST_F(ShotAndReloadTest, MissedShotFadesAndReloadsTheLevelWithAFreshLauncher) {
    Open({PlayScene(kLevel)});
    const int whiteLayer = rt.project().LayerIndex("Projectile White");
    int launches = 0;
    LauncherBehavior::launchedListeners.Subscribe([&] { ++launches; });

    // Press and release 3 units to the right of the launcher, in consecutive frames.
    script->Down(2, 0, {3, 0}, PointSpace::World).Up(3, 0);
    Step(3);
    ASSERT_EQ(launches, 1);
    EXPECT_NEAR(ball()->velocity().x, 10, 1e-4);
    EXPECT_NEAR(ball()->velocity().y, 0, 1e-4);
    EXPECT_EQ(ball()->gameObject()->layer(), whiteLayer);
    EXPECT_TRUE(launcher()->GetComponent<AudioSource>()->isPlaying());
    EXPECT_NEAR(mathf::DeltaAngle(0, launcher()->transform()->eulerAngles().z), -90, 1e-4);

    // It flies out of the view on the right (x > 8.25) within a second.
    Ref<GameObject> oldLauncher = launcher();
    int frames = 0;
    while (!lossSound()->isPlaying() && frames++ < 120) Step();
    ASSERT_TRUE(lossSound()->isPlaying()) << "never left the view";
    EXPECT_GT(ball()->position().x, 8.25f);
    const float lostAt = Time::time;
    EXPECT_FLOAT_EQ(Get<SpriteRenderer>("PlayArea")->color.a, 0);

    // A quarter of the way into the default half-second fade.
    Step(15);
    EXPECT_NEAR(Time::time - lostAt, 0.25f, 1e-4);
    EXPECT_NEAR(Get<SpriteRenderer>("PlayArea")->color.a, 0.125f, 1e-3);

    const int loads = rt.scenes().loadCount();
    while (rt.scenes().loadCount() == loads && frames++ < 240) Step();
    ASSERT_EQ(rt.scenes().loadCount(), loads + 1) << "no reload";
    EXPECT_NEAR(Time::time - lostAt, 0.5f, 1 / 60.0f + 1e-4) << "reloaded in the first frame at or after the fade";
    EXPECT_EQ(rt.scenes().activeIndex(), 0);

    // The same level, fresh.
    EXPECT_FALSE(oldLauncher) << "the old level is gone";
    ASSERT_NE(launcher(), nullptr);
    EXPECT_EQ(ball()->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(ball()->gameObject()->layer(), 0);
    EXPECT_EQ(ball()->transform()->position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(Get<SpriteRenderer>("PlayArea")->color.a, 0);
    Step();
    EXPECT_FALSE(Object("Guide")->activeSelf());

    // A release within the minimum distance of the fresh launcher fires nothing.
    int f = script->frame();
    script->Down(f + 1, 0, {1.5f, 0}, PointSpace::World).Up(f + 2, 0);
    Step(3);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(ball()->velocity(), (Vec2{0, 0}));
    EXPECT_FALSE(launcher()->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(Object("Guide")->activeSelf());
    EXPECT_TRUE(Errors().empty()) << Errors();
}

}  // namespace
