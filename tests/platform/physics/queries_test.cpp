// Ray casts and point tests: masks, triggers, disabled colliders, origins inside, buffer bounds.
#include "physics_fixture.h"

using namespace glint;
using namespace glint::testing;

namespace {

// Sends rays, swept circles and point tests at one row of boxes on two layers and identifies what
// was hit by object name. No test here steps the simulation, so the queries must see new, disabled
// and deactivated colliders straight away. Casts pass over triggers unless asked, whereas point
// tests include them.
constexpr int kA = 3;
constexpr int kB = 4;

// Along +x from the origin: a trigger at 1 (A), boxes at 2 (A), 4 (B) and 6 (A), each 0.5 wide.
class Rays : public PhysicsScene {
protected:
    // With half a width of 0.25, the faces toward the origin are at x = 0.75, 1.75, 3.75 and 5.75,
    // and the expected hit points follow from these.
    void SetUp() override {
        PhysicsScene::SetUp();
        Wall("trigger", {1, 0}, {0.5f, 1}, 0, kA, true);
        Wall("near", {2, 0}, {0.5f, 1}, 0, kA);
        Wall("middle", {4, 0}, {0.5f, 1}, 0, kB);
        Wall("far", {6, 0}, {0.5f, 1}, 0, kA);
    }
    // A hit converts to false when nothing was struck, so the collider is followed only when there
    // is one.
    static std::string NameOf(const RaycastHit2D& h) { return h ? h.collider->gameObject()->name() : "nothing"; }
};

struct RayCase {
    const char* name;
    Vec2 origin;
    float distance;
    uint32_t mask;
    const char* first;
    // Ignored when the expected name is "nothing".
    float pointX;
};

class FirstHit : public Rays, public ::testing::WithParamInterface<RayCase> {};

TEST_P(FirstHit, IsTheNearestSolidColliderInTheMask) {
    const RayCase& c = GetParam();
    RaycastHit2D hit = Physics2D::Raycast(c.origin, {1, 0}, c.distance, LayerMask(c.mask));
    EXPECT_EQ(NameOf(hit), c.first);
    if (hit) {
        EXPECT_NEAR(hit.point.x, c.pointX, 1e-4f);
        EXPECT_NEAR(hit.distance, c.pointX - c.origin.x, 1e-4f);
        // The fraction refers to the length of the cast: a hit at 1.75 on a ray of 10 gives 0.175.
        EXPECT_NEAR(hit.fraction, hit.distance / c.distance, 1e-5f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    }
}

// TooShort ends at 1.5, before the first solid face at 1.75. StartsInsideNear begins at the centre
// of that box, which must not be reported, so the next one is.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstHit,
    ::testing::Values(RayCase{"SkipsTheTrigger", {0, 0}, 10, ~0u, "near", 1.75f},
                      RayCase{"MaskSkipsLayerA", {0, 0}, 10, 1u << kB, "middle", 3.75f},
                      RayCase{"EmptyMask", {0, 0}, 10, 0u, "nothing", 0},
                      RayCase{"TooShort", {0, 0}, 1.5f, ~0u, "nothing", 0},
                      RayCase{"StartsInsideNear", {2, 0}, 10, ~0u, "middle", 3.75f}),
    [](const auto& info) { return std::string(info.param.name); });

// A circle of radius 0.25 swept along the same row: it touches a box 0.25 before a ray would,
// skips triggers unless asked, honours the mask and passes what it starts overlapping.
struct SweepCase {
    const char* name;
    Vec2 origin;
    float distance;
    uint32_t mask;
    bool triggers;
    const char* first;
    float travel;  // of the centre up to the touch
};

class CircleSweep : public Rays, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(CircleSweep, TouchesTheNearestColliderInTheMask) {
    const SweepCase& c = GetParam();
    RaycastHit2D hit = Physics2D::CircleCast(c.origin, 0.25f, {1, 0}, c.distance, LayerMask(c.mask), c.triggers);
    EXPECT_EQ(NameOf(hit), c.first);
    if (hit) {
        // Box2D stops the sweep a linear slop short of the touch.
        EXPECT_NEAR(hit.distance, c.travel, 0.01f);
        EXPECT_LT(hit.normal.x, -0.5f);  // back toward the sweep (a corner tilts it)
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CircleSweep,
    ::testing::Values(SweepCase{"SkipsTheTrigger", {0, 0}, 10, ~0u, false, "near", 1.5f},
                      SweepCase{"HitsTheTriggerWhenAsked", {0, 0}, 10, ~0u, true, "trigger", 0.5f},
                      SweepCase{"MaskSkipsLayerA", {0, 0}, 10, 1u << kB, false, "middle", 3.5f},
                      SweepCase{"TooShort", {0, 0}, 1.4f, ~0u, false, "nothing", 0},
                      SweepCase{"StartsOverlappingNear", {1.6f, 0}, 10, ~0u, false, "middle", 1.9f},
                      SweepCase{"GrazesACornerARayMisses", {0, 0.6f}, 10, ~0u, false, "near", 1.521f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rays, MultiHitIsSortedAndStaysInsideTheBuffer) {
    RaycastHit2D hits[4];
    hits[2].distance = -1;  // a sentinel past the bound
    // Three solid boxes lie on the ray but only two fit, and those must be the nearest two in
    // order, not simply the first two found.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, hits, 2, 10), 2);
    EXPECT_EQ(NameOf(hits[0]), "near");
    EXPECT_EQ(NameOf(hits[1]), "middle");
    EXPECT_EQ(hits[2].distance, -1.0f);

    EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, hits, 4, 10), 3);
    EXPECT_EQ(NameOf(hits[2]), "far");
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, hits, 4, 10, LayerMask(1u << kA)), 2);
    EXPECT_EQ(NameOf(hits[1]), "far");
    // Cast from the other end, the order turns round, so sorting goes by distance along the ray
    // and not by position or creation.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({7, 0}, {-1, 0}, hits, 4, 10), 3);
    EXPECT_EQ(NameOf(hits[0]), "far");
    // A capacity of zero is allowed and reports no hits.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, hits, 0, 10), 0);
}

