// Colour-rule symbols on the shipped templates: every barrier, filter and the projectile draws
// the symbol of its rule, and under simulated protanopia, deuteranopia and tritanopia the four
// barriers still differ in shape where their colours run together.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "elements/color_symbol.h"
#include "element_fixture.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

using namespace glint;
using namespace glint::test;
using Allowed = ColorConstants::AllowedColors;

namespace {

// At 80 pixels a unit the picture covers 4.5 by 8 units, so y runs from -4 to 4 and each object
// placed between 3 and -3.6 is in view.
constexpr int kW = 360, kH = 640;
constexpr float kPpu = 80;  // orthographic size 4 on 640 rows
// Neighbours lie 1.5 units or 120 rows apart, so a window around one barrier's symbol never
// reaches the next barrier.
const float kBarrierY[4] = {3, 1.5f, 0, -1.5f};
// In the same order as kBarrierY, which shares its index. Each name serves both as the template
// and as the object's name in the scene.
const char* const kBarriers[4] = {"barrier_white", "barrier_cyan", "barrier_magenta", "barrier_yellow"};

// Builds a small project in a temporary folder, loads it and draws it offscreen, so the tests can
// read the live symbols, the draw list and the pixels of one finished picture.
class ColorSymbolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Set(kW, kH);
        // The component types have to be known before the scene loads, since its entries name them
        // as text.
        RegisterForElementTests();
        // The shipped project's layers and templates, with one scene of our own.
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(std::string(GLINT_ASSETS_DIR) + "/project.json"));
        // Replaces the shipped list of scenes with a single entry, which makes the test's own
        // scene number 0 for the load below.
        settings["scenes"] = nlohmann::json::array({{{"name", "Symbols"}, {"path", "scenes/0.json"}}});
        project.Write("project.json", settings.dump());
        // Copied: the loader refuses paths that lead outside the project folder, links too.
        std::filesystem::copy(std::string(GLINT_ASSETS_DIR) + "/templates", std::filesystem::path(project.root()) / "templates",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::string objects = R"({"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographicSize": 4, "backgroundColor": [0, 0, 0, 1]}]})";
        // The camera's entry comes first, so each one added here can begin with a comma.
        // std::to_string writes 1.5 as "1.500000", which is still a valid JSON number.
        for (int i = 0; i < 4; ++i)
            objects += std::string(R"(, {"id": "b)") + std::to_string(i) + R"(", "name": ")" + kBarriers[i] +
                       R"(", "template": ")" + kBarriers[i] + R"(", "position": [0, )" + std::to_string(kBarrierY[i]) + "]}";
        // Both filters override their template's colour, so a symbol that followed the template
        // would be caught: the round one is a cyan template with a Yellow rule. The shot has no
        // filter or barrier, so its rule can come only from its layer.
        objects += R"(, {"id": "bar", "name": "bar filter", "template": "b_filter", "position": [-1, -3],
                         "overrides": {"filter": {"FilterBehavior": {"convertToColor": "Magenta"}}}},
                      {"id": "round", "name": "round filter", "template": "c_filter_cyan", "position": [1, -3],
                         "overrides": {"filter": {"FilterBehavior": {"convertToColor": "Yellow"}}}},
                      {"id": "shot", "name": "shot", "layer": "Projectile White", "position": [0, -3.6],
                         "components": [{"type": "ColorSymbol"}]})";
        project.Write("scenes/0.json", R"({"objects": [)" + objects + "]}");
        // Comes after the files are written, because the platform is given the project folder to
        // read from.
        platform = InstallPlatform(rt, PlatformOptions{project.root(), RenderOptions::Offscreen(kW, kH)});
        ASSERT_NE(platform.data, nullptr);
        rt.scenes().Load(0);
        // The tests read the draw list and the pixels of the last frame, so frames must have run
        // before any of them starts.
        rt.RunFrames(2);
        std::string errors;
        for (auto& l : log.lines())
            if (l.level == LogLevel::Error) errors += l.message + " [" + l.context + "]\n";
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // scene that loaded only in part.
        ASSERT_EQ(log.Count(LogLevel::Error), 0) << errors;
    }
    // A missing symbol is recorded as a failure, and null is still returned, so a caller that goes
    // through several objects has to check for it.
    ColorSymbol* Symbol(const std::string& name) {
        auto* s = FindComponent<ColorSymbol>(rt, name);
        EXPECT_NE(s, nullptr) << name << " has no symbol";
        return s;
    }
    // The sprite the renderer drew last frame, or "".
    std::string DrawnSprite(const ColorSymbol* s) {
        // The symbol is itself a renderer, so its draw item is found by comparing pointers. This
        // shows what was really drawn, not what the component was set to.
        for (const DrawItem& it : platform.render->frameGeometry().items())
            if (it.renderer == s && it.texture) return it.texture->name();
        return "";
    }

    // Members are destroyed in reverse order: the platform goes before the runtime, the project
    // folder outlives both, and the log captures until the end.
    LogCapture log;
    TempProject project;
    Runtime rt;
    Platform platform;
};

