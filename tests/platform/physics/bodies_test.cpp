// Bodies in motion: bounces keep their speed, fast bodies do not tunnel, forces, moved objects.
#include <cmath>

#include "physics_fixture.h"

using namespace glint;
using namespace glint::testing;

namespace {

class Bounce : public PhysicsScene {};

TEST_F(Bounce, MirrorAt45DegreesTurnsTheBallByAQuarterTurnAndKeepsItsSpeed) {
    // The ball needs about 0.3 s to reach the mirror; 40 steps of 0.02 s leave about half a second
    // to climb past y = 1. A heading of 0 degrees reflected by a 45 degree surface becomes 90.
    GameObject* ball = Ball("ball", {-3, 0}, {10, 0});
    Wall("mirror", {0, 0}, {4, 0.2f}, 45);
    Step(40);
    Vec2 v = Body(ball)->velocity();
    float angle = std::atan2(v.y, v.x) * mathf::kRad2Deg;
    EXPECT_NEAR(angle, 90.0f, 0.5f);
    EXPECT_NEAR(v.magnitude(), 10.0f, 0.1f);
    EXPECT_GT(Pos(ball).y, 1.0f);
}

TEST_F(Bounce, SpeedStaysWithinOnePercentOverFiftyBouncesInAClosedBox) {
    // Walls centred 5 units out and 1 thick have their inner faces at 4.5, the limit checked at
    // the end. Their length of 11 closes the corners.
    Wall("left", {-5, 0}, {1, 11});
    Wall("right", {5, 0}, {1, 11});
    Wall("bottom", {0, -5}, {11, 1});
    Wall("top", {0, 5}, {11, 1});
    GameObject* ball = Ball("ball", {0, 0}, {9, 4});
    auto* journal = Journal(ball);
    const float speed = Vec2(9, 4).magnitude();
    int frames = 0;
    // The frame cap ends the loop if the ball stops hitting walls; the ASSERT_GE below then fails
    // instead of the test hanging.
    while (journal->lines.size() < 100 && frames < 5000) {  // a begin and an end per bounce
        Step();
        ++frames;
    }
    ASSERT_GE(journal->lines.size(), 100u);
    // The speed is sqrt(97), about 9.85, so after fifty bounces it may be off by roughly 0.1.
    EXPECT_NEAR(Body(ball)->velocity().magnitude(), speed, speed * 0.01f);
    EXPECT_LT(std::fabs(Pos(ball).x), 4.5f);
    EXPECT_LT(std::fabs(Pos(ball).y), 4.5f);
}

struct ThinWallCase {
    const char* name;
    bool edge;
};

class ThinWall : public PhysicsScene, public ::testing::WithParamInterface<ThinWallCase> {};

// At 40 units per second the ball covers 0.8 units in a 0.02 s step. From -3.1 its centre would go
// from -0.7 after three steps to 0.1 after four, never overlapping the thin wall at x = 0 at the
// end of a step, so only continuous collision detection can catch the hit.
TEST_P(ThinWall, AFastBulletDoesNotTunnel) {
    GameObject* wall = rt.CreateObject("wall");
    wall->transform()->setPosition({0, 0});
    if (GetParam().edge) {
        // An edge has no thickness at all, the extreme form of the 0.05 wide box below.
        wall->AddComponent<EdgeCollider2D>()->points = {{0, -2}, {0, 2}};
    } else {
        wall->AddComponent<BoxCollider2D>()->size = {0.05f, 4};
    }
    GameObject* ball = Ball("ball", {-3.1f, 0.3f}, {}, 0.05f);
    Body(ball)->isBullet = true;
    Body(ball)->setVelocity({40, 0});
    auto* journal = Journal(ball);
    Step(30);
    EXPECT_LT(Pos(ball).x, 0.0f);
    EXPECT_EQ(journal->Count("begin:wall"), 1);
    EXPECT_LT(Body(ball)->velocity().x, 0.0f);  // bounced back (the ball is bouncy)
}

INSTANTIATE_TEST_SUITE_P(Shapes, ThinWall, ::testing::Values(ThinWallCase{"edge", true}, ThinWallCase{"box", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pushes its body every physics step, the way the game's pullers do.
class Pusher : public Component {
public:
    Vec2 force;
    // Looks up the body on its own object, so a Pusher must be added to an object that has a
    // Rigidbody2D.
    void OnPhysicsStep() override { GetComponent<Rigidbody2D>()->AddForce(force); }
};

class Forces : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        auto& reg = ComponentRegistry::Global();
        // The registry outlives each test, so Pusher is added only if an earlier test has not done
        // so.
        if (!reg.Has<Pusher>()) reg.Add<Pusher>("Pusher");
    }
};

TEST_F(Forces, AForceAddedEveryStepAcceleratesByForceOverMass) {
    GameObject* go = Ball("body", {0, 0}, {});
    Body(go)->setMass(2);
    go->AddComponent<Pusher>()->force = {0, 3};
    Step(50);  // one second
    // Force 3 on mass 2 accelerates by 1.5 per second, and the body started at rest.
    EXPECT_NEAR(Body(go)->velocity().y, 1.5f, 1e-3f);
    EXPECT_NEAR(Body(go)->velocity().x, 0.0f, 1e-6f);
}

TEST_F(Forces, AnImpulseChangesVelocityOnceByImpulseOverMass) {
    GameObject* go = Ball("body", {0, 0}, {});
    Body(go)->setMass(4);
    Body(go)->AddForce({2, 0}, ForceMode2D::Impulse);
    Step(10);
    // 2 / 4 = 0.5. An impulse applied again in each of the ten steps would give 5.
    EXPECT_NEAR(Body(go)->velocity().x, 0.5f, 1e-5f);
}

TEST_F(Forces, GravityScalesWithTheBodysGravityScale) {
    rt.project().gravity = {0, -10};
    GameObject* a = Ball("a", {0, 0}, {});
    GameObject* b = Ball("b", {5, 0}, {});
    // Turns gravity off for b alone; its velocity must then stay exactly 0, while a gains 10 units
    // per second downwards in one second.
    Body(b)->setGravityScale(0);
    Step(50);
    EXPECT_NEAR(Body(a)->velocity().y, -10.0f, 0.01f);
    EXPECT_EQ(Body(b)->velocity().y, 0.0f);
}

// When hasBody is false no Rigidbody2D is added and type is ignored.
struct MovedCase {
    const char* name;
    bool hasBody;
    RigidbodyType2D type;
};

class MovedByCode : public PhysicsScene, public ::testing::WithParamInterface<MovedCase> {};

TEST_P(MovedByCode, TheCollisionShapeFollowsTheTransform) {
    GameObject* go = rt.CreateObject("block");
    if (GetParam().hasBody) go->AddComponent<Rigidbody2D>()->bodyType = GetParam().type;
    go->AddComponent<BoxCollider2D>()->size = {1, 1};
    Step();
    ASSERT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}));

    go->transform()->setPosition({0, 3});
    Step();
    // The ray along y = 0 must now miss, which shows that the shape has left its old place and was
    // not just copied to the new one.
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}));
    RaycastHit2D hit = Physics2D::Raycast({-5, 3}, {1, 0});
    ASSERT_TRUE(hit);
    // The box is 1 wide and centred on x = 0, so a ray from the left meets its face at -0.5. After
    // the scale by 4 below, that face is at -2.
    EXPECT_NEAR(hit.point.x, -0.5f, 0.02f);
    if (GetParam().hasBody) {
        EXPECT_NEAR(go->GetComponent<Rigidbody2D>()->position().y, 3.0f, 1e-5f);
    }

    go->transform()->setLocalScale({4, 1, 1});  // a new size rebuilds the shape
    Step();
    hit = Physics2D::Raycast({-5, 3}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, -2.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MovedByCode,
                         ::testing::Values(MovedCase{"NoBody", false, RigidbodyType2D::Static},
                                           MovedCase{"StaticBody", true, RigidbodyType2D::Static},
                                           MovedCase{"KinematicBody", true, RigidbodyType2D::Kinematic}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bounce, ATeleportedBodyKeepsItsVelocity) {
    GameObject* ball = Ball("ball", {0, 0}, {3, 1});
    Step(5);
    ball->transform()->setPosition({20, 20, 0});
    Step();
    // Exactly one step runs after the move, so the ball is one step of its old velocity past the
    // new place: with 0.02 s steps, x = 20.06 and y = 20.02.
    EXPECT_NEAR(Pos(ball).x, 20 + 3 * Time::fixedDeltaTime, 1e-4f);
    EXPECT_NEAR(Pos(ball).y, 20 + 1 * Time::fixedDeltaTime, 1e-4f);
    EXPECT_NEAR(Body(ball)->velocity().x, 3.0f, 1e-5f);
}

TEST_F(Bounce, ADynamicBodyWritesPositionAndTurnBackButKeepsDepth) {
    GameObject* ball = Ball("ball", {0, 0}, {2, 0});
    // The simulation is flat, so the z of 7 must survive when the body writes x, y and its turn
    // back to the transform.
    ball->transform()->setPosition({0, 0, 7});
    Body(ball)->setAngularVelocity(90);
    Step(50);
    EXPECT_NEAR(Pos(ball).x, 2.0f, 1e-3f);
    EXPECT_EQ(ball->transform()->position().z, 7.0f);
    EXPECT_NEAR(ball->transform()->eulerAngles().z, Body(ball)->rotation(), 0.01f);
    // 90 degrees per second for one second comes to about 90; the loose bound only shows that the
    // body really turned, so the comparison above is not between two zeros.
    EXPECT_GT(Body(ball)->rotation(), 80.0f);
}

TEST_F(Bounce, ChildCollidersRideOnTheirAncestorsBody) {
    GameObject* parent = rt.CreateObject("carrier");
    auto* rb = parent->AddComponent<Rigidbody2D>();
    GameObject* child = rt.CreateObject("arm", parent->transform());
    child->transform()->setLocalPosition({2, 0, 0});
    auto* box = child->AddComponent<BoxCollider2D>();
    // The child has no Rigidbody2D of its own, so the collider attaches to the one on its parent,
    // even before the first step.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    rb->setVelocity({0, 1});
    Step(50);
    // The carrier rises 1 unit in one second while the arm keeps its local offset of 2, so the
    // centre is (2, 1). The size is never set here, so the width of 1 is the collider's default.
    Aabb2D b = box->bounds();
    EXPECT_NEAR(b.center().x, 2.0f, 1e-3f);
    EXPECT_NEAR(b.center().y, 1.0f, 1e-3f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-3f);
}

}  // namespace
