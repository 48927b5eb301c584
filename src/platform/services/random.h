#pragma once
// The game's random numbers. The generator and the mapping to ranges are our own arithmetic on
// std::mt19937's fully specified output, so a seed gives the same sequence on every platform.
#include <cstdint>

namespace glint {

// Process-wide, on the game's thread only.
class Random {
public:
    static void Seed(uint32_t seed);  // the same seed, the same sequence; unseeded runs differ launch to launch
    static float Value();                                  // [0, 1], both ends included
    static float Range(float min, float max);              // [min, max]
    static int Range(int minInclusive, int maxExclusive);  // minInclusive when the range is empty
};

}  // namespace glint
