#include "platform/services/random.h"

#include <random>

namespace glint {
namespace {
std::mt19937& Generator() {
    // Unseeded runs differ from launch to launch; replays and headless runs call Seed.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
}  // namespace

void Random::Seed(uint32_t seed) { Generator().seed(seed); }

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 itself.
    uint32_t bits = Generator()() >> 8;
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Reject the top partial bucket so every value is equally likely.
    uint64_t limit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % span;
    uint64_t draw;
    do draw = Generator()();
    while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

}  // namespace glint
