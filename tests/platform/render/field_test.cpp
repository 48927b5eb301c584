// The field behind a level, drawn offscreen: one opaque pass with its glow toward the middle, and
// no clear or background fill under it when it covers the view; a view it leaves partly open is
// still cleared to the camera's background there.
#include <cmath>
#include <vector>

#include "platform/render/field_renderer.h"
#include "platform/render/render_stats.h"
#include "platform/render/render_system.h"
#include "render_fixture.h"

using namespace glint;
using namespace glint::test;

namespace {

constexpr int kW = 90, kH = 160;  // a camera of orthographic size 8: 10 pixels a unit

class FieldTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Install(RenderOptions::Offscreen(kW, kH));
        AddCamera(8)->backgroundColor = {0, 0, 1, 1};  // blue: what a clear would show
        auto* go = rt.CreateObject("Background");
        field = go->AddComponent<FieldRenderer>();
        field->color = {0.2f, 0, 0, 1};
        field->glowColor = {1, 1, 0, 0.5f};
        field->size = {10, 17};
        field->glowSize = {16, 20};
    }
    // Draws one frame; the calls it handed SDL.
    int64_t Draw() {
        const int64_t before = RenderStats::Now().drawCalls;
        rt.RunFrames(1);
        const int64_t calls = RenderStats::Now().drawCalls - before;
        int w = 0, h = 0;
        EXPECT_TRUE(rs->ReadPixels(nullptr, px, w, h));
        return calls;
    }
    const uint8_t* At(int x, int row) const { return &px[(static_cast<size_t>(row) * kW + x) * 4]; }

    FieldRenderer* field = nullptr;
    std::vector<uint8_t> px;
};

TEST_F(FieldTest, CoversTheViewInOnePassWithItsGlowInTheMiddle) {
    EXPECT_EQ(Draw(), 1) << "the field alone: no clear and no background fill under it";
    // The middle: half way to the glow's colour (its alpha); the corners, a tenth of the way out
    // of the glow's ellipse, nearly the field.
    const uint8_t* mid = At(kW / 2, kH / 2);
    EXPECT_NEAR(mid[0], 0.6 * 255, 3);
    EXPECT_NEAR(mid[1], 0.5 * 255, 3);
    EXPECT_EQ(mid[2], 0);
    for (auto [x, row] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}}) {
        const uint8_t* c = At(x, row);
        EXPECT_NEAR(c[0], 0.2 * 255, 6) << x << ", " << row;
        EXPECT_LT(c[1], 8) << x << ", " << row;
        EXPECT_EQ(c[2], 0) << x << ", " << row << ": the clear shows through";
    }
    // Brighter toward the middle all the way along a row.
    for (int x = 1; x <= kW / 2; ++x) EXPECT_GE(At(x, kH / 2)[1] + 1, At(x - 1, kH / 2)[1]) << x;
}

TEST_F(FieldTest, AViewTheFieldLeavesOpenIsStillCleared) {
    field->size = {6, 17};  // 60 of the 90 pixels across
    EXPECT_GT(Draw(), 1);
    EXPECT_EQ(At(2, kH / 2)[2], 255) << "the camera's background beside the field";
    EXPECT_EQ(At(kW / 2, kH / 2)[2], 0);
    // Turned, its box is no longer its outline: the corners of the view show the background.
    field->size = {10, 17};
    field->transform()->setEulerAngles({0, 0, 30});
    EXPECT_GT(Draw(), 1);
    EXPECT_EQ(At(0, 0)[2], 255);
}

// A flat sprite at full alpha covers what is under it; one a little transparent still lets it
// show through (it is not drawn opaque).
TEST_F(FieldTest, FlatSpritesBlendOnlyWhenTheyAreTransparent) {
    auto* box = AddSprite("box", {0, 0});
    box->size = {4, 4};
    box->sortingOrder = 1;
    box->color = {0, 1, 0, 1};
    Draw();
    EXPECT_EQ(At(kW / 2, kH / 2)[0], 0);
    EXPECT_EQ(At(kW / 2, kH / 2)[1], 255);
    box->color = {0, 1, 0, 0.5f};
    Draw();
    EXPECT_NEAR(At(kW / 2, kH / 2)[0], 0.6 * 255 * 0.5, 3) << "the field's middle under the half-transparent box";
}

}  // namespace
