// Picture quality, rendered offscreen: rounded panels keep their corners at any aspect, a mesh
// drawn as a fan of slivers matches the same surface drawn as one polygon, large procedural
// shapes keep an edge one pixel soft, and wrapped text stays within its rect.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/overlay.h"
#include "platform/render/render_system.h"
#include "platform/scene/runtime.h"
#include "render_fixture.h"

using namespace glint;
using namespace glint::test;

namespace {

constexpr int kSize = 256;
constexpr float kPixelsPerUnit = 32;  // a camera of orthographic size 4 on 256 pixels

class PictureTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Install(RenderOptions::Offscreen(kSize, kSize));
        AddCamera(4)->backgroundColor = Color::Black();
    }
    void Draw() {
        rt.RunFrames(1);
        int w = 0, h = 0;
        ASSERT_TRUE(rs->ReadPixels(nullptr, px, w, h));
        ASSERT_EQ(w, kSize);
    }
    // Red channel at a pixel, rows from the top.
    int At(int x, int row) const { return px[(static_cast<size_t>(row) * kSize + static_cast<size_t>(x)) * 4]; }
    // Walks the 45-degree diagonal inward from a panel's top-left corner to its first
    // half-covered pixel: for a corner of radius r that is r (1 - 1/sqrt 2) steps in.
    int CornerInset(int left, int top) const {
        for (int i = 0; i < 40; ++i)
            if (At(left + i, top + i) >= 128) return i;
        return -1;
    }

    std::vector<uint8_t> px;
};

TEST_F(PictureTest, RoundedPanelKeepsItsCornerRadiusAtEveryAspect) {
    auto sprite = Assets::Get<Sprite>("roundedbox");
    ASSERT_NE(sprite, nullptr);
    const Rect wide{20, 190, 200, 40}, tall{40, 20, 60, 140}, square{140, 30, 90, 90};
    for (const Rect& r : {wide, tall, square}) {
        OverlayQuad q;
        q.rect = r;
        q.sprite = sprite;
        q.sliceScale = 1;
        rs->QueueQuad(q);
    }
    Draw();
    auto inset = [&](const Rect& r) {
        return CornerInset(static_cast<int>(r.x), kSize - static_cast<int>(r.y + r.height));
    };
    const float expected = sprite->sliceBorder() * (1 - 1 / std::sqrt(2.0f));
    for (const Rect& r : {wide, tall, square}) EXPECT_NEAR(inset(r), expected, 1.0) << r.width << " x " << r.height;
    EXPECT_LE(std::abs(inset(wide) - inset(tall)), 1);
    // The straight edges stay straight: the middle of the wide panel's top edge is covered.
    EXPECT_GE(At(120, kSize - 230 + 1), 200);
}

