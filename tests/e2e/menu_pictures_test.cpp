// Pictures of the shipped pages and controls, drawn offscreen at the game's 720 x 1280: a missed
// bonus is an empty star outline and an earned one a filled star, the reset question's text stays
// inside its panel, and the turn knob shows its arm down to the mirror it turns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "intro_seen.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/scene/runtime.h"
#include "support/scene_queries.h"

using namespace glint;

namespace {

constexpr int kW = 720, kH = 1280;

struct Picture {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    // RGB at (x, y), y from the top.
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    bool amber(int x, int y) const {
        const uint8_t* p = at(x, y);
        return p[0] > 140 && p[1] > 70 && p[2] < 90 && p[0] > p[2] + 80;
    }
    int bright(int x, int y) const {
        const uint8_t* p = at(x, y);
        return (p[0] + p[1] + p[2]) / 3;
    }
};

// Plays `events` (a timeline's JSON events) on `level` for `frames`, then draws one picture.
struct Played {
    std::unique_ptr<Session> session;
    Picture picture;
};

Played Play(int level, const std::string& events, int frames) {
    RegisterGameModules();
    Played out;
    SessionOptions so;
    so.assets = GLINT_ASSETS_DIR;
    so.analytics = false;
    so.initialPrefs = test::AllIntroCardsSeen();
    so.render = RenderOptions::Offscreen(kW, kH);
    out.session = std::make_unique<Session>(so);
    EXPECT_TRUE(out.session->ok());
    auto script = std::make_shared<ScriptedInput>();
    EXPECT_TRUE(script->LoadJson(R"({"events": [)" + events + "]}"));
    out.session->platform().input->SetSource(script);
    EXPECT_TRUE(out.session->Start(level));
    // Only the last frame is drawn (the rest still run every step, culling included).
    RenderSystem& render = *out.session->platform().render;
    render.drawFrames = false;
    for (int i = 0; i < frames; ++i) {
        render.drawFrames = i == frames - 1;
        out.session->Frame();
    }
    EXPECT_TRUE(out.session->platform().render->ReadPixels(nullptr, out.picture.px, out.picture.w, out.picture.h));
    return out;
}

// Level 3 holds two bonus items: straight at the goal past both (337.5 degrees) takes none; the
// shipped solution takes both. Each slot sits 75 px either side of the middle, 20 above it.
struct StarCase {
    const char* name;
    std::string shot;
    bool earned;
};

class SummaryStars : public ::testing::TestWithParam<StarCase> {};

TEST_P(SummaryStars, MissedIsAnOutlineEarnedIsFilled) {
    Played p = Play(3, GetParam().shot, 420);
    const Picture& pic = p.picture;
    ASSERT_EQ(pic.w, kW);
    for (int x : {kW / 2 - 75, kW / 2 + 75}) {
        SCOPED_TRACE(x);
        const int y = kH / 2 - 20;
        // The middle of the star: filled when earned, the panel showing through when missed.
        EXPECT_EQ(pic.amber(x, y), GetParam().earned);
        // The outline is there either way: amber along the star's upper arm.
        int edge = 0;
        for (int dy = 40; dy <= 60; ++dy) edge += pic.amber(x, y - dy);
        EXPECT_GT(edge, 0) << "no star edge above the slot's middle";
        // No ring: the slot's old round rim would be amber at the side, between two arms.
        EXPECT_FALSE(pic.amber(x + 50, y + 18)) << "something round around the slot";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level3, SummaryStars,
    ::testing::Values(
        StarCase{"missed", R"({"frame": 30, "type": "down", "x": 1.1481, "y": -3.2284, "space": "world"},
                              {"frame": 32, "type": "up"})", false},
        StarCase{"earned", R"({"frame": 30, "type": "down", "x": -1.1481, "y": -3.2284, "space": "world"},
                              {"frame": 32, "type": "up"})", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The reset question: its words wrap inside the 600 px panel instead of running to the edges.
TEST(ResetQuestion, TextStaysInsideItsPanel) {
    Played p = Play(1, R"({"frame": 5, "type": "tap", "path": "Menu/HUD/Menu"},
        {"frame": 10, "type": "tap", "path": "Menu/LevelSelect/Settings"},
        {"frame": 15, "type": "tap", "path": "Menu/Settings/Reset Progress"})", 30);
    const Picture& pic = p.picture;
    ASSERT_EQ(pic.w, kW);
    // The text's band: 110 px high, 90 above the middle (the panel sits 20 above it).
    int inside = 0, outside = 0;
    for (int y = kH / 2 - 90 - 55; y <= kH / 2 - 90 + 55; ++y)
        for (int x = 0; x < kW; ++x) {
            if (pic.bright(x, y) < 170) continue;
            (x > 70 && x < kW - 70 ? inside : outside)++;
        }
    EXPECT_GT(inside, 200) << "no text drawn";
    EXPECT_EQ(outside, 0) << "text past the panel's sides";
}

// Level 20's knob: a green arm runs from the mirror up to the handle it is turned by.
TEST(TurnKnob, ShowsItsArmToTheMirror) {
    Played p = Play(20, "", 20);
    const Picture& pic = p.picture;
    Runtime& rt = p.session->runtime();
    GameObject* knob = test::FindObject(rt, "Turn Knob");
    ASSERT_NE(knob, nullptr);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vec3 base = knob->transform()->position(), up = knob->transform()->up();
    int green = 0;
    // Between the blade's glow and the handle's disc, along the knob's own up.
    for (float t : {0.34f, 0.36f, 0.38f}) {
        Vec3 s = cam->WorldToScreenPoint({base.x + up.x * t, base.y + up.y * t, 0});
        const uint8_t* px = pic.at(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
        green += px[1] > px[0] + 40 && px[1] > px[2] + 20;
    }
    EXPECT_GE(green, 2) << "no arm between the mirror and its handle";
}

}  // namespace
