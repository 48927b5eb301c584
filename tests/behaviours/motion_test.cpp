// Starting velocity, constant pulls, pushed copies, orbiting, spinning, scaling and following,
// on one 1/50 s physics step per frame.
#include <gtest/gtest.h>

#include <cmath>

#include "behaviours/orbit_target.h"
#include "behaviours/scale_over_time.h"
#include "behaviours/set_initial_velocity.h"
#include "behaviours_fixture.h"
#include "support/case_name.h"

using namespace glint;
using namespace glint::test;

namespace {

// Each test places a few objects, lets a known number of frames pass and compares velocity or
// placement with values worked out by hand. With one physics step of 0.02 s per frame and gravity
// off, a frame count converts directly into seconds, and nothing but the behaviour under test and
// the collisions set up here moves a body. The first half covers behaviours that drive a rigid
// body, the second those that change the transform. Where a behaviour has several settings or
// variants, a parameter struct holds the input next to the expected result.
class Motion : public BehavioursTest {};

// `placement` is a JSON fragment without a leading comma and may be empty. `extra` must hold at
// least one component, because a comma is always written before it.
std::string Body(const std::string& id, const std::string& placement, const std::string& extra) {
    return R"({"id": ")" + id + "\"" + (placement.empty() ? "" : ", " + placement) +
           R"(, "components": [{"type": "Rigidbody2D", "gravityScale": 0}, )" + extra + "]}";
}

struct VelocityCase {
    const char* name;
    const char* placement;
    // Pasted in directly after the type, so a setting that is not empty starts with its own comma.
    // An empty one tests the defaults.
    const char* settings;
    Vec2 velocity;
};

class InitialVelocity : public Motion, public ::testing::WithParamInterface<VelocityCase> {};

TEST_P(InitialVelocity, TurnsTheLocalDirectionByTheRotationOnly) {
    const auto& c = GetParam();
    Open({Scene({Body("shot", c.placement, std::string(R"({"type": "SetInitialVelocity")") + c.settings + "}")})});
    Step();
    Vec2 v = Get<Rigidbody2D>("shot")->velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 1e-4);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-4);
    EXPECT_EQ(Errors(), "");
}

