#pragma once
// Easing curves of one variable for the transitioners.
#include <cmath>

namespace glint {

class MathUtility {
public:
    static float Linear(float x) { return x; }
    static float Quadratic(float x) { return x * x; }
    static float Cubic(float x) { return x * x * x; }
    static float Abs(float x) { return std::fabs(x); }
    static float Clamp(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
    static float OneMinus(float x) { return 1.0f - x; }
};

}  // namespace glint
