// Shadow colliders and the ray pass: point sets, the registry and the lit outline.
#include <algorithm>
#include <cmath>

#include "light_fixture.h"
#include "lighting/update_light2d_on_enable_disable.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/scene/registry.h"

using namespace glint;
using namespace glint::test;

namespace {

// Checks how lights collect shadow colliders, turn them into outline points and cast rays to build
// the lit outline. A light gathers the colliders present when it is created; later ones reach it
// through registration or a refresh, and ray passes drop those that have died or gone inactive.
// Most ray tests place boxes, make a light, call CastRays directly and count or compare the
// resulting entries. An open point or spot light gives 12 entries, the baseline for many of the
// counts, and the last entry repeats the first to close the fan.
class ShadowTest : public LightTest {
protected:
    // Makes no call to any light, so a test whose light already exists has to register the box or
    // refresh the light.
    BoxCollider2D* MakeBox(Vec2 center, Vec2 size, const std::string& name = "Box") {
        GameObject* go = rt.CreateObject(name);
        go->transform()->setPosition({center.x, center.y, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        // Brings the collider up to date with its size at once, since many tests cast rays without
        // running a frame first.
        box->Refresh();
        return box;
    }
    // Gives the collider's place in the light's list, or -1 when it is not held. The tests rely on
    // this order: additions go to the end, and removal moves later entries down.
    static int IndexOf(const Light2D* light, const Collider2D* c) {
        auto& list = light->colliders();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == c) return static_cast<int>(i);
        return -1;
    }
    // Counts the outline entries within tol of p. Entries are in the light's local frame, which
    // matches world positions only for an unturned, unscaled light at the origin.
    static int Near(const Light2D* light, Vec2 p, float tol = 0.01f) {
        int n = 0;
        for (auto& e : light->raycastHits()) n += Vec2::Distance(e.point, p) < tol;
        return n;
    }
};

// --- point sets ----------------------------------------------------------------------------

TEST_F(ShadowTest, PointsOfEachColliderKindInTheirStatedOrder) {
    // The object stays at the origin with no turn or scale; the expected points therefore differ
    // from the shapes' own only by each offset.
    GameObject* go = rt.CreateObject("shapes");
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = {2, 1};
    box->offset = {1, 0};
    auto* edge = go->AddComponent<EdgeCollider2D>();
    edge->points = {{0, 0}, {3, 0}, {3, 2}};
    edge->offset = {0, 1};
    auto* poly = go->AddComponent<PolygonCollider2D>();
    poly->paths = {{{0, 0}, {1, 0}, {0, 1}}, {{5, 5}, {6, 5}, {6, 6}, {5, 6}}};
    poly->offset = {1, 1};

    struct Case {
        const char* kind;
        Collider2D* collider;
        std::vector<Vec2> expected;
    } cases[] = {
        {"box", box, {{0, 0.5f}, {2, 0.5f}, {0, -0.5f}, {2, -0.5f}}},
        {"edge", edge, {{0, 1}, {3, 1}, {3, 3}}},
        {"polygon", poly, {{1, 1}, {2, 1}, {1, 2}, {6, 6}, {7, 6}, {7, 7}, {6, 7}}},
    };
    // Box corners come row by row, top left, top right, bottom left, bottom right, not around the
    // edge. A polygon's paths follow one another in a single list.
    for (const Case& c : cases) {
        auto pts = Light2D::GetPoints(c.collider);
        ASSERT_TRUE(pts.has_value()) << c.kind;
        EXPECT_EQ(*pts, c.expected) << c.kind;
    }
    // No collider gives no value at all, which is distinct from an empty list of points.
    EXPECT_FALSE(Light2D::GetPoints(nullptr).has_value());
}

TEST_F(ShadowTest, CircleGivesSixteenPointsCounterClockwiseFromX) {
    auto* circle = rt.CreateObject("circle")->AddComponent<CircleCollider2D>();
    circle->radius = 1;
    auto pts = Light2D::GetPoints(circle);
    ASSERT_TRUE(pts.has_value());
    ASSERT_EQ(pts->size(), 16u);
    for (int i = 0; i < 16; ++i) {
        // Steps of 22.5 degrees: i = 4 is (0, 1) and i = 8 is (-1, 0).
        float a = static_cast<float>(i) * mathf::kPi / 8;
        EXPECT_NEAR((*pts)[i].x, std::cos(a), 1e-6f) << i;
        EXPECT_NEAR((*pts)[i].y, std::sin(a), 1e-6f) << i;
    }
}

TEST_F(ShadowTest, WorldPointsFollowTheFullTransformAndStopAtTheBuffer) {
    GameObject* parent = rt.CreateObject("parent");
    parent->transform()->setPosition({10, 0, 0});
    parent->transform()->setLocalScale({2, 2, 1});
    GameObject* child = rt.CreateObject("child", parent->transform());
    child->transform()->setLocalEulerAngles({0, 0, 90});
    auto* edge = child->AddComponent<EdgeCollider2D>();
    edge->points.clear();
    for (int i = 0; i < 70; ++i) edge->points.push_back({static_cast<float>(i), 0});
    // Made after the edge collider, so the light finds it on creation and it has an index to look
    // up.
    Light2D* light = MakeLight({0, 0});
    int index = IndexOf(light, edge);
    ASSERT_GE(index, 0);

    std::array<Vec2, 64> buffer{};
    // Of the 70 points only the first 64 are written, and the return value is the number written.
    ASSERT_EQ(light->GetWorldPointsNonAlloc(index, buffer), 64);
    EXPECT_NEAR(buffer[0].x, 10, 1e-4f);
    EXPECT_NEAR(buffer[3].x, 10, 1e-4f);  // local +x turned to world +y, doubled
    // Traced: (3, 0) turned by 90 degrees is (0, 3), doubled is (0, 6), and moved by the parent is
    // (10, 6). Point 63 ends at y = 126 in the same way.
    EXPECT_NEAR(buffer[3].y, 6, 1e-4f);
    EXPECT_NEAR(buffer[63].y, 126, 1e-3f);
}

// A collider kind without outline points stays in the set and writes nothing.
class Pointless : public Collider2D {
public:
    bool GetOutlinePoints(std::vector<Vec2>&) const override { return false; }

protected:
    bool BuildShapes(ShapeSink&) const override { return false; }
};

TEST_F(ShadowTest, KindWithoutPointsReturnsZeroAndLeavesTheBufferAlone) {
    auto& reg = ComponentRegistry::Global();
    // The registry is global and outlives the test, so the type is added only if an earlier run in
    // this process has not done so.
    if (!reg.Has<Pointless>()) reg.Add<Pointless>("LightTestPointless");
    auto* odd = rt.CreateObject("odd")->AddComponent<Pointless>();
    Light2D* light = MakeLight({0, 0});
    int index = IndexOf(light, odd);
    ASSERT_GE(index, 0);
    // The empty value keeps the point sets in step with the collider list, as both are read with
    // the same index.
    EXPECT_FALSE(light->pointSets()[static_cast<size_t>(index)].has_value());
    std::array<Vec2, 64> buffer;
    // A marker value that the shape would not produce, so that any write to the buffer shows.
    buffer.fill({7, 7});
    EXPECT_EQ(light->GetWorldPointsNonAlloc(index, buffer), 0);
    EXPECT_EQ(buffer[0], (Vec2{7, 7}));
    light->CastRays();
    // Having no points is no reason for removal; the ray pass must leave the entry where it is.
    EXPECT_EQ(IndexOf(light, odd), index);
}

// --- registry ------------------------------------------------------------------------------

TEST_F(ShadowTest, RegisteringTwiceLeavesOneEntryInEveryLight) {
    Light2D* a = MakeLight({0, 0}, 360, 5, "A");
    Light2D* b = MakeLight({3, 0}, 360, 5, "B");
    BoxCollider2D* box = MakeBox({1, 1}, {1, 1});
    Light2D::RegisterCollider(box);
    // Registering through the object has to find the same collider, so this adds no second entry.
    Light2D::RegisterCollider(box->gameObject());
    for (Light2D* l : {a, b}) {
        EXPECT_EQ(l->colliders().size(), 1u);
        EXPECT_EQ(l->colliders().size(), l->pointSets().size());
    }
    Light2D::DeregisterCollider(box);
    Light2D::DeregisterCollider(box);  // not held any more: nothing changes
    EXPECT_TRUE(a->colliders().empty());
    EXPECT_TRUE(b->colliders().empty());
}

TEST_F(ShadowTest, ManagerListsLightsUntilTheyAreDestroyed) {
    auto& lights = Light2D::_manager().lights();
    // The manager's list is shared by the whole process, so the checks count from its size at the
    // start of the test.
    size_t before = lights.size();
    BoxCollider2D* first = MakeBox({1, 1}, {1, 1}, "first");
    Light2D* a = MakeLight({0, 0}, 360, 5, "A");
    BoxCollider2D* later = MakeBox({2, 2}, {1, 1}, "later");
    Light2D::RegisterCollider(later);
    Light2D* b = MakeLight({3, 0}, 360, 5, "B");  // finds both through its own scene query
    ASSERT_EQ(lights.size(), before + 2);
    // Lights are listed in the order they were created.
    EXPECT_EQ(lights[before], a);
    EXPECT_EQ(lights[before + 1], b);
    EXPECT_EQ(a->colliders().size(), 2u);  // not disturbed by B's creation
    EXPECT_EQ(IndexOf(a, first), 0);
    EXPECT_EQ(IndexOf(a, later), 1);

    rt.Destroy(b->gameObject());
    rt.Frame(1 / 60.f);
    ASSERT_EQ(lights.size(), before + 1);
    // Removing one light must leave the other in place, and it must still receive the colliders
    // registered afterwards.
    EXPECT_EQ(lights[before], a);
    BoxCollider2D* third = MakeBox({-2, 2}, {1, 1}, "third");
    Light2D::RegisterCollider(third);
    EXPECT_EQ(IndexOf(a, third), 2);
}

TEST_F(ShadowTest, ObjectWithoutColliderLeavesNoLastingEntry) {
    Light2D* light = MakeLight({0, 0});
    GameObject* bare = rt.CreateObject("bare");
    Light2D::RegisterCollider(bare);
    // The entry is added although there is no collider behind it, and stays only until the next
    // ray pass.
    EXPECT_EQ(light->colliders().size(), 1u);
    light->CastRays();
    EXPECT_TRUE(light->colliders().empty());
}

TEST_F(ShadowTest, EnableDisableComponentKeepsTheColliderInStep) {
    BoxCollider2D* other = MakeBox({-2, 0}, {1, 1}, "other");
    BoxCollider2D* box = MakeBox({2, 0}, {1, 1}, "toggled");
    box->gameObject()->AddComponent<UpdateLight2DOnEnableDisable>();
    Light2D* light = MakeLight({0, 0});
    ASSERT_EQ(light->colliders().size(), 2u);
    ASSERT_EQ(IndexOf(light, box), 1);

    box->gameObject()->SetActive(false);
    EXPECT_EQ(IndexOf(light, box), -1);  // at once, not after a ray pass
    box->gameObject()->SetActive(true);
    EXPECT_EQ(IndexOf(light, box), 1);
    EXPECT_EQ(light->colliders().size(), 2u);

    // Appended at the end when it comes back, behind colliders that stayed.
    box->gameObject()->SetActive(false);
    MakeBox({0, 3}, {1, 1}, "new");
    // Run while the toggled box is inactive, so the list becomes the other box and the one just
    // made. The toggled box then returns at index 2 instead of its former 1.
    light->Refresh();
    box->gameObject()->SetActive(true);
    EXPECT_EQ(IndexOf(light, box), 2);
    EXPECT_EQ(IndexOf(light, other), 0);
}

// --- ray pass ------------------------------------------------------------------------------

TEST_F(ShadowTest, PointLightWithNothingInRangeGivesTheConeClosedByItsFirstEntry) {
    MakeBox({20, 0}, {1, 1});  // out of range
    Light2D* light = MakeLight({1, 2});
    light->CastRays();
    const auto& hits = light->raycastHits();
    // Eleven rays and the copy of the first entry.
    ASSERT_EQ(hits.size(), 12u);
    // Stops before the last pair, because the closing copy has the lowest angle again and would
    // break the ascending order.
    for (size_t i = 0; i + 2 < hits.size(); ++i) EXPECT_LE(hits[i].angle, hits[i + 1].angle) << i;
    EXPECT_EQ(hits.back().point, hits.front().point);
    EXPECT_EQ(hits.back().angle, hits.front().angle);
    for (auto& h : hits) EXPECT_NEAR(h.point.magnitude(), 5, 1e-4f);  // local frame, full range
}

TEST_F(ShadowTest, SpotLightConeRunsFromFortyFiveLeftToFortyFiveRightOfUp) {
    Light2D* light = MakeLight({0, 0}, 90);
    light->CastRays();
    // Outline keys are half of the real angle, so the 45 degree half of the cone is stored as 22.5
    // degrees, or pi / 8.
    EXPECT_NEAR(light->maxAngle(), mathf::kPi / 8, 1e-6f);
    const auto& hits = light->raycastHits();
    ASSERT_EQ(hits.size(), 12u);
    std::vector<float> degrees;
    // Doubles the half-angle key and turns it from radians into degrees. The closing copy is left
    // out.
    for (size_t i = 0; i + 1 < hits.size(); ++i) degrees.push_back(std::round(hits[i].angle * 2 * 57.29578f));
    // Eleven rays 9 degrees apart. Sorting starts at straight up and runs clockwise, so the left
    // half of the cone, 315 to 351, comes after the right half.
    EXPECT_EQ(degrees, (std::vector<float>{0, 9, 18, 27, 36, 45, 315, 324, 333, 342, 351}));
    EXPECT_NEAR(hits[5].point.x, 5 * std::sin(mathf::kPi / 4), 1e-4f);  // the clockwise edge
}

TEST_F(ShadowTest, ZeroAngleCastsNothing) {
    MakeBox({1, 0}, {1, 1});
    Light2D* light = MakeLight({0, 0}, 0);
    light->CastRays();
    // Even with a box in reach there is no entry, not even the one that would close the fan.
    EXPECT_TRUE(light->raycastHits().empty());
}

TEST_F(ShadowTest, CornerExactlyAtRangeIsUsedAndOneBeyondIsNot) {
    struct Case {
        float left;
        size_t entries;
    } cases[] = {{5.0f, 15u}, {5.001f, 12u}};
    for (const Case& c : cases) {
        // A runtime for each case keeps the first case's box out of the second case's ray casts.
        Runtime local;
        InstallPhysics(local);
        GameObject* go = local.CreateObject("Box");
        // Puts the box's lower left corner at (c.left, 0), so its distance from the light is
        // c.left itself.
        go->transform()->setPosition({c.left + 0.5f, 0.5f, 0});
        go->AddComponent<BoxCollider2D>();
        auto* light = local.CreateObject("Light")->AddComponent<Light2D>();
        light->CastRays();
        // A corner exactly 5 away adds three entries to the 12, giving 15; at 5.001 it adds none.
        EXPECT_EQ(light->raycastHits().size(), c.entries) << c.left;
        EXPECT_EQ(Near(light, {c.left, 0}), c.entries == 15u ? 3 : 0) << c.left;
    }
}

TEST_F(ShadowTest, VisibleCornersAddThreeEntriesAndCornersBehindTheirOwnBoxTwo) {
    MakeBox({2, 0}, {1, 2});  // front corners (1.5, +-1) are seen, back ones are behind the box
    Light2D* light = MakeLight({0, 0});
    light->CastRays();
    // 22 in all: the 12 entries of the open light, three for each of the two front corners and two
    // for each of the two back ones.
    EXPECT_EQ(light->raycastHits().size(), 12u + 3 + 3 + 2 + 2);
    EXPECT_EQ(Near(light, {1.5f, 1}), 2);  // the corner and the side ray that grazes its face
    EXPECT_EQ(Near(light, {2.5f, 1}), 0);
}

TEST_F(ShadowTest, HiddenCornerAddsNothing) {
    MakeBox({2, 0}, {1, 2}, "blocker");
    Light2D* light = MakeLight({0, 0});
    light->CastRays();
    // A copy, because the next ray pass rewrites the light's list.
    auto before = light->raycastHits();
    // Spans x 3.5 to 4.5 and y -0.2 to 0.2, well inside the blocker's shadow, which is wider than
    // the blocker at that distance.
    BoxCollider2D* hidden = MakeBox({4, 0}, {1, 0.4f}, "hidden");
    Light2D::RegisterCollider(hidden);
    light->CastRays();
    ASSERT_EQ(light->raycastHits().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(light->raycastHits()[i].angle, before[i].angle) << i;
}

TEST_F(ShadowTest, ShadowMaskSkipsOtherLayersButKeepsThemInTheSet) {
    BoxCollider2D* box = MakeBox({2, 0}, {1, 2});
    box->gameObject()->setLayer(5);
    Light2D* light = MakeLight({0, 0});
    // All layers but 5, the one the box was just put on.
    light->ShadowMask = LayerMask(~(1u << 5));
    light->CastRays();
    EXPECT_EQ(light->raycastHits().size(), 12u);
    EXPECT_EQ(light->colliders().size(), 1u);
    // Lets all layers in again. The box was kept in the set, so its shadow returns without a
    // Refresh.
    light->ShadowMask = LayerMask();
    light->CastRays();
    EXPECT_EQ(light->raycastHits().size(), 22u);
}

TEST_F(ShadowTest, BoundaryCrossingsThatAreLitJoinTheOutline) {
    // The corners, at (+-5, 4.5) and further, are at least 6.7 away, beyond the range of 5.
    MakeBox({0, 5}, {10, 1});  // a wall across the top of the light's circle, corners out of range
    Light2D* light = MakeLight({0, 0});
    light->CastRays();
    int onWall = 0;
    for (auto& e : light->raycastHits()) onWall += std::fabs(e.point.y - 4.5f) < 1e-3f;
    // The two crossings of the range's edge (its ten-sided outline, x = +-1.5388), and the ray
    // straight up with the copy that closes the fan; the wall's corners lie out of range.
    EXPECT_EQ(onWall, 2 + 2);
    EXPECT_EQ(light->raycastHits().size(), 12u + 2);
    // The range's outline has a corner at (0, 5) and the next at (2.939, 4.045). The side between
    // them falls to y = 4.5 after 0.5 / 0.955 of its length, about 0.5236, so x is 1.5388.
    EXPECT_EQ(Near(light, {1.5388f, 4.5f}), 1);
    EXPECT_EQ(Near(light, {-1.5388f, 4.5f}), 1);
}

// A spot light among colliders: only what lies inside its cone and in its light may join.
TEST_F(ShadowTest, SpotLightIgnoresCornersAndCrossingsOutsideItsCone) {
    Light2D* light = MakeLight({0, 0}, 90);  // lights from 45 degrees left of up to 45 right
    light->CastRays();
    // Taken before the boxes are made, as the outline that must come out unchanged.
    auto bare = light->raycastHits();
    MakeBox({3, 0}, {1, 1}, "right");      // every corner in range, all below the cone
    MakeBox({-4, -3}, {2, 2}, "lowLeft");  // a corner in range, crossings of the range's edge
    // Its nearest corner, (4.1, 1.9), is about 4.5 away and so in range, but it lies below the
    // cone's 45 degree edge because y is less than x.
    MakeBox({4.6f, 2.4f}, {1, 1}, "edge");  // straddles the range right of the cone
    light->Refresh();
    ASSERT_EQ(light->colliders().size(), 3u);
    light->CastRays();
    ASSERT_EQ(light->raycastHits().size(), bare.size());
    for (size_t i = 0; i < bare.size(); ++i) {
        EXPECT_EQ(light->raycastHits()[i].angle, bare[i].angle) << i;
        EXPECT_EQ(light->raycastHits()[i].point, bare[i].point) << i;
    }
}

TEST_F(ShadowTest, SpotLightTakesTheCornersAndCrossingsInsideItsCone) {
    MakeBox({0, 5}, {10, 1});  // the wall again, now across the spot's cone
    Light2D* light = MakeLight({0, 0}, 90);
    light->CastRays();
    int onWall = 0;
    for (auto& e : light->raycastHits()) onWall += std::fabs(e.point.y - 4.5f) < 1e-3f;
    // Both crossings, and the six cone rays the wall stops (the first ray and its closing copy
    // among them); nothing else changes.
    EXPECT_EQ(onWall, 2 + 6);
    EXPECT_EQ(light->raycastHits().size(), 12u + 2);
    EXPECT_EQ(Near(light, {1.5388f, 4.5f}), 1);
    EXPECT_EQ(Near(light, {-1.5388f, 4.5f}), 1);
}

TEST_F(ShadowTest, BoundaryCrossingsInShadowAddNothing) {
    MakeBox({2, 0}, {1, 2}, "blocker");
    Light2D* light = MakeLight({0, 0});
    light->CastRays();
    // Kept as a copy to show that the outline stays the same entry for entry.
    auto before = light->raycastHits();
    // Spans x 4.5..5.5: its top and bottom cross the range's edge at (4.97, +-0.5), behind the blocker.
    Light2D::RegisterCollider(MakeBox({5, 0}, {1, 1}, "behind"));
    light->CastRays();
    ASSERT_EQ(light->raycastHits().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(light->raycastHits()[i].angle, before[i].angle) << i;
        EXPECT_EQ(light->raycastHits()[i].point, before[i].point) << i;
    }
}

TEST_F(ShadowTest, ScaledParentsBringFarOutlinesIntoRange) {
    // The local outline lies 20 units out; the parent's scale pulls it within range.
    GameObject* parent = rt.CreateObject("parent");
    parent->transform()->setLocalScale({0.1f, 0.1f, 1});
    GameObject* child = rt.CreateObject("child", parent->transform());
    child->transform()->setLocalPosition({20, 0, 0});
    // In world units the box is 0.4 wide and centred at x = 2, so its near face is at 1.8. A range
    // test on unscaled positions would wrongly leave it out.
    child->AddComponent<BoxCollider2D>()->size = {4, 4};
    Light2D* light = MakeLight({0, 0});
    light->CastRays();
    EXPECT_EQ(light->raycastHits().size(), 22u);  // as for any box seen face on
    EXPECT_EQ(Near(light, {1.8f, 0.2f}), 2);
}

TEST_F(ShadowTest, DestroyedCollidersLeaveOnePerPassHighestIndexFirst) {
    BoxCollider2D* a = MakeBox({1, 3}, {1, 1}, "a");
    BoxCollider2D* b = MakeBox({-3, 1}, {1, 1}, "b");
    BoxCollider2D* c = MakeBox({3, -2}, {1, 1}, "c");
    Light2D* light = MakeLight({0, 0});
    ASSERT_EQ(light->colliders().size(), 3u);
    rt.Destroy(a->gameObject());
    rt.Destroy(c->gameObject());
    // Carries out the two destructions, so the passes below meet entries whose colliders are gone.
    rt.Frame(1 / 60.f);
    light->CastRays();
    ASSERT_EQ(light->colliders().size(), 2u);
    // The first pass removed c at index 2, while the dead a still holds index 0 and keeps b at 1.
    // The second pass removes a, and b moves to 0.
    EXPECT_EQ(IndexOf(light, b), 1);
    light->CastRays();
    ASSERT_EQ(light->colliders().size(), 1u);
    EXPECT_EQ(IndexOf(light, b), 0);
    // The point set has to go together with its collider, or the indexes would no longer match.
    EXPECT_EQ(light->pointSets().size(), 1u);
}

TEST_F(ShadowTest, InactiveColliderObjectIsDroppedByTheRayPass) {
    BoxCollider2D* box = MakeBox({2, 0}, {1, 1});
    Light2D* light = MakeLight({0, 0});
    box->gameObject()->SetActive(false);
    light->CastRays();
    EXPECT_TRUE(light->colliders().empty());
    box->gameObject()->SetActive(true);
    light->CastRays();
    EXPECT_TRUE(light->colliders().empty());  // back only through registration or Refresh
    // Gathers the scene's colliders again, and so finds the box that was switched back on.
    light->OnSceneLoaded();
    EXPECT_EQ(light->colliders().size(), 1u);
}

TEST(LightMath, IsBetweenWrapsArcsAndSnapsBoundsToQuarterDegrees) {
    struct Case {
        float n, a, b;
        bool expected;
    } cases[] = {
        {350, 340, 10, true},  {-30, -45, 45, true}, {20, 340, 10, false}, {10, 340, 10, true},
        {315, -45.1f, 45, true},   // -45.1 behaves as -45
        {314.9f, -45.1f, 45, false}, {45.1f, -45, 45, false}, {720, 0, 10, true},
    };
    // The arc runs upward from a to b and may pass 360: 350 lies in 340 to 10, while 20 does not.
    // Only the bounds are snapped, not n, so 45.1 is outside a bound of 45. Whole turns are
    // removed first, making 720 the same as 0.
    for (const Case& c : cases)
        EXPECT_EQ(Light2D::IsBetween(c.n, c.a, c.b), c.expected) << c.n << " in " << c.a << ".." << c.b;
}

TEST(LightMath, CloseEnoughIncludesBothBounds) {
    struct Case {
        float f;
        bool expected;
    } cases[] = {{1.0005f, true}, {0.9995f, true}, {1.002f, false}, {0.998f, false}, {1.0f, true}};
    for (const Case& c : cases) EXPECT_EQ(Light2D::CloseEnough(c.f, 1), c.expected) << c.f;
    // The third argument replaces the default tolerance. 0.25 has an exact float form, so these
    // two lines test the bounds themselves without rounding.
    EXPECT_TRUE(Light2D::CloseEnough(1.25f, 1, 0.25f));
    EXPECT_TRUE(Light2D::CloseEnough(0.75f, 1, 0.25f));
}

TEST(LightMath, ComparisonOrdersByAngleWithNaNFirst) {
    // Plain comparisons with NaN are all false, which would give a sort no consistent order; a
    // fixed place before all numbers, and equality with itself, does.
    float nan = std::nanf("");
    using PA = Light2D::PointAngle;
    EXPECT_EQ(Light2D::ComparePointAngles(PA{{}, 1}, PA{{}, 2}), -1);
    EXPECT_EQ(Light2D::ComparePointAngles(PA{{}, 2}, PA{{}, 1}), 1);
    EXPECT_EQ(Light2D::ComparePointAngles(PA{{}, 2}, PA{{}, 2}), 0);
    EXPECT_EQ(Light2D::ComparePointAngles(PA{{}, nan}, PA{{}, nan}), 0);
    EXPECT_EQ(Light2D::ComparePointAngles(PA{{}, nan}, PA{{}, -1e30f}), -1);
    EXPECT_EQ(Light2D::ComparePointAngles(PA{{}, 0}, PA{{}, nan}), 1);
}

TEST_F(ShadowTest, LockRotationKeepsOnlyTheTurnAboutTheViewAxis) {
    Light2D* light = MakeLight({0, 0});
    // Tilts the light about all three axes; only the 30 degrees about z may remain.
    light->transform()->setEulerAngles({10, 20, 30});
    light->LockRotation();
    Vec3 e = light->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 0, 1e-3f);
    EXPECT_NEAR(e.z, 30, 1e-3f);
}

}  // namespace

namespace {

// A level being built is shown lit: colliders get their shapes in edit mode too, so the
// lights' rays stop at them there as in play.
TEST_F(ShadowTest, EditModeLightsThrowShadowsOffColliders) {
    // Set before the box and the light exist, so both are created in edit mode.
    rt.editMode = true;
    MakeBox({2, 0}, {1, 2});
    Light2D* light = MakeLight({0, 0});
    // Runs a whole frame instead of calling CastRays, to show that the light's own update casts
    // the rays in edit mode.
    rt.Frame(1 / 60.f);
    EXPECT_EQ(light->raycastHits().size(), 12u + 3 + 3 + 2 + 2);
    EXPECT_EQ(Near(light, {1.5f, 1}), 2);
}

}  // namespace