// By default the body goes along its local up at speed 10, so a quarter turn gives (-10, 0). The
// direction is normalized before the speed is applied: (3, 4) has length 5, becomes (0.6, 0.8) and
// at speed 5 gives (3, 4). The depth-only direction has a length and so raises no error, but all
// its speed lies along z, which a 2D body does not have.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitialVelocity,
    ::testing::Values(VelocityCase{"DefaultsTurnedAQuarter", R"("rotation": 90)", "", {-10, 0}},
                      VelocityCase{"ScaleAndPositionDoNotCount", R"("position": [4, 4], "scale": [3, 0.5])",
                                   R"(, "localDir": [3, 4, 0], "speed": 5)", {3, 4}},
                      VelocityCase{"DepthOnlyIsNotZeroButGivesNoPlanarSpeed", "", R"(, "localDir": [0, 0, 5])", {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motion, AZeroDirectionIsReportedAndTheComponentSwitchesOff) {
    Open({Scene({Body("shot", "", R"({"type": "SetInitialVelocity", "localDir": [0, 0, 0]})")})});
    // Several frames, so that an error repeated on every frame would show up in the count.
    Step(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Local Direction not set"));
    EXPECT_FALSE(Get<SetInitialVelocity>("shot")->enabled());
    EXPECT_EQ(Get<Rigidbody2D>("shot")->velocity(), (Vec2{0, 0}));
}

struct PullCase {
    const char* type;
    const char* strengthSetting;  // "" for the default
    // The expected constant force; the bodies have mass 1, so it is also the acceleration.
    float force;
};

class Pullers : public Motion, public ::testing::WithParamInterface<PullCase> {};

TEST_P(Pullers, PushWithAConstantForceTowardTheTargetWhateverTheDistance) {
    const auto& c = GetParam();
    std::string puller = std::string(R"({"type": ")") + c.type + R"(", "target": )";
    // The goals are 1 and 80 units away, both straight above their bodies. Equal results therefore
    // rule out any influence of distance, and the sideways speed has to stay zero.
    Open({Scene({Body("near", R"("position": [0, 0])", puller + R"("nearGoal")" + c.strengthSetting + "}"),
                 Body("far", R"("position": [10, 0])", puller + R"("farGoal")" + c.strengthSetting + "}"),
                 R"({"id": "nearGoal", "position": [0, 1]})", R"({"id": "farGoal", "position": [10, 80]})"})});
    Step(5);
    for (const char* name : {"near", "far"}) {
        Vec2 v = Get<Rigidbody2D>(name)->velocity();
        EXPECT_NEAR(v.x, 0, 1e-5) << name;
        // A force of 15 gives 5 * 15 * 0.02 = 1.5. In those five steps the near body rises by less
        // than 0.1 units, so it does not reach its goal, where the pull would turn round.
        EXPECT_NEAR(v.y, 5 * c.force * kStep, 1e-4) << name << ": force / mass per step";
    }
}

INSTANTIATE_TEST_SUITE_P(Types, Pullers,
                         ::testing::Values(PullCase{"AccelerateToTarget", "", 3}, PullCase{"GravitateToTarget", "", 15},
                                           PullCase{"AccelerateToTarget", R"(, "magnitude": 7)", 7},
                                           PullCase{"GravitateToTarget", R"(, "acceleration": 2)", 2}),
                         [](const auto& info) {
                             const std::string strength = info.param.strengthSetting;
                             // Each type appears twice, and test names must be unique within a
                             // suite, so the cases with an explicit strength get it added to their
                             // name.
                             return info.param.type + (strength.empty() ? "" : glint::test::CaseName(strength));
                         });

TEST_F(Motion, APulledBodyOvershootsAndComesBack) {
    Open({Scene({Body("ball", R"("position": [-2, 0])", R"({"type": "GravitateToTarget", "target": "goal"})"),
                 R"({"id": "goal"})"})});
    float maxX = -2, minXAfter = 0;
    bool passed = false;
    // These 200 frames are 4 s. From 2 units away, a constant 15 takes about 0.52 s to reach the
    // goal and about 2.1 s for a full swing there and back, so there is ample time for the return.
    for (int i = 0; i < 200; ++i) {
        Step();
        float x = Object("ball")->transform()->position().x;
        maxX = std::max(maxX, x);
        // The minimum counts only once the body is clearly beyond the goal; otherwise its start at
        // -2 would already satisfy the last check.
        if (x > 0.5f) passed = true;
        if (passed) minXAfter = std::min(minXAfter, x);
    }
    EXPECT_GT(maxX, 1.5f);
    EXPECT_LT(minXAfter, -1.5f);
}

// The hitter comes from the right at 5 and bounces back off the pusher, so the copy goes on to
// the left; or it just touches the pusher at rest.
struct PushCase {
    const char* name;
    const char* hitterAt;
    Vec2 hitterVelocity;
    Vec2 copyVelocity;
};

class Push : public Motion, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Push, LaunchesACopyOfTheTargetAwayFromTheHitter) {
    const auto& c = GetParam();
    Open({Scene({R"({"id": "pusher", "position": [0, 0], "rotation": 15, "components": [
                      {"type": "CircleCollider2D", "radius": 1, "material": "Bouncy"},
                      {"type": "PushTargetOnHit", "target": "shard", "startSpeed": 10}],
                    "children": [{"id": "shard", "name": "Shard", "position": [0, 4],
                                  "components": [{"type": "Rigidbody2D", "gravityScale": 0}]}]})",
                 Ball("ball", "", c.hitterAt)})});
    Step();
    GameObject* shard = Object("Shard");
    EXPECT_EQ(shard->transform()->parent(), nullptr) << "detached at the first frame";
    // Set only after the first frame, when the shard has been detached and is a separate root
    // object.
    Get<Rigidbody2D>("ball")->setVelocity(c.hitterVelocity);
    // The radii add up to 1.25, so the moving ball has 1.75 units to cover, 0.35 s or about 18
    // frames at speed 5. The copy then has only a couple of frames to travel before the checks.
    Step(20);
    ASSERT_EQ(Count("Shard"), 2);
    // The copy bears the same name as the shard, so a search by name could return either. The
    // newest object is expected at the end of the list.
    GameObject* copy = rt.objects().back()->name() == "Shard" ? rt.objects().back() : nullptr;
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, shard);
    // Made at the pusher, then carried on along its own velocity.
    EXPECT_NEAR(copy->transform()->position().y, 0, 1e-3);
    EXPECT_LE(copy->transform()->position().x, 1e-3);
    EXPECT_NEAR(copy->transform()->eulerAngles().z, 15, 1e-3);
    Vec2 v = copy->GetComponent<Rigidbody2D>()->velocity();
    // The pusher's 15 degrees must not bend the launch: the direction depends on the hitter's
    // motion alone.
    EXPECT_NEAR(v.x, c.copyVelocity.x, 1e-3);
    EXPECT_NEAR(v.y, c.copyVelocity.y, 1e-3);
}

