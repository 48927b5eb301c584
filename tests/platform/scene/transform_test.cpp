/*
 * Checks the maths under the scene, from rotations and angles up to whole transforms. The first
 * tests use plain values; the later ones build objects in a runtime and compare world and local
 * placement after a move, a turn or a change of parent. Angles are in degrees and read back from 0
 * up to 360.
 */
#include <gtest/gtest.h>

#include "platform/scene/math.h"
#include "platform/scene/runtime.h"

using namespace glint;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quat, EulerRoundTripReadsZeroTo360) {
    struct Case { Vec3 in, out; };
    const Case cases[] = {
        {{0, 0, -90}, {0, 0, 270}},
        {{0, 0, 450}, {0, 0, 90}},
        {{10, 20, 30}, {10, 20, 30}},
        {{0, 0, 359}, {0, 0, 359}},
    };
    // The tolerance is wider than the default because going to a quaternion and back in floats
    // costs some precision.
    for (auto& c : cases) ExpectNear(Quat::Euler(c.in).eulerAngles(), c.out, 2e-3f);
}

TEST(Quat, PositiveZRotationTurnsXTowardY) {
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
    // The up direction of an aim angle z is (-sin z, cos z).
    ExpectNear(Quat::Euler(0, 0, -90) * Vec3{0, 1, 0}, {1, 0, 0});
}

TEST(Mathf, MoveTowardsAngleTakesTheShortWay) {
    EXPECT_FLOAT_EQ(mathf::MoveTowardsAngle(350, 10, 4), 354);
    // From 10 to 350 the short way is 20 down through zero, so a step of 4 gives 6. In the next
    // case only 2 remain, so it stops at 12 and does not overshoot to 14.
    EXPECT_FLOAT_EQ(mathf::MoveTowardsAngle(10, 350, 4), 6);
    EXPECT_FLOAT_EQ(mathf::MoveTowardsAngle(10, 12, 4), 12);
}

TEST(Transform, HierarchyPointsAndReparentingKeepWorldPlacement) {
    Runtime rt;
    auto* parent = rt.CreateObject("parent")->transform();
    auto* child = rt.CreateObject("child")->transform();
    parent->setPosition({2, 0, 0});
    parent->setEulerAngles({0, 0, 90});
    parent->setLocalScale({2, 2, 1});
    child->setPosition({2, 4, 0});
    child->SetParent(parent);
    ExpectNear(child->position(), {2, 4, 0});
    ExpectNear(child->localPosition(), {2, 0, 0});  // 4 up is 2 along the parent's scaled x
    // Scale comes first, then rotation, then position: (1, 0, 0) becomes (2, 0, 0), then (0, 2,
    // 0), then (2, 2, 0).
    ExpectNear(parent->TransformPoint({1, 0, 0}), {2, 2, 0});
    ExpectNear(parent->InverseTransformPoint({2, 2, 0}), {1, 0, 0});
    ExpectNear(child->up(), {0, 1, 0});  // world rotation kept too
    // To keep world rotation 0 under a parent at 90, the local angle must be -90, which reads as
    // 270.
    ExpectNear(child->localEulerAngles(), {0, 0, 270}, 1e-3f);
    ExpectNear(child->lossyScale(), {1, 1, 1});
    child->SetParent(nullptr);
    ExpectNear(child->position(), {2, 4, 0});
    ExpectNear(child->eulerAngles(), {0, 0, 0}, 1e-3f);
}

TEST(Transform, RotateAroundMovesAndTurns) {
    Runtime rt;
    auto* t = rt.CreateObject("o")->transform();
    t->setPosition({1, 0, 0});
    t->RotateAround({0, 0, 0}, {0, 0, 1}, 90);
    ExpectNear(t->position(), {0, 1, 0});
    EXPECT_NEAR(t->eulerAngles().z, 90, 1e-3);
}

TEST(Transform, ParentCannotBecomeItsOwnDescendant) {
    Runtime rt;
    auto* a = rt.CreateObject("a")->transform();
    auto* b = rt.CreateObject("b", a)->transform();
    a->SetParent(b);
    // The refused call must change nothing: the old link from b to a stays as well.
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

}  // namespace