TEST_F(ColorSymbolTest, EveryColourElementDrawsTheSymbolOfItsRule) {
    struct Case { const char* object; Allowed rule; };
    const Case cases[] = {{"barrier_white", Allowed::White},   {"barrier_cyan", Allowed::Cyan},
                          {"barrier_magenta", Allowed::Magenta}, {"barrier_yellow", Allowed::Yellow},
                          {"bar filter", Allowed::Magenta},     {"round filter", Allowed::Yellow},
                          {"shot", Allowed::White}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        ColorSymbol* s = Symbol(c.object);
        // The failure is already recorded, so the loop goes on and reports the remaining objects
        // too.
        if (!s) continue;
        EXPECT_TRUE(s->hasRule());
        EXPECT_EQ(s->rule(), c.rule);
        EXPECT_EQ(DrawnSprite(s), ColorSymbol::SymbolSprite(c.rule));
    }
    // The four symbols are four shapes.
    std::set<std::string> shapes;
    // A set keeps each name once, so two rules that shared a sprite would leave fewer than four.
    for (Allowed a : {Allowed::White, Allowed::Cyan, Allowed::Magenta, Allowed::Yellow}) shapes.insert(ColorSymbol::SymbolSprite(a));
    EXPECT_EQ(shapes.size(), 4u);
}

TEST_F(ColorSymbolTest, ElementsTakeTheirRulesColourAndTheProjectileFollowsItsLayer) {
    // A filter's sprites take its rule's colour whatever the template says (the round one is cyan).
    auto* ring = FindComponent<SpriteRenderer>(rt, "round filter");
    ASSERT_NE(ring, nullptr);
    const Color yellow = ColorConstants::ConvertTo(Allowed::Yellow);
    // Only red, green and blue are compared. Alpha is set to 1 because a filter's sprite may have
    // its own transparency.
    EXPECT_EQ((Color{ring->color.r, ring->color.g, ring->color.b, 1}), yellow);

    GameObject* shot = FindObject(rt, "shot");
    // Changes the layer of a live object after loading, so a rule read only once at the start
    // would still be white after the next frame.
    shot->setLayer(rt.project().LayerIndex("Projectile Cyan"));
    rt.RunFrames(1);
    EXPECT_EQ(Symbol("shot")->rule(), Allowed::Cyan);
    EXPECT_EQ(DrawnSprite(Symbol("shot")), "symbol_triangle");
}

// Colour-vision deficiency simulation (full severity), applied to linear RGB.
using Matrix = std::array<float, 9>;
// Matrices are stored row by row, and each row of the result mixes the three input channels. In
// each matrix the rows add up to about 1, so white and grey pass through unchanged and only
// colours shift.
constexpr Matrix kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr Matrix kProtanopia{0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f};
constexpr Matrix kDeuteranopia{0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f};
constexpr Matrix kTritanopia{1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f};