// A light-like fan: its rim steps in and out at pairs of nearly equal angles (the slivers a
// light makes at every shadow corner), centred off the pixel grid. Against the same surface
// drawn as one quad with the same texture, every pixel inside the fan and clear of its outline
// matches: no triangle edge is drawn twice.
TEST_F(PictureTest, LightFanHasNoSeamsAgainstOnePolygon) {
    auto material = Assets::Get<Material>("Light2D-Additive");
    ASSERT_NE(material, nullptr);
    const float R = 3.6f;
    const Vec2 centre{0.37f, -0.21f};
    auto addMesh = [&](std::vector<Vec3> v, std::vector<int> tris) {
        auto* go = rt.CreateObject("mesh");
        go->transform()->setPosition(centre);
        auto* filter = go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>()->material = material;
        std::vector<Vec2> uv;
        std::vector<Color> colors;
        for (const Vec3& p : v) {
            uv.push_back({p.x / (2 * R) + 0.5f, p.y / (2 * R) + 0.5f});
            colors.push_back({0.6f, 0.6f, 0.6f, 1});
        }
        filter->mesh = std::make_shared<Mesh>();
        filter->mesh->SetVertices(v);
        filter->mesh->SetUVs(uv);
        filter->mesh->SetColors(colors);
        filter->mesh->SetTriangles(tris);
        return go;
    };
    std::vector<Vec2> rim;
    for (int k = 0; k < 40; ++k) {
        const float a = k * 9.0f * mathf::kDeg2Rad, eps = 0.0005f, half = 4.5f * mathf::kDeg2Rad;
        for (auto [angle, r] : {std::pair{a, R}, {a + eps, 0.55f * R}, {a + half, 0.55f * R}, {a + half + eps, R}})
            rim.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    std::vector<Vec3> fan{{0, 0, 0}};
    for (Vec2 p : rim) fan.push_back({p.x, p.y, 0});
    std::vector<int> fanTris;
    const int n = static_cast<int>(rim.size());
    for (int k = 0; k < n; ++k) fanTris.insert(fanTris.end(), {0, 1 + k, 1 + (k + 1) % n});
    auto* fanObject = addMesh(fan, fanTris);
    Draw();
    const std::vector<uint8_t> fanPixels = px;
    fanObject->SetActive(false);
    addMesh({{-R, -R, 0}, {R, -R, 0}, {R, R, 0}, {-R, R, 0}}, {0, 1, 2, 0, 2, 3});
    Draw();

    // Inside the fan by more than two pixels from every rim segment.
    auto clearlyInside = [&](Vec2 p) {
        bool inside = false;
        for (int i = 0, j = n - 1; i < n; j = i++) {
            Vec2 a = rim[static_cast<size_t>(j)], b = rim[static_cast<size_t>(i)], ab = b - a;
            float t = mathf::Clamp01(Vec2::Dot(p - a, ab) / std::max(ab.sqrMagnitude(), 1e-9f));
            if ((p - (a + ab * t)).magnitude() < 2 / kPixelsPerUnit) return false;
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    };
    int checked = 0, seams = 0, worst = 0;
    for (int row = 0; row < kSize; ++row)
        for (int x = 0; x < kSize; ++x) {
            const Vec2 world{(x + 0.5f - kSize / 2.0f) / kPixelsPerUnit, (kSize / 2.0f - row - 0.5f) / kPixelsPerUnit};
            if (!clearlyInside(world - centre)) continue;
            ++checked;
            const size_t i = (static_cast<size_t>(row) * kSize + static_cast<size_t>(x)) * 4;
            // Sampling the same texture through other triangles moves a texel by a pixel at
            // most; a seam adds the light a second time.
            const int d = std::abs(fanPixels[i] - px[i]);
            worst = std::max(worst, d);
            if (d > 8) ++seams;
        }
    EXPECT_GT(checked, 10000);
    EXPECT_EQ(seams, 0) << "worst difference " << worst;
}

// A light's fan with long slivers reaching far past the view (the pairs of nearly equal angles a
// light makes at every shadow corner), drawn flat at the phone's scales and at odd sizes: every
// pixel inside the fan and clear of its outline is lit exactly once. SDL's software rasteriser
// dropped pixels along such seams (dotted dark lines running out from the light).
TEST(FanSeams, EveryPixelInsideAFanOfLongSliversIsLitOnceAtEveryScale) {
    RegisterRenderModule();
    struct Size { int width, height; };
    for (Size size : {Size{180, 320}, Size{360, 640}, Size{540, 960}, Size{361, 643}, Size{257, 419}}) {
        Runtime rt;
        RenderSystem* rs = InstallRender(rt, RenderOptions::Offscreen(size.width, size.height));
        auto* camera = rt.CreateObject("Main Camera")->AddComponent<Camera>();
        camera->orthographicSize = 8;
        camera->backgroundColor = Color::Black();
        const float unit = size.height / 16.0f;  // pixels per world unit
        const Vec2 centre{-1.37f, 0.61f};
        std::vector<Vec2> rim;
        for (int k = 0; k < 36; ++k) {
            const float a = (k * 10.0f + 3.7f) * mathf::kDeg2Rad, eps = 0.0004f, half = 5.0f * mathf::kDeg2Rad;
            for (auto [angle, r] : {std::pair{a, 60.0f}, {a + eps, 2.3f}, {a + half, 2.3f}, {a + half + eps, 60.0f}})
                rim.push_back({r * std::cos(angle), r * std::sin(angle)});
        }
        auto* go = rt.CreateObject("fan");
        go->transform()->setPosition(centre);
        auto owned = std::make_shared<Mesh>();
        Mesh* mesh = owned.get();
        std::vector<Vec3> v{{0, 0, 0}};
        std::vector<Color> colors{{0.6f, 0.6f, 0.6f, 1}};
        std::vector<int> tris;
        const int n = static_cast<int>(rim.size());
        for (int k = 0; k < n; ++k) {
            v.push_back({rim[static_cast<size_t>(k)].x, rim[static_cast<size_t>(k)].y, 0});
            colors.push_back({0.6f, 0.6f, 0.6f, 1});
            tris.insert(tris.end(), {0, 1 + k, 1 + (k + 1) % n});
        }
        mesh->SetVertices(v);
        mesh->SetColors(colors);
        mesh->SetTriangles(tris);
        go->AddComponent<MeshFilter>()->mesh = owned;
        go->AddComponent<MeshRenderer>()->material = std::make_shared<Material>("flat light", BlendMode::Additive);
        rt.RunFrames(1);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(rs->ReadPixels(nullptr, px, w, h));
        ASSERT_EQ(w, size.width);
        auto clearlyInside = [&](Vec2 p) {
            bool inside = false;
            for (int i = 0, j = n - 1; i < n; j = i++) {
                Vec2 a = rim[static_cast<size_t>(j)], b = rim[static_cast<size_t>(i)], ab = b - a;
                float t = mathf::Clamp01(Vec2::Dot(p - a, ab) / std::max(ab.sqrMagnitude(), 1e-9f));
                if ((p - (a + ab * t)).magnitude() < 1.5f / unit) return false;
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            return inside;
        };
        int checked = 0, wrong = 0;
        std::string first;
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) {
                const Vec2 world{(x + 0.5f - w / 2.0f) / unit, (h / 2.0f - row - 0.5f) / unit};
                if (!clearlyInside(world - centre)) continue;
                ++checked;
                const int value = px[(static_cast<size_t>(row) * w + static_cast<size_t>(x)) * 4];
                if (std::abs(value - 153) > 2) {
                    if (wrong++ == 0) first = std::to_string(x) + ", " + std::to_string(row) + ": " + std::to_string(value);
                }
            }
        EXPECT_GT(checked, w * h / 4) << size.width << " x " << size.height;
        EXPECT_EQ(wrong, 0) << size.width << " x " << size.height << ", first at " << first;
    }
    Screen::Set(720, 1280);
}

// A light far bigger than the view (its fan reaches thousands of pixels past every edge) is drawn
// as one surface without crashing the software renderer, and lights the whole view.
TEST_F(PictureTest, FanReachingFarPastTheViewIsClippedAndDrawn) {
    auto* go = rt.CreateObject("big light");
    go->transform()->setPosition({1.3f, -0.7f});
    auto* filter = go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>()->material = Assets::Get<Material>("Light2D-Additive");
    std::vector<Vec3> v{{0, 0, 0}};
    std::vector<Vec2> uv{{0.5f, 0.5f}};
    std::vector<Color> colors{Color::White()};
    std::vector<int> tris;
    const float R = 200;  // 6400 pixels
    for (int k = 0; k < 64; ++k) {
        const float a = k * (360.0f / 64) * mathf::kDeg2Rad;
        v.push_back({R * std::cos(a), R * std::sin(a), 0});
        uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        colors.push_back(Color::White());
        tris.insert(tris.end(), {0, 1 + k, 1 + (k + 1) % 64});
    }
    filter->mesh = std::make_shared<Mesh>();
    filter->mesh->SetVertices(v);
    filter->mesh->SetUVs(uv);
    filter->mesh->SetColors(colors);
    filter->mesh->SetTriangles(tris);
    Draw();
    for (auto [x, row] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}, {128, 128}}) EXPECT_GT(At(x, row), 200) << x << ", " << row;
}

