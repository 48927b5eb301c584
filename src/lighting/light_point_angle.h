#pragma once
// One entry of a light's outline.
#include "platform/scene/math.h"

namespace glint {

// A point in the light's local frame and the sort key of its ray.
struct LightPointAngle {
    Vec2 point;
    float angle = 0;
};

}  // namespace glint
