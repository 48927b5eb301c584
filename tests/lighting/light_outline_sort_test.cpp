// The outline's sort: the same order as std::sort with the light's comparison, ties included.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "lighting/light2d.h"
#include "lighting/light_ray_pass.h"
#include "lighting/outline_sort.h"

using namespace glint;

namespace {

using Entries = std::vector<LightPointAngle>;

// The reference: what the light did before it had a sort of its own.
Entries Reference(Entries e) {
    // std::sort is not stable: where entries with equal keys land depends on its algorithm and the
    // input order. A tie between different points can therefore be matched only by running
    // std::sort on the same input, which is why the cases below expect a fallback there.
    std::sort(e.begin(), e.end(), [](const LightPointAngle& a, const LightPointAngle& b) {
        return Light2D::ComparePointAngles(a, b) < 0;
    });
    return e;
}

// Compares bit patterns, not values: with ==, a swapped 0.0 and -0.0 would pass, and a NaN in its
// right place would fail.
bool SameBits(const Entries& a, const Entries& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<uint64_t>(a[i].point) != std::bit_cast<uint64_t>(b[i].point) ||
            std::bit_cast<uint32_t>(a[i].angle) != std::bit_cast<uint32_t>(b[i].angle))
            return false;
    return true;
}

// A shuffled outline of n entries with distinct keys in [0, pi), points from the keys.
Entries Outline(size_t n, uint32_t seed) {
    Entries e;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly, so the quotient stays below 1.
        // Seed 1 first steps to 1015568748, giving 3967065 / 2^24 = 0.236 and a key of about
        // 0.743.
        const float key = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 3.14159f;
        e.push_back({{std::sin(key * 2) * 3, std::cos(key * 2) * 3}, key});
    }
    return e;
}

struct Case {
    const char* name;
    size_t n;
    bool declined;  // the radix sort leaves it to std::sort
    // Edits the outline before it is copied, so both sorts get the same input.
    void (*shape)(Entries&);
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(OutlineSortTest, OrdersAsStdSortDoesTiesAndNaNsIncluded) {
    const Case cases[] = {
        {"short list", 10, false, [](Entries&) {}},
        {"distinct keys", 300, false, [](Entries&) {}},
        {"a tie of the very same entry (the point light's first and last cone ray)", 200, false,
         [](Entries& e) { e[150] = e[3]; }},
        {"a tie of different points (a crossing found from both ends of a chord)", 200, true,
         [](Entries& e) { e[150].angle = e[3].angle; }},
        {"minus zero against zero compare equal", 200, true,
         [](Entries& e) { e[10].angle = 0.0f, e[20].angle = -0.0f, e[20].point = {1, 2}; }},
        {"NaN keys go first", 120, true, [](Entries& e) { e[7].angle = kNaN, e[90].angle = kNaN, e[90].point = {5, 5}; }},
        {"many equal keys", 150, true, [](Entries& e) {
             for (size_t i = 0; i < e.size(); i += 3) e[i].angle = 1.0f;
         }},
        {"keys of every sign and size", 260, false, [](Entries& e) {
             // Scales keys from about -1.5 to 1.64 by powers of two from 2^-20 to 2^19, so
             // negative and positive keys of very different exponents mix.
             for (size_t i = 0; i < e.size(); ++i) e[i].angle = std::ldexp(e[i].angle - 1.5f, static_cast<int>(i % 40) - 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed : {1u, 7u, 12345u}) {
            Entries e = Outline(c.n, seed);
            c.shape(e);
            // A new sorter for each seed, so fallbacks() counts this one call.
            OutlineSort sort;
            Entries mine = e;
            sort.Sort(mine);
            EXPECT_TRUE(SameBits(mine, Reference(e)));
            // The ten-entry case is checked for order alone; the fallback count is compared from
            // 24 entries up.
            if (c.n >= 24) EXPECT_EQ(sort.fallbacks(), c.declined ? 1u : 0u);
        }
    }
}

TEST(OutlineSortTest, SortsNothingAndOneEntry) {
    OutlineSort sort;
    Entries none;
    sort.Sort(none);
    EXPECT_TRUE(none.empty());
    Entries one{{{1, 2}, 0.5f}};
    sort.Sort(one);
    EXPECT_TRUE(SameBits(one, Entries{{{1, 2}, 0.5f}}));
}

}  // namespace

namespace {

// The cone test's quick reduction of an angle gives IsBetween's own to the last bit.
TEST(ConeTestReduction, IsTheTwoRemaindersToTheLastBit) {
    // The first remainder lies between -360 and 360, the addition makes it non-negative, and the
    // second brings it below 360: -0.5 becomes 359.5. For -1e-30 the addition rounds to 360, which
    // the second remainder turns into 0.
    auto reference = [](float n) { return std::fmod(std::fmod(n, 360.0f) + 360.0f, 360.0f); };
    std::vector<float> angles = {0.0f, -0.0f, 1e-30f, 359.99997f, 359.99998f, std::nextafter(360.0f, 0.0f), 360.0f,
                                 360.00003f, 719.99994f, 720.0f, -1e-30f, -0.5f, -359.9f, -720.0f, 1e9f, -1e9f,
                                 std::numeric_limits<float>::infinity(), kNaN};
    for (uint32_t seed = 1, i = 0; i < 20000; ++i) {  // over the keys a ray can have, 0 to pi, in degrees
        seed = seed * 1664525u + 1013904223u;
        angles.push_back(static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 3.1415927f * 2.0f * 57.29578f);
    }
    for (float n : angles) {
        const float mine = LightRayPass::ReduceDegrees(n), theirs = reference(n);
        // Bits again, so that the infinity and NaN inputs can match and the sign of a zero counts.
        EXPECT_EQ(std::bit_cast<uint32_t>(mine), std::bit_cast<uint32_t>(theirs)) << n;
    }
}

}  // namespace