// A sprite kilometres across (640,000 pixels, turned or not) reached the software rasteriser
// whole and crashed it; clipped before it, it covers the whole view like any large sprite.
TEST_F(PictureTest, SpriteKilometresAcrossIsClippedAndCoversTheView) {
    for (float turn : {0.0f, 30.0f}) {
        auto* sr = AddSprite("huge", {0.3f, -0.2f});
        sr->size = {20000, 20000};
        sr->color = Color::White();
        sr->transform()->setEulerAngles({0, 0, turn});
        Draw();
        for (auto [x, row] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}, {128, 128}})
            EXPECT_GT(At(x, row), 200) << "turned " << turn << ": " << x << ", " << row;
        rt.DestroyImmediate(sr->gameObject());
    }
}

// A ring drawn 6.1 units (195 pixels) across: every crossing of its edge along a row, a column
// and the diagonal passes through at most two part-covered pixels and at least one.
TEST_F(PictureTest, LargeRingEdgeIsAntiAliasedNotBlocky) {
    auto* ring = AddSprite("ring", {0, 0}, "ring");
    ring->size = {6.1f, 6.1f};  // edges off the pixel grid, so each crossing is part-covered
    Draw();
    struct Line { int x0, y0, dx, dy; };
    for (Line l : {Line{0, 128, 1, 0}, Line{128, 0, 0, 1}, Line{0, 0, 1, 1}}) {
        int crossings = 0, soft = 0;
        bool inside = false;
        for (int i = 0, x = l.x0, y = l.y0; x < kSize && y < kSize; ++i, x += l.dx, y += l.dy) {
            const int v = At(x, y);
            if (v > 10 && v < 245) {
                ++soft;
                continue;
            }
            const bool now = v >= 245;
            if (now != inside) {
                ++crossings;
                EXPECT_GE(soft, 1) << "hard edge at " << x << ", " << y;
                EXPECT_LE(soft, 2) << "blocky edge at " << x << ", " << y;
            }
            inside = now;
            soft = 0;
        }
        EXPECT_EQ(crossings, 4);
    }
}

