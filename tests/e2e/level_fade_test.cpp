// The change of level in a player's window: the level fades out to the field's colour while the
// load waits, then the next one fades in from it. Drawn offscreen at the game's 720 x 1280, frame
// by frame, through the same session the window runs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/session.h"
#include "intro_seen.h"
#include "level/scene_loader.h"
#include "platform/render/render_system.h"
#include "platform/scene/runtime.h"

using namespace glint;

namespace {

constexpr int kW = 720, kH = 1280;

std::unique_ptr<Session> Open(float fadeOut) {
    RegisterGameModules();
    SessionOptions so;
    so.assets = GLINT_ASSETS_DIR;
    so.analytics = false;
    so.initialPrefs = test::AllIntroCardsSeen();
    so.render = RenderOptions::Offscreen(kW, kH);
    so.levelFadeOut = fadeOut;
    auto s = std::make_unique<Session>(so);
    EXPECT_TRUE(s->ok());
    EXPECT_TRUE(s->Start(1));
    return s;
}

// How far the picture is from the field's colour: the mean difference over every channel.
double FromField(Session& s) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(s.runtime().GetSystem<RenderSystem>()->ReadPixels(nullptr, px, w, h));
    const int field[3] = {5, 6, 15};  // the camera's background (0.02, 0.025, 0.06)
    double sum = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        for (int c = 0; c < 3; ++c) sum += std::abs(px[i + static_cast<size_t>(c)] - field[c]);
    return sum / (static_cast<double>(w) * h * 3);
}

struct Step {
    int scene;
    double fromField;
};

// Level 1 settled, then a change to level 2 asked for: each frame's scene and picture.
std::vector<Step> ChangeLevel(Session& s, int frames) {
    s.runtime().RunFrames(40);
    std::vector<Step> steps{{s.runtime().scenes().activeIndex(), FromField(s)}};
    SceneLoader::Load(2);
    for (int i = 0; i < frames; ++i) {
        s.Frame();
        steps.push_back({s.runtime().scenes().activeIndex(), FromField(s)});
    }
    return steps;
}

TEST(LevelFade, TheLevelFadesOutToTheFieldThenTheNextFadesIn) {
    auto s = Open(0.2f);
    const std::vector<Step> steps = ChangeLevel(*s, 40);
    const double settled = steps[0].fromField;
    ASSERT_GT(settled, 8) << "level 1 should stand out from the field";
    size_t swap = 0;  // the frame whose end loads level 2: its picture is the last of level 1
    while (swap < steps.size() && steps[swap].scene == 1) ++swap;
    ASSERT_LT(swap + 4, steps.size()) << "level 2 never loaded";
    // 0.2 s at 60 frames a second: the load waits its twelve frames (one more for rounding).
    EXPECT_GE(swap, 12u);
    EXPECT_LE(swap, 14u);
    // Out: darker every frame, down to the field itself in the last picture of level 1.
    for (size_t i = 2; i <= swap; ++i) EXPECT_LT(steps[i].fromField, steps[i - 1].fromField + 0.01) << "frame " << i;
    EXPECT_LT(steps[swap / 2].fromField, settled * 0.7);
    EXPECT_GT(steps[swap / 2].fromField, settled * 0.2);
    EXPECT_LT(steps[swap].fromField, 0.5) << "level 1 should be gone into the field's colour";
    // In: level 2 starts from the field and comes up, never jumping to full at once.
    EXPECT_LT(steps[swap + 1].fromField, settled * 0.3);
    EXPECT_GT(steps.back().fromField, 8);
    EXPECT_GT(steps.back().fromField, steps[swap + 4].fromField * 1.5);
}

// Tests, replays and headless runs keep their timing: without a fade the load is at the end of
// the frame that asked for it.
TEST(LevelFade, WithoutAFadeTheLoadHappensAtTheEndOfTheFrame) {
    auto s = Open(0);
    const std::vector<Step> steps = ChangeLevel(*s, 2);
    EXPECT_EQ(steps[1].scene, 2);
}

}  // namespace