TEST_F(Rays, DisabledCollidersAreNotHit) {
    GameObject* near = rt.Find("near");
    near->GetComponent<BoxCollider2D>()->setEnabled(false);
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0}, 10)), "middle");
    near->GetComponent<BoxCollider2D>()->setEnabled(true);
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0}, 10)), "near");
    // Deactivating the whole object must hide its collider just as disabling the component does.
    near->SetActive(false);
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0}, 10)), "middle");
}

TEST_F(Rays, PointTestsIncludeTriggersAndRespectTheMask) {
    Collider2D* trigger = rt.Find("trigger")->GetComponent<Collider2D>();
    // The trigger reaches 0.5 up and down, so y = 0.4 is inside and 0.6 is outside.
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0.4f}), trigger);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0.4f}, LayerMask(1u << kB)), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0.6f}), nullptr);
    EXPECT_TRUE(trigger->OverlapPoint({1.2f, -0.4f}));
    EXPECT_FALSE(trigger->OverlapPoint({2, 0}));

    Wall("overlapping", {2, 0}, {2, 2}, 0, kB);
    Collider2D* found[4] = {};
    EXPECT_EQ(Physics2D::OverlapPointAll({2, 0}, found, 4), 2);
    // The result is the number written, limited by the capacity, not the total of two that overlap
    // the point.
    EXPECT_EQ(Physics2D::OverlapPointAll({2, 0}, found, 1), 1);
}

TEST_F(Rays, LayerNamesMapBothWays) {
    rt.project().layers[kA] = "Shadow Caster";
    EXPECT_EQ(Physics2D::NameToLayer("Shadow Caster"), kA);
    EXPECT_EQ(Physics2D::NameToLayer("Projectile Mauve"), -1);
    EXPECT_EQ(Physics2D::LayerToName(kA), "Shadow Caster");
    // Index 40 lies beyond the 32 bits of a mask and yields an empty name, just as an unknown name
    // yields -1.
    EXPECT_EQ(Physics2D::LayerToName(40), "");
}

}  // namespace
