// Angle and grid snapping, through a live object stepped by the runtime.
#include <gtest/gtest.h>

#include "core/module.h"
#include "core/snap_transform2d.h"
#include "platform/data/level_data.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"
#include "support/temp_project.h"

using namespace glint;

namespace {

struct SnapCase {
    const char* label;
    float step;
    float zAngle;
    float expected;
};

class SnapTransform2DTest : public ::testing::Test {
protected:
    // Registration comes before the component is added. No frame is run here, so a test that needs
    // what the component takes from its first frame has to call rt.Frame itself.
    void SetUp() override {
        RegisterCoreModule();
        go = rt.CreateObject("snapper");
        snap = go->AddComponent<SnapTransform2D>();
    }
    // z as a signed angle, so 270 and -90 compare equal.
    static float SignedZ(const Transform* t) { return mathf::DeltaAngle(0, t->eulerAngles().z); }

    Runtime rt;
    GameObject* go = nullptr;
    SnapTransform2D* snap = nullptr;
};

TEST_F(SnapTransform2DTest, GetZRotationRoundsHalvesToEvenAndKeepsSignAndRange) {
    // The expected value is the step times the rounded quotient: -100 / 22.5 is about -4.44, which
    // rounds to -4 and gives -90. It stays negative and is not turned into 270.
    const SnapCase cases[] = {
        {"below half a step", 22.5f, 10, 0},
        {"exactly half a step goes to even 0", 22.5f, 11.25f, 0},
        {"just over half a step", 22.5f, 11.3f, 22.5f},
        {"1.5 steps goes to even 2", 22.5f, 33.75f, 45},
        {"2.5 steps goes to even 2", 22.5f, 56.25f, 45},
        {"minus half a step goes to 0", 22.5f, -11.25f, 0},
        {"-1.5 steps goes to -2", 22.5f, -33.75f, -45},
        {"-2.5 steps goes to -2", 22.5f, -56.25f, -45},
        {"negative, no wrap", 22.5f, -100, -90},
        {"negative just past a step", 22.5f, -271, -270},
        {"negative just short of a step", 22.5f, -269, -270},
        {"past a full turn, no wrap", 22.5f, 370, 360},
        {"just short of a full turn", 22.5f, 359, 360},
        // 0.49999997 + 0.5 is 1 in single precision: the sum, not the exact value, decides.
        {"single-precision sum rounds up", 1.0f, 0.49999997f, 1},
        {"coarser step", 90.0f, 135, 180},
    };
    for (const auto& c : cases) {
        snap->angleSnap = c.step;
        EXPECT_EQ(snap->GetZRotation(c.zAngle), c.expected) << c.label << " (" << c.zAngle << ")";
    }
}

TEST_F(SnapTransform2DTest, GetZRotationWorksBeforeTheFirstFrame) {
    EXPECT_EQ(snap->GetZRotation(40), 45);
}

TEST_F(SnapTransform2DTest, ApplyRotationOfZeroLeavesATurnedObjectAlone) {
    rt.Frame(1 / 60.0f);
    go->transform()->setEulerAngles({0, 0, 30});
    // Zero means "do nothing" here and is not an angle: taken as one, it would snap to 0 and turn
    // the object away from 30.
    Vec3 applied = snap->ApplyRotation(0);
    EXPECT_EQ(applied, Vec3{});
    EXPECT_NEAR(SignedZ(go->transform()), 30, 1e-4);
    // Negative zero compares equal to zero in floating point, so it has to be skipped as well.
    EXPECT_EQ(snap->ApplyRotation(-0.0f), Vec3{});
    EXPECT_NEAR(SignedZ(go->transform()), 30, 1e-4);
}

TEST_F(SnapTransform2DTest, ApplyRotationOfTheSmallestAngleStillApplies) {
    // Only an exact zero is skipped; the tiniest angle snaps to 0 and turns the object there.
    rt.Frame(1 / 60.0f);
    go->transform()->setEulerAngles({0, 0, 30});
    Vec3 applied = snap->ApplyRotation(mathf::kEpsilon);
    EXPECT_EQ(applied.z, 0);
    // This check tells the two outcomes apart: a skipped call also returns a z of 0, but it would
    // leave the object at 30.
    EXPECT_NEAR(SignedZ(go->transform()), 0, 1e-4);
}

TEST_F(SnapTransform2DTest, ApplyRotationKeepsTheFirstFrameXAndY) {
    go->transform()->setEulerAngles({20, 40, 5});
    rt.Frame(1 / 60.0f);
    Vec3 first = go->transform()->eulerAngles();
    // Later tilts are not picked up: x and y come from the first frame.
    go->transform()->setEulerAngles({0, 0, 70});

    Vec3 applied = snap->ApplyRotation(-100);
    EXPECT_NEAR(applied.x, first.x, 1e-4);
    EXPECT_NEAR(applied.y, first.y, 1e-4);
    // The returned angle is the snapped number itself, so it is compared exactly; the angles read
    // back from the transform below get a tolerance.
    EXPECT_EQ(applied.z, -90);
    Vec3 now = go->transform()->eulerAngles();
    EXPECT_NEAR(now.x, 20, 1e-3);
    EXPECT_NEAR(now.y, 40, 1e-3);
    EXPECT_NEAR(SignedZ(go->transform()), -90, 1e-3);
}

TEST_F(SnapTransform2DTest, ApplyPositionSnapsToTheGridAndFlattensZ) {
    go->transform()->setPosition({0, 0, 3});
    // On a 0.5 grid 1.26 is 2.52 steps, which rounds to 3 and gives 1.5, while -0.74 is -1.48
    // steps, which rounds to -1 and gives -0.5.
    snap->ApplyPosition({1.26f, -0.74f});
    EXPECT_EQ(go->transform()->position(), (Vec3{1.5f, -0.5f, 0}));
}

TEST_F(SnapTransform2DTest, ApplyPositionWithAZeroGridChangesNothing) {
    go->transform()->setPosition({0.3f, 0.7f, 3});
    // A zero grid turns the whole call off, so z keeps its 3 and is not flattened either.
    snap->positionSnap = 0;
    snap->ApplyPosition({1.26f, -0.74f});
    EXPECT_EQ(go->transform()->position(), (Vec3{0.3f, 0.7f, 3}));
}

TEST(SnapTransform2DLevelData, StepsComeFromTheLevelData) {
    RegisterCoreModule();
    RegisterCoreModule();  // a second call changes nothing
    Runtime rt;
    test::TempProject project;
    project.WriteScenes({R"({"objects": [{"id": "launcher", "components": [
        {"type": "SnapTransform2D", "angleSnap": 45, "positionSnap": 2}]}]})"});
    ASSERT_NE(InstallLevelData(rt, project.root()), nullptr);
    rt.scenes().Load(0);
    rt.Frame(1 / 60.0f);
    auto* snap = rt.FindFirst<SnapTransform2D>();
    ASSERT_NE(snap, nullptr);
    // 30 / 45 is about 0.67, which rounds to one step of 45; a step of 22.5 would give 22.5, so
    // the two cannot be confused.
    EXPECT_EQ(snap->GetZRotation(30), 45);
    snap->ApplyPosition({2.9f, -3.1f});
    // 2.9 / 2 = 1.45 rounds to 1 and gives 2; -3.1 / 2 = -1.55 rounds to -2 and gives -4.
    EXPECT_EQ(snap->transform()->position(), (Vec3{2, -4, 0}));
}

}  // namespace
