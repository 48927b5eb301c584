// Convex pieces of a polygon cover it exactly, each convex and small enough for one fixture.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/polygon_decomposition.h"

using namespace glint;

namespace {

// Cuts outlines into convex pieces of at most 8 corners and checks the pieces by turning direction
// and total area. Area is the signed shoelace sum, positive for counter-clockwise corners, so the
// pieces must add up to the absolute area of the outline. RegularPolygon and Star generate the
// larger outlines, and the rest are written out in the cases.
float Area(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

std::vector<Vec2> RegularPolygon(int n, float r) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
        float a = static_cast<float>(i) / static_cast<float>(n) * 2 * mathf::kPi;
        p.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return p;
}

std::vector<Vec2> Star() {
    std::vector<Vec2> p;
    for (int i = 0; i < 10; ++i) {
        float a = static_cast<float>(i) / 10.0f * 2 * mathf::kPi;
        // Odd corners sit on the inner radius, which makes them the five notches between the
        // points.
        float r = i % 2 ? 1.0f : 3.0f;
        p.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return p;
}

struct OutlineCase {
    const char* name;
    std::vector<Vec2> outline;
    // An upper limit, not the exact number; fewer pieces pass too.
    size_t maxPieces;
};

class Decompose : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(Decompose, PiecesAreConvexSmallAndCoverTheArea) {
    std::vector<std::vector<Vec2>> pieces;
    ASSERT_TRUE(DecomposePolygon(GetParam().outline, 8, pieces));
    EXPECT_LE(pieces.size(), GetParam().maxPieces);
    float total = 0;
    for (auto& p : pieces) {
        ASSERT_GE(p.size(), 3u);
        ASSERT_LE(p.size(), 8u);
        for (size_t i = 0; i < p.size(); ++i) {
            Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
            // The cross product of b - a and c - a is positive for a left turn. The small negative
            // allowance admits corners in a straight line and rounding, and a clockwise piece
            // fails.
            EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), -1e-5f) << GetParam().name;
        }
        total += Area(p);
    }
    // The clockwise square has area -1 while its piece counts +1, hence the absolute value. A gap
    // would lower the total and an overlap would raise it.
    EXPECT_NEAR(total, std::fabs(Area(GetParam().outline)), 1e-3f);
}

// Twelve corners exceed the limit of 8, and one cut repeats two of them, so 14 are shared out, for
// example as 8 and 6. RepeatedCorners comes down to a plain square once the doubled corner and the
// closing point are dropped.
INSTANTIATE_TEST_SUITE_P(
    Outlines, Decompose,
    ::testing::Values(OutlineCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
                      OutlineCase{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
                      OutlineCase{"Ell", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 2},
                      OutlineCase{"TwelveGon", RegularPolygon(12, 2), 2}, OutlineCase{"Star", Star(), 8},
                      OutlineCase{"RepeatedCorners", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
