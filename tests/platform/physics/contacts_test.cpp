// Contacts and triggers: the layer matrix, one begin and one end per pair, and removal mid-contact.
#include "physics_fixture.h"

using namespace glint;
using namespace glint::testing;

namespace {

// Lets balls meet walls, floors and zones for a number of fixed steps, then compares the journals
// on them with the expected lines, so a repeated notification fails a test just as a missing one
// does. Layers and Matrix cover filtering by layer, while Removal starts from a settled contact
// and then disables, deactivates or destroys one side. A journal has to be attached before the
// step that makes the contact, or the begin goes unrecorded.
constexpr int kProjectile = 8;
constexpr int kBarrier = 9;

// The names are only labels here, since the tests address layers by index. The matrix belongs to
// the fixture's runtime, so a change to it ends with the test.
class Layers : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        rt.project().layers[kProjectile] = "Projectile White";
        rt.project().layers[kBarrier] = "Barrier Cyan";
    }
};

struct MatrixCase {
    const char* name;
    bool collide;
    bool trigger;
    bool passes;
    // Compared as a whole, so order and number of lines count, and an empty list means that no
    // notification may arrive.
    std::vector<std::string> ballSees;
    std::vector<std::string> wallSees;
};

class Matrix : public Layers, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(Matrix, DecidesWhoCollidesAndWhoIsNotified) {
    const MatrixCase& c = GetParam();
    rt.project().SetLayersCollide(kProjectile, kBarrier, c.collide);
    GameObject* wall = Wall("wall", {0, 0}, {0.5f, 4}, 0, kBarrier, c.trigger);
    GameObject* ball = Ball("ball", {-3, 0}, {10, 0}, 0.25f, kProjectile);
    auto* ballLog = Journal(ball);
    auto* wallLog = Journal(wall);
    // The ball touches when its centre reaches x = -0.5, which is 2.5 units or 0.25 seconds away
    // at speed 10. The steps must also cover its departure, because the end lines are expected
    // too.
    Step(60);
    // Without gravity a blocked ball bounces back and stays at negative x, so the sign alone tells
    // whether it passed.
    EXPECT_EQ(Pos(ball).x > 0, c.passes);
    EXPECT_EQ(ballLog->lines, c.ballSees);
    EXPECT_EQ(wallLog->lines, c.wallSees);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Matrix,
    ::testing::Values(MatrixCase{"SolidAllowed", true, false, false, {"begin:wall", "end:wall"}, {"begin:ball", "end:ball"}},
                      MatrixCase{"SolidSeparated", false, false, true, {}, {}},
                      MatrixCase{"TriggerAllowed", true, true, true, {"enter:wall", "exit:wall"}, {"enter:ball", "exit:ball"}},
                      MatrixCase{"TriggerSeparated", false, true, true, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layers, ChangingTheLayerRefiltersAtOnce) {
    rt.project().gravity = {0, -10};
    rt.project().SetLayersCollide(kProjectile, kBarrier, false);
    // The fixture's material has bounciness 1. Without it the ball settles and leaves a single
    // begin; a bouncing ball would keep adding lines.
    Wall("floor", {0, 0}, {10, 1}, 0, kBarrier)->GetComponent<BoxCollider2D>()->material = nullptr;
    // Layer 0 is not part of the separated pair, so the ball lands at first. It has 0.25 to fall,
    // from its underside at 0.75 to the floor's top at 0.5.
    GameObject* ball = Ball("ball", {0, 1}, {}, 0.25f, 0);
    ball->GetComponent<CircleCollider2D>()->material = nullptr;
    auto* log = Journal(ball);
    Step(30);
    ASSERT_EQ(log->lines, std::vector<std::string>{"begin:floor"});
    // The ball is resting on the floor at this moment, so the existing contact has to be ended
    // within the next step, not merely future ones prevented.
    ball->setLayer(kProjectile);
    Step();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"begin:floor", "end:floor"}));
    Step(30);
    EXPECT_LT(Pos(ball).y, 0.0f);  // fell through
}

TEST_F(Layers, TouchingSeveralPiecesOfOneColliderIsOneContact) {
    rt.project().gravity = {0, -10};
    GameObject* ground = rt.CreateObject("ground");
    ground->AddComponent<EdgeCollider2D>()->points = {{-4, 0}, {0, 0}, {4, 0}};
    GameObject* ball = Ball("ball", {0, 0.3f}, {}, 0.25f);  // lands on the joint of both segments
    ball->GetComponent<CircleCollider2D>()->material = nullptr;
    auto* log = Journal(ball);
    Step(20);
    EXPECT_EQ(log->lines, std::vector<std::string>{"begin:ground"});
    // Moving the ball away through its transform must end the contact as well, again with one line
    // for both segments.
    ball->transform()->setPosition({0, 3});
    Step();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"begin:ground", "end:ground"}));
}

