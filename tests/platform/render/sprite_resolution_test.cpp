// Which sizes a procedural sprite is painted at when it is drawn: edges get a painting of the size
// drawn, a flat sprite none at all, a smooth field one capped in size; each size is painted once.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/render_stats.h"
#include "platform/render/sprite.h"

using namespace glint;

namespace {

int64_t Paints() { return RenderStats::Now().spritePaints; }

TEST(SpriteResolution, EachKindIsPaintedAtTheSizeItNeeds) {
    struct Case {
        const char* sprite;
        Vec2 drawn;
        int width, height;  // of the copy drawn
        bool painted;       // a new painting for it
    };
    const Case cases[] = {
        {"circle", {200, 200}, 200, 200, true},     // an edge: painted as drawn
        {"ring", {900, 300}, 900, 300, true},
        {"star", {2000, 2000}, 1024, 1024, true},   // never past 1024
        {"glow", {200, 200}, 200, 200, true},       // a field below the cap: as drawn
        {"glow", {1000, 1000}, 256, 256, true},     // a light's glow: capped, filtering does the rest
        {"glow", {1000, 120}, 256, 120, true},
        {"box", {800, 1024}, 64, 64, false},        // flat white: itself at any size
        {"box", {3, 7}, 64, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " drawn " + std::to_string(c.drawn.x) + " x " + std::to_string(c.drawn.y));
        auto s = Sprite::MakeProcedural(c.sprite);
        ASSERT_TRUE(s);
        const int64_t before = Paints();
        const Sprite& copy = s->AtResolution(c.drawn);
        EXPECT_EQ(copy.width(), c.width);
        EXPECT_EQ(copy.height(), c.height);
        EXPECT_EQ(Paints() - before, c.painted ? 1 : 0);
        // Drawn at that size again: no new painting.
        EXPECT_EQ(&s->AtResolution(c.drawn), &copy);
        EXPECT_EQ(Paints() - before, c.painted ? 1 : 0);
        if (!c.painted) {
            EXPECT_EQ(&copy, s.get());
        }
    }
}

// The glow's capped painting keeps its world size and its falloff: sampled where a 1000-pixel
// painting would be, it differs by no more than a step of the dither.
TEST(SpriteResolution, CappedGlowKeepsItsSizeAndFalloff) {
    auto glow = Sprite::MakeProcedural("glow");
    const Sprite& big = glow->AtResolution({1000, 1000});
    EXPECT_EQ(&glow->AtResolution({1500, 1500}), &big);  // lights of other ranges share it
    EXPECT_NEAR(big.worldSize().x, glow->worldSize().x, 1e-6f);
    EXPECT_NEAR(big.worldSize().y, glow->worldSize().y, 1e-6f);
    const int n = big.width();
    for (int x = 0; x < n; x += 17) {
        const int row = n / 2;
        const float r = std::fabs((x + 0.5f) / n - 0.5f) * 2;  // 0 at the centre, 1 at the edge
        const float t = std::max(0.0f, 1 - r);
        const float alpha = big.pixels()[(static_cast<size_t>(row) * n + x) * 4 + 3] / 255.0f;
        EXPECT_NEAR(alpha, t * t, 3.0f / 255) << "x " << x;
    }
}

}  // namespace