// Undoes the sRGB curve, because the matrices and the luminance weights hold only for linear
// light. 255 gives 1, 128 gives about 0.22, and values up to 10 fall on the straight part near
// black.
float ToLinear(uint8_t v) {
    float c = v / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Compares shapes rather than colours: each symbol becomes a black and white mask of the
// brightness a viewer sees, and the masks are compared in pairs for each kind of vision.
TEST_F(ColorSymbolTest, BarrierSymbolsStayApartUnderSimulatedColourBlindness) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(platform.render->ReadPixels(nullptr, px, w, h));
    ASSERT_EQ(w, kW);
    // Saves the picture for a look by eye when the variable is set. The checks do not depend on
    // it.
    if (const char* keep = std::getenv("GLINT_KEEP_PNG")) platform.render->WritePNG(keep);
    const float spacing = Symbol("barrier_cyan")->spacing;
    // The window is 24 by 24 pixels, 0.3 units a side, so each mask has 576 entries.
    const int half = 12;  // the symbol's window, about its outline's size
    struct Named { const char* name; Matrix m; };
    for (const Named& vision : {Named{"normal", kIdentity}, Named{"protanopia", kProtanopia},
                                Named{"deuteranopia", kDeuteranopia}, Named{"tritanopia", kTritanopia}}) {
        SCOPED_TRACE(vision.name);
        // Each barrier's leftmost symbol as a mask of its brightest half, as this viewer sees it.
        std::array<std::vector<bool>, 4> masks;
        for (int b = 0; b < 4; ++b) {
            // Half a spacing to the left of the centre; the factors 2 and / 2 cancel out. A
            // spacing of 1 would give 180 - 40 = column 140.
            const int cx = static_cast<int>(std::lround(kW / 2.0f - spacing * 0.5f * kPpu * 2 / 2));
            // Rows count down from the top while world y points up, hence the minus: y = 3 is row
            // 320 - 240 = 80, and y = -1.5 is row 440.
            const int cy = static_cast<int>(std::lround(kH / 2.0f - kBarrierY[b] * kPpu));
            std::vector<float> lum;
            for (int y = cy - half; y < cy + half; ++y)
                for (int x = cx - half; x < cx + half; ++x) {
                    const uint8_t* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
                    const float r = ToLinear(p[0]), g = ToLinear(p[1]), bl = ToLinear(p[2]);
                    const Matrix& m = vision.m;
                    // The results may fall a little outside 0 to 1 and are not clamped, since only
                    // differences in brightness matter below.
                    const float R = m[0] * r + m[1] * g + m[2] * bl, G = m[3] * r + m[4] * g + m[5] * bl,
                                B = m[6] * r + m[7] * g + m[8] * bl;
                    lum.push_back(0.2126f * R + 0.7152f * G + 0.0722f * B);
                }
            const auto [lo, hi] = std::minmax_element(lum.begin(), lum.end());
            // Without enough contrast the threshold below would split noise into a random mask,
            // which could pass as a different shape.
            ASSERT_GT(*hi - *lo, 0.2f) << kBarriers[b] << ": the symbol does not stand out of its barrier";
            // The threshold lies midway between the darkest and brightest pixel, so each barrier
            // is judged by its own range: 0.2 to 0.8 gives 0.5.
            for (float l : lum) masks[static_cast<size_t>(b)].push_back(l > (*lo + *hi) / 2);
        }
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j) {
                int differ = 0, either = 0;
                for (size_t k = 0; k < masks[0].size(); ++k) {
                    differ += masks[static_cast<size_t>(i)][k] != masks[static_cast<size_t>(j)][k];
                    either += masks[static_cast<size_t>(i)][k] || masks[static_cast<size_t>(j)][k];
                }
                // Measured against the pixels lit in either mask, not the whole window, where
                // shared background would hide the difference. With 200 lit, more than 40 must
                // differ. Identical masks give 0 and fail.
                EXPECT_GT(differ, either / 5) << kBarriers[i] << " and " << kBarriers[j] << " look alike";
            }
    }
}

}  // namespace