// After the bounce the hitter moves right, so the copy leaves to the left at the start speed of
// 10. A hitter at rest gives no direction, and the copy is still made but stays where it is.
INSTANTIATE_TEST_SUITE_P(Cases, Push,
                         ::testing::Values(PushCase{"Moving", "[3, 0]", {-5, 0}, {-10, 0}},
                                           PushCase{"AtRest", "[1.25, 0]", {0, 0}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motion, AnOrbitAddedAtRunTimeCirclesCounterClockwiseKeepingItsDistance) {
    Open({Scene({R"({"id": "goal", "position": [1, 1]})", R"({"id": "shot", "position": [3, 1]})"})});
    Step();
    // As the goal does it: added at run time, then target and speed set.
    auto* orbit = Object("shot")->AddComponent<OrbitTarget>();
    orbit->target = Object("goal")->transform();
    orbit->speed = 100;
    Transform* shot = Object("shot")->transform();
    for (int i = 1; i <= 45; ++i) {
        Step();
        float distance = Vec3::Distance(shot->position(), {1, 1, 0});
        // Checked on every frame, since a drift in or out could go unnoticed in the final position
        // alone. It asserts, so the first bad frame ends the test.
        ASSERT_NEAR(distance, 2, 1e-4) << "frame " << i;
    }
    // 45 frames of 1/50 s at 100 degrees per second: 90 degrees.
    ExpectNear(shot->position(), {1, 3, 0}, 1e-3f);
    // The object turns along with its orbit and does not keep its original orientation.
    EXPECT_NEAR(shot->eulerAngles().z, 90, 1e-2);
}

TEST_F(Motion, OrbitDefaultsToNinetyDegreesPerSecond) {
    Open({Scene({R"({"id": "goal"})", R"({"id": "moon", "position": [1, 0], "components": [{"type": "OrbitTarget", "target": "goal"}]})"})});
    // Fifty frames are one second, which takes the moon a quarter of the way round.
    Step(50);
    ExpectNear(Object("moon")->transform()->position(), {0, 1, 0}, 1e-3f);
}

struct SpinCase {
    const char* name;
    Vec3 euler;
    // Given without its length: the test multiplies it by the square root of one half, the sine
    // and cosine of 45 degrees.
    Vec3 right;  // after 0.5 s at 90 degrees per second
};

class Spin : public Motion, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spin, TurnsClockwiseInTheObjectsOwnFrame) {
    const auto& c = GetParam();
    Open({Scene({R"({"id": "fan", "components": [{"type": "RotateOverTime", "angularSpeed": 90}]})"})});
    // Set before the first frame, so that all 25 frames turn from this orientation.
    Object("fan")->transform()->setEulerAngles(c.euler);
    Step(25);
    const float h = std::sqrt(0.5f);
    ExpectNear(Object("fan")->transform()->right(), c.right * h, 1e-4f);
}

// Half a second is 45 degrees clockwise, which takes the right axis to (0.707, -0.707). The
// flipped object makes the same turn in its own frame, but its half turn about x mirrors y, so in
// the world the axis points to (0.707, 0.707).
INSTANTIATE_TEST_SUITE_P(Cases, Spin,
                         ::testing::Values(SpinCase{"Flat", {0, 0, 0}, {1, -1, 0}},
                                           // Seen from the front a flipped object turns the other way.
                                           SpinCase{"Flipped", {180, 0, 0}, {1, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motion, ScaleOverTimeDecaysItsFactorAndRestartsFromTheCreationScale) {
    Open({Scene({R"({"id": "bubble", "scale": 2, "components": [{"type": "ScaleOverTime", "factor": 1.1, "dampingFactor": 0.1}]})"})});
    Transform* t = Object("bubble")->transform();
    // The scale is multiplied first and the factor then loses a tenth: 2 * 1.1 = 2.2, then 2.2 *
    // 0.99 = 2.178, then 2.178 * 0.891 = 1.9406. The object grows at first and shrinks once the
    // factor is below 1.
    float expected = 2, factor = 1.1f;
    for (int i = 0; i < 4; ++i) {
        Step();
        expected *= factor;
        factor *= 0.9f;
        EXPECT_NEAR(t->localScale().x, expected, 1e-5) << "step " << i + 1;
        EXPECT_NEAR(t->localScale().y, expected, 1e-5);
    }
    auto* scaler = Get<ScaleOverTime>("bubble");
    scaler->setEnabled(false);
    scaler->setEnabled(true);
    // No frame has run since the switch, so enabling itself puts the scale back.
    EXPECT_NEAR(t->localScale().x, 2, 1e-6);
    Step();
    // The factor is about 0.722 by now, giving 1.443; a factor that was reset would give 2.2.
    EXPECT_NEAR(t->localScale().x, 2 * factor, 1e-5) << "the decayed factor is kept";
}

struct FollowCase {
    const char* name;
    const char* flags;
    bool position, rotation, scale;
};

class Follow : public Motion, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(Follow, CopiesTheChosenPartsOfTheFormerParentAfterEachFrame) {
    const auto& c = GetParam();
    Open({Scene({std::string(R"({"id": "leader", "position": [1, 2], "rotation": 30, "scale": 2, "children": [
        {"id": "tail", "position": [1, 0], "components": [{"type": "CopyParentTransform")") + c.flags + "}]}]}"})});
    Transform* tail = Object("tail")->transform();
    // The world position under the parent, about (2.73, 3). It is what remains when the position
    // is not copied, just as the inherited 30 degrees and scale of 2 remain for the other parts.
    Vec3 startPosition = tail->position();
    Step();
    ASSERT_EQ(tail->parent(), nullptr);
    Transform* leader = Object("leader")->transform();
    // The leader is no longer the parent, so these changes can reach the tail only through the
    // behaviour.
    leader->setPosition({-4, 5, 1});
    leader->setEulerAngles({0, 0, 70});
    leader->setLocalScale({3, 3, 1});
    Step();
    // The tail takes the leader's position itself, depth included; its former offset of one local
    // unit is not kept.
    ExpectNear(tail->position(), c.position ? Vec3{-4, 5, 1} : startPosition);
    EXPECT_NEAR(tail->eulerAngles().z, c.rotation ? 70 : 30, 1e-3);
    ExpectNear(tail->localScale(), c.scale ? Vec3{3, 3, 1} : Vec3{2, 2, 1});
}

INSTANTIATE_TEST_SUITE_P(
    Flags, Follow,
    ::testing::Values(FollowCase{"All", "", true, true, true},
                      FollowCase{"PositionOnly", R"(, "copyRotation": false, "copyScale": false)", true, false, false},
                      FollowCase{"RotationOnly", R"(, "copyPosition": false, "copyScale": false)", false, true, false},
                      FollowCase{"ScaleOnly", R"(, "copyPosition": false, "copyRotation": false)", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motion, AFollowerGoesOneLateUpdateAfterItsParent) {
    Open({Scene({R"({"id": "leader", "children": [{"id": "tail", "components": [{"type": "CopyParentTransform"}]}]})",
                 R"({"id": "orphan", "components": [{"type": "CopyParentTransform"}]})"})});
    Step();
    EXPECT_EQ(Object("orphan"), nullptr) << "no parent at the first frame: gone at the first late update";
    rt.Destroy(Object("leader"));
    // The tail was detached in the first frame, so it is not destroyed along with the leader's
    // children. It survives this frame and goes in the next.
    Step();
    EXPECT_NE(Object("tail"), nullptr);
    Step();
    EXPECT_EQ(Object("tail"), nullptr);
}

}  // namespace