// A flat bar (a mirror, a wall) turned off the grid: along its long edges every pixel is covered
// by about the share of it inside the outline, as a ring's edge is, instead of all or nothing
// (stair steps), and across the bar the coverage adds up to its thickness.
TEST_F(PictureTest, TurnedBarHasAnAntiAliasedOutlineOfItsOwnThickness) {
    for (float turn : {7.0f, 30.0f, 45.0f, 123.0f}) {
        auto* bar = AddSprite("bar", {0.11f, -0.07f});
        bar->size = {5.0f, 0.4f};  // 160 x 12.8 pixels
        bar->color = Color::White();
        bar->transform()->setEulerAngles({0, 0, turn});
        Draw();
        const float a = turn * mathf::kDeg2Rad;
        const Vec2 along{std::cos(a), std::sin(a)}, across{-along.y, along.x};
        const Vec2 centre = Vec2{0.11f, -0.07f} * kPixelsPerUnit;
        const float halfLength = 2.5f * kPixelsPerUnit, halfThickness = 0.2f * kPixelsPerUnit;
        int edgePixels = 0, soft = 0;
        float worst = 0;
        for (int row = 0; row < kSize; ++row)
            for (int x = 0; x < kSize; ++x) {
                const Vec2 p = Vec2{x + 0.5f - kSize / 2.0f, kSize / 2.0f - row - 0.5f} - centre;
                const float u = Vec2::Dot(p, along), v = Vec2::Dot(p, across);
                if (std::fabs(u) > halfLength - 3) continue;  // clear of the ends
                const float outside = std::fabs(v) - halfThickness;  // pixels past the long edges
                if (std::fabs(outside) > 2) continue;
                const float expected = mathf::Clamp01(0.5f - outside), seen = At(x, row) / 255.0f;
                worst = std::max(worst, std::fabs(seen - expected));
                if (expected > 0.25f && expected < 0.75f) {
                    ++edgePixels;
                    if (seen > 0.1f && seen < 0.9f) ++soft;
                }
            }
        EXPECT_GT(edgePixels, 40) << "turned " << turn;
        EXPECT_GT(soft, edgePixels * 9 / 10) << "turned " << turn << ": stair-stepped edge";
        EXPECT_LT(worst, 0.4f) << "turned " << turn;
        // Across the middle of the bar, the coverage adds up to its 12.8 pixels.
        float sum = 0;
        for (float v = -halfThickness - 4; v <= halfThickness + 4; v += 0.25f) {
            const Vec2 p = centre + across * v;
            const int x = static_cast<int>(std::floor(p.x + kSize / 2.0f)), row = static_cast<int>(std::floor(kSize / 2.0f - p.y));
            sum += At(x, row) / 255.0f * 0.25f;
        }
        EXPECT_NEAR(sum, 2 * halfThickness, 0.75f) << "turned " << turn;
        rt.DestroyImmediate(bar->gameObject());
    }
}

// A sentence wider than its rect: on one line it runs past both sides; wrapped it breaks into
// lines, each centred inside the rect.
TEST_F(PictureTest, WrappedTextStaysWithinItsRectWidth) {
    const Rect box{68, 40, 120, 176};
    for (bool wrap : {false, true}) {
        OverlayText t;
        t.rect = box;
        t.text = "A satellite swings round the centre that pulls it";
        t.fontSize = 18;
        t.wrap = wrap;
        rs->QueueText(t);
        Draw();
        int left = kSize, right = -1, top = kSize, bottom = -1;
        for (int row = 0; row < kSize; ++row)
            for (int x = 0; x < kSize; ++x)
                if (At(x, row) > 64) left = std::min(left, x), right = std::max(right, x), top = std::min(top, row),
                                     bottom = std::max(bottom, row);
        ASSERT_GE(right, 0) << "no text drawn";
        if (!wrap) {
            EXPECT_TRUE(left < box.x || right >= box.x + box.width) << "the unwrapped sentence should not fit";
            continue;
        }
        EXPECT_GE(left, box.x);
        EXPECT_LT(right, box.x + box.width);
        EXPECT_GT(bottom - top, 3 * t.fontSize) << "expected several lines";
        EXPECT_NEAR((left + right) * 0.5f, box.x + box.width * 0.5f, 12.0f) << "lines are centred";
    }
}

}  // namespace
