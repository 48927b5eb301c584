#include "platform/services/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace glint {
namespace {

std::vector<float> Draw(uint32_t seed) {
    Random::Seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 4; ++i) {
        out.push_back(Random::Value());
        out.push_back(Random::Range(-2.0f, 8.0f));
        out.push_back(static_cast<float>(Random::Range(0, 100)));
    }
    return out;
}

TEST(RandomTest, SameSeedSameSequence) {
    EXPECT_EQ(Draw(1234), Draw(1234));
    EXPECT_NE(Draw(1234), Draw(1235));
}

// Replays recorded on one platform must replay on another: the mapping from the generator's
// specified output is pinned here, not left to a standard library's distributions.
TEST(RandomTest, SequenceIsPinned) {
    Random::Seed(5489);  // std::mt19937's first output for this seed is 3499211612
    EXPECT_EQ(Random::Value(), static_cast<float>(3499211612u >> 8) / 16777215.0f);
    Random::Seed(5489);
    EXPECT_EQ(Random::Range(0, 1000), static_cast<int>(3499211612u % 1000));
}

TEST(RandomTest, RangesStayInBounds) {
    Random::Seed(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        int n = Random::Range(-3, 3);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 3);
        sawMin |= n == -3;
        sawMax |= n == 2;
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

}  // namespace
}  // namespace glint
