// Spawners: copies at their moment, placed at the spawner; none while a level is torn down.
#include <gtest/gtest.h>

#include "behaviours/spawners.h"
#include "behaviours_fixture.h"

using namespace glint;
using namespace glint::test;

namespace {

// Checks when the spawners copy the "spark" template and where the copies land, by counting or
// finding objects named "Spark". This level is shared by the teardown and going-away tests. It
// holds two disable spawners and one destroy spawner, and all three stand at height 2 with a turn
// of 30 in the world, the nested one through its parent. The remaining tests build their own
// levels and cause a trigger pass, a contact or a tap.
constexpr const char* kTeardownSpawners = R"(
  {"id": "onDisable", "position": [1, 2], "rotation": 30,
   "components": [{"type": "InstantiateOnDisable", "prefab": {"template": "spark"}}]},
  {"id": "onDestroy", "position": [-1, 2], "rotation": 30,
   "components": [{"type": "InstantiateOnDestroy", "prefab": {"template": "spark"}}],
   "children": [{"id": "nested", "components": [{"type": "InstantiateOnDisable", "prefab": {"template": "spark"}}]}]})";

class Spawners : public BehavioursTest {};

TEST_F(Spawners, AReloadTearsTheLevelDownWithoutAnyCopy) {
    Open({Scene({kTeardownSpawners}), Scene({})});
    Step();
    ASSERT_EQ(Count("Spark"), 0);

    // The load is carried out by the following step. The count then reads 2, for the opening load
    // and this one.
    rt.scenes().LoadAsync(0);  // the same path the scene loader's reload takes
    Step();
    EXPECT_EQ(rt.scenes().loadCount(), 2);
    EXPECT_EQ(Count("Spark"), 0);
    ASSERT_NE(Object("onDisable"), nullptr);  // the fresh level is up

    // The fresh level's spawners still work; a load of another scene again leaves no copy.
    Object("onDisable")->SetActive(false);
    Step();
    EXPECT_EQ(Count("Spark"), 1);
    rt.scenes().LoadAsync(1);
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), 1);
    // Scene 1 is empty, so zero objects means that the old level and its earlier copy are gone and
    // that the teardown added none.
    EXPECT_EQ(rt.objects().size(), 0u);
    EXPECT_EQ(Errors(), "");
}

TEST_F(Spawners, QuittingSpawnsNothing) {
    Open({Scene({kTeardownSpawners})});
    Step();
    rt.Quit();  // copies made during the teardown would outlive it
    EXPECT_EQ(Count("Spark"), 0);
}

struct GoingAwayCase {
    const char* name;
    void (*act)(Runtime&, GameObject* onDisable, GameObject* onDestroy);
    // Deactivated gives 2: onDisable and the nested spawner fire, but the destroy spawner does
    // not. SwitchedOff turns off one component and gives 1. Destroyed gives 3, because destroying
    // an object fires its disable spawner as well.
    int copies;
};

class GoingAway : public Spawners, public ::testing::WithParamInterface<GoingAwayCase> {};

TEST_P(GoingAway, OutsideATeardownSpawnsAtTheObjectsPlacement) {
    const auto& c = GetParam();
    Open({Scene({kTeardownSpawners})});
    Step();
    c.act(rt, Object("onDisable"), Object("onDestroy"));
    Step();

    std::vector<GameObject*> sparks;
    for (GameObject* go : rt.objects())
        if (go->name() == "Spark") sparks.push_back(go);
    ASSERT_EQ(static_cast<int>(sparks.size()), c.copies);
    for (GameObject* s : sparks) {
        // Copies must be roots, or they would share the fate of the object that spawned them.
        EXPECT_EQ(s->transform()->parent(), nullptr);
        // Only y is compared, since the two spawners differ in x. The nested spawner has no
        // placement of its own, so it passes only if the world placement is used and not the local
        // one.
        EXPECT_NEAR(s->transform()->position().y, 2, 1e-5);
        EXPECT_NEAR(s->transform()->eulerAngles().z, 30, 1e-3);
    }
}