class Removal : public PhysicsScene {
protected:
    // A ball resting on a floor, both keeping a journal.
    void SetUp() override {
        PhysicsScene::SetUp();
        rt.project().gravity = {0, -10};
        floor = Wall("floor", {0, 0}, {10, 1});
        floor->GetComponent<BoxCollider2D>()->material = nullptr;
        // The floor's top is at 0.5 and the radius is 0.25, so the ball comes to rest at about
        // 0.75 after falling 0.05.
        ball = Ball("ball", {0, 0.8f}, {}, 0.25f);
        ball->GetComponent<CircleCollider2D>()->material = nullptr;
        floorLog = Journal(floor);
        ballLog = Journal(ball);
        Step(30);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests below can
        // rely on exactly one begin in each journal.
        ASSERT_EQ(ballLog->lines, std::vector<std::string>{"begin:floor"});
        ASSERT_EQ(floorLog->lines, std::vector<std::string>{"begin:ball"});
    }
    GameObject* floor = nullptr;
    GameObject* ball = nullptr;
    ContactJournal* floorLog = nullptr;
    ContactJournal* ballLog = nullptr;
};

TEST_F(Removal, DisablingAColliderEndsItsContacts) {
    floor->GetComponent<BoxCollider2D>()->setEnabled(false);
    Step();
    EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"begin:floor", "end:floor"}));
    EXPECT_EQ(floorLog->lines, (std::vector<std::string>{"begin:ball", "end:ball"}));
    Step(20);
    EXPECT_LT(Pos(ball).y, 0.0f);
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), nullptr);
}

TEST_F(Removal, DisablingATriggerEndsItsOverlap) {
    // The zone covers y from 0 to 2 and x from -1 to 1, so it appears around the resting ball.
    GameObject* zone = Wall("zone", {0, 1}, {2, 2}, 0, 0, true);
    Step();
    ASSERT_EQ(ballLog->Count("enter:zone"), 1);
    zone->GetComponent<BoxCollider2D>()->setEnabled(false);
    Step();
    EXPECT_EQ(ballLog->Count("exit:zone"), 1);
    // Switching the trigger on again counts as a new entry, although the ball has not moved.
    zone->GetComponent<BoxCollider2D>()->setEnabled(true);
    Step();
    EXPECT_EQ(ballLog->Count("enter:zone"), 2);
}

struct RemovalCase {
    const char* name;
    bool destroy;     // else deactivate
    bool removeBall;  // else the floor
};

class RemoveMidContact : public Removal, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemoveMidContact, TheSurvivorSeesTheEndAndNothingCrashes) {
    const RemovalCase& c = GetParam();
    GameObject* gone = c.removeBall ? ball : floor;
    ContactJournal* survivor = c.removeBall ? floorLog : ballLog;
    ContactJournal* goneLog = c.removeBall ? ballLog : floorLog;
    // Copied before the removal, because the object may no longer be readable after Destroy.
    const std::string goneName = gone->name();
    if (c.destroy) rt.Destroy(gone);
    else gone->SetActive(false);
    Step(5);
    // A destroyed collider is gone by the time the end is handed out.
    std::string end = "end:" + (c.destroy ? std::string("none") : goneName);
    EXPECT_EQ(survivor->Count(end), 1);
    // One begin and one end make two lines. Running five steps gives a second, late end time to
    // show up here.
    EXPECT_EQ(survivor->lines.size(), 2u);
    // A destroyed object takes its journal with it, so goneLog may be read only in the
    // deactivating cases.
    if (!c.destroy) {
        EXPECT_EQ(goneLog->lines.size(), 1u);  // a switched-off object hears nothing more
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveMidContact,
                         ::testing::Values(RemovalCase{"DestroyBall", true, true}, RemovalCase{"DestroyFloor", true, false},
                                           RemovalCase{"DeactivateBall", false, true},
                                           RemovalCase{"DeactivateFloor", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layers, AHookThatRemovesObjectsDuringDeliveryDoesNotStopTheOthers) {
    GameObject* wall = Wall("wall", {0, 0}, {0.5f, 4});
    GameObject* ball = Ball("ball", {-3, 0}, {10, 0});
    auto* wallLog = Journal(wall);
    auto* ballLog = Journal(ball);
    // The wall breaks on the first touch, switching off the ball as well.
    int wallBegins = 0;
    wallLog->onBegin = [&](const Collision2D& hit) {
        ++wallBegins;
        // The wall's journal receives this, so gameObject and rigidbody belong to the ball, while
        // otherCollider is the wall's own collider.
        EXPECT_EQ(hit.gameObject, ball);
        EXPECT_EQ(hit.rigidbody, Body(ball));
        EXPECT_EQ(hit.otherCollider, wall->GetComponent<BoxCollider2D>());
        EXPECT_NEAR(hit.relativeVelocity.x, 10.0f, 1e-3f);  // taken before the bounce
        EXPECT_NEAR(hit.normal().x, 1.0f, 1e-3f);  // from the ball toward the wall
        rt.Destroy(wall);
        ball->SetActive(false);
    };
    Step(40);
    EXPECT_EQ(wallBegins, 1);  // the wall itself is gone now
    // The order in which the two sides are told is left open. If the wall is first, the ball is
    // already off and hears nothing; otherwise it has its one begin.
    EXPECT_TRUE(ballLog->lines.empty() || ballLog->lines == std::vector<std::string>{"begin:wall"});
    // The ball wakes up after its partner in the contact has been destroyed, and stepping on must
    // not trip over what is left of that contact.
    ball->SetActive(true);
    Step(5);
}

}  // namespace
