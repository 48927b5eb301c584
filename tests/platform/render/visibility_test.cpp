// The became-invisible moment and screenshots.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "render_fixture.h"
#include "support/temp_folder.h"

using namespace glint;
using namespace glint::test;

namespace {

// Counts the reports instead of keeping a flag, so a test can tell one report per exit from one on
// each frame spent out of view.
class LossProbe : public Component {
public:
    int lost = 0;
    void OnBecameInvisible() override { ++lost; }
};

class VisibilityTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The registry is global and outlives the fixture, so the first test to run registers the
        // probe and later ones find it there.
        if (!ComponentRegistry::Global().Has<LossProbe>()) ComponentRegistry::Global().Add<LossProbe>("TestLossProbe");
        Install(RenderOptions::Headless());
        AddCamera(5);  // sees x in -2.8 .. 2.8, y in -5 .. 5
    }
    LossProbe* Projectile(Vec2 at) {
        auto* sr = AddSprite("projectile", at, "circle");
        return sr->gameObject()->AddComponent<LossProbe>();
    }
};

TEST_F(VisibilityTest, LeavingEveryViewIsReportedOncePerExit) {
    LossProbe* p = Projectile({0, 0});
    // The object has to be seen in one frame before it can be lost. A renderer that was never in
    // view reports nothing.
    rt.Frame(1 / 60.0f);
    EXPECT_TRUE(p->GetComponent<SpriteRenderer>()->isVisible());
    EXPECT_EQ(p->lost, 0);

    p->transform()->setPosition({0, 20});
    // Three frames outside still give one report, because it marks the change from seen to unseen,
    // not the state.
    rt.RunFrames(3);
    EXPECT_EQ(p->lost, 1);

    p->transform()->setPosition({0, 0});  // back in view, then out again
    rt.Frame(1 / 60.0f);
    p->transform()->setPosition({-9, 0});
    rt.RunFrames(2);
    EXPECT_EQ(p->lost, 2);
}

TEST_F(VisibilityTest, EdgeOverlapStillCountsAsSeen) {
    LossProbe* p = Projectile({0, 0});
    rt.Frame(1 / 60.0f);
    p->transform()->setPosition({0, 5.4f});  // half a unit across: its lower edge is still inside
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(p->lost, 0);
    // With the lower edge half a unit below the centre, 5.4 puts it at 4.9, under the view's top
    // of 5, while 5.6 puts it at 5.1 and out of view.
    p->transform()->setPosition({0, 5.6f});
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(p->lost, 1);
}

TEST_F(VisibilityTest, NeverSeenOrHiddenOrCulledRenderersAreNotLost) {
    LossProbe* outside = Projectile({30, 0});
    LossProbe* hidden = Projectile({0, 0});
    rt.Frame(1 / 60.0f);
    hidden->GetComponent<SpriteRenderer>()->setEnabled(false);  // switched off, not lost from view
    rt.RunFrames(2);
    EXPECT_EQ(outside->lost, 0);
    EXPECT_EQ(hidden->lost, 0);

    // A camera that does not draw the object's layer does not see it either.
    LossProbe* culled = Projectile({0, 0});
    rt.Frame(1 / 60.0f);
    // The frame before made the object visible, so an empty mask counts as an exit: lost becomes 1
    // although nothing moved or was disabled.
    rt.FindFirst<Camera>()->cullingMask = LayerMask(0);
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(culled->lost, 1);
}

TEST_F(VisibilityTest, SecondCameraKeepsTheObjectInView) {
    LossProbe* p = Projectile({0, 0});
    auto* other = rt.CreateObject("Far Camera");
    other->transform()->setPosition({0, 20});
    other->AddComponent<Camera>();
    rt.Frame(1 / 60.0f);
    // The object passes from one camera's view to the other's between two frames. Some camera sees
    // it in both, so no loss is reported until the second camera is switched off.
    p->transform()->setPosition({0, 20});
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(p->lost, 0);
    other->SetActive(false);
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(p->lost, 1);
}

class ScreenshotTest : public RenderFixture {};

TEST_F(ScreenshotTest, WritesAPngOfTheFrameSize) {
    Install(RenderOptions::Offscreen(40, 24));
    AddCamera(1);
    AddSprite("s", {0, 0}, "star");
    rt.Frame(1 / 60.0f);
    test::TempFolder folder("glint-shot");
    const std::string path = folder.Path("shot.png");
    ASSERT_TRUE(rs->WritePNG(path));

    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // The size fields end at byte 24: 8 of signature, 4 of chunk length, 4 of chunk type, then 4
    // each for width and height. Stopping here keeps the reads below in range.
    ASSERT_GT(bytes.size(), 24u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
    auto be32 = [&](size_t at) { return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]; };
    EXPECT_EQ(be32(16), 40);  // IHDR width
    EXPECT_EQ(be32(20), 24);  // IHDR height
}

TEST_F(ScreenshotTest, FailsWithAReasonWhenNothingCanBeWritten) {
    LogCapture log;
    Install(RenderOptions::Headless());
    rt.Frame(1 / 60.0f);
    test::TempFolder folder("glint-shot");
    EXPECT_FALSE(rs->WritePNG(folder.Path("never.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("never.png")));
    // Counted before the second half of the test, which logs an error of its own.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    Runtime other;
    auto* drawing = InstallRender(other, RenderOptions::Offscreen(8, 8));
    other.Frame(1 / 60.0f);
    EXPECT_FALSE(drawing->WritePNG("/nonexistent-dir/shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not write the screenshot"));
}

}  // namespace