// The nested disable spawner goes away with its parent each time.
INSTANTIATE_TEST_SUITE_P(
    Moments, GoingAway,
    ::testing::Values(
        GoingAwayCase{"Deactivated", [](Runtime&, GameObject* a, GameObject* b) { a->SetActive(false); b->SetActive(false); }, 2},
        GoingAwayCase{"SwitchedOff",
                      [](Runtime&, GameObject* a, GameObject*) { a->GetComponent<InstantiateOnDisable>()->setEnabled(false); }, 1},
        GoingAwayCase{"Destroyed", [](Runtime& rt, GameObject* a, GameObject* b) { rt.Destroy(a); rt.Destroy(b); }, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Both numbers are running totals, not copies per move. The exit spawner has 0 after the entry and
// 1 after the exit, and a second pass doubles the final total to 2.
struct TriggerSpawnCase {
    const char* type;
    int afterEnter;
    int afterExit;
};

class TriggerSpawns : public Spawners, public ::testing::WithParamInterface<TriggerSpawnCase> {};

TEST_P(TriggerSpawns, SpawnAtTheirMomentAtTheTriggersPlacement) {
    const auto& c = GetParam();
    std::string spawner = std::string(R"({"type": ")") + c.type + R"(", "prefab": {"template": "spark"}})";
    Open({Scene({Box("zone", spawner, true), Ball("ball")})});
    Object("zone")->transform()->setEulerAngles({0, 0, 45});
    Step();
    MoveTo("ball", {0, 0});
    EXPECT_EQ(Count("Spark"), c.afterEnter) << c.type;
    MoveTo("ball", {6, 0});
    EXPECT_EQ(Count("Spark"), c.afterExit) << c.type;
    MoveTo("ball", {0, 0});
    MoveTo("ball", {6, 0});
    EXPECT_EQ(Count("Spark"), 2 * c.afterExit) << c.type << ": every pass spawns again";
    // Either of the two copies will do, as the zone does not move between the passes.
    GameObject* spark = Object("Spark");
    ASSERT_NE(spark, nullptr);
    ExpectNear(spark->transform()->position(), {0, 0, 0});
    EXPECT_NEAR(spark->transform()->eulerAngles().z, 45, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Types, TriggerSpawns,
                         ::testing::Values(TriggerSpawnCase{"InstantiateOnTrigger", 1, 1},
                                           TriggerSpawnCase{"InstantiateOnTriggerExit2D", 0, 1}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(Spawners, OnHitSpawnsWhenTheContactEndsNotWhileABodyRests) {
    // A plain material: the ball comes to rest against the box instead of bouncing off.
    Open({Scene({R"({"id": "wall", "components": [{"type": "BoxCollider2D", "size": [2, 2]},
                    {"type": "InstantiateOnHit", "prefab": {"template": "spark"}}]})",
                 R"({"id": "ball", "position": [3, 0], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                    {"type": "CircleCollider2D", "radius": 0.25}, {"type": "MomentProbe"}]})"})});
    Step();
    Get<Rigidbody2D>("ball")->setVelocity({-5, 0});
    Step(30);
    // Proves that the ball touched the wall, so the count of 0 below means "not yet" and not
    // "never met". Driving the ball away then ends the contact and brings the single copy.
    ASSERT_EQ(Get<test::MomentProbe>("ball")->contactBegins, 1);
    EXPECT_EQ(Count("Spark"), 0);
    Get<Rigidbody2D>("ball")->setVelocity({5, 0});
    Step(10);
    EXPECT_EQ(Count("Spark"), 1);
}

TEST_F(Spawners, TapSpawnsAtTheLocalPointThroughTheObjectsPlacement) {
    Open({Scene({kCamera, R"({"id": "button", "position": [2, 3], "rotation": 90, "scale": 2, "components": [
        {"type": "CircleCollider2D", "radius": 0.5},
        {"type": "InstantiateOnTap", "prefab": {"template": "spark"}, "relativePos": [1, 0, 0]}]})"})});
    // The first tap falls within the first four steps and the second within the next four, so each
    // count belongs to one tap.
    Input().Tap(2, {6, -6}, PointSpace::World).Tap(6, {2, 3}, PointSpace::World);
    Step(4);
    EXPECT_EQ(Count("Spark"), 0) << "a tap elsewhere";
    Step(4);
    ASSERT_EQ(Count("Spark"), 1);
    GameObject* spark = Object("Spark");
    // The button's position comes last: (0, 2) after scale and turn, plus (2, 3), gives (2, 5).
    ExpectNear(spark->transform()->position(), {2, 5, 0});  // (1, 0) scaled by 2, turned by 90
    EXPECT_NEAR(spark->transform()->eulerAngles().z, 90, 1e-3);
}

TEST_F(Spawners, AMissingTemplateIsReportedAndNothingElseBreaks) {
    Open({Scene({Box("zone", R"({"type": "InstantiateOnTrigger"})", true), Ball("ball")})});
    Step();
    MoveTo("ball", {0, 0});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no template"));
    // Just the zone and the ball: the failed spawn must not leave an empty object behind.
    EXPECT_EQ(rt.objects().size(), 2u);
}

}  // namespace
