/*
 * Supplies a circle collider's outline as 16 local points and its physics shape as a world-space
 * circle.
 */
#include "platform/physics/circle_collider2d.h"

#include <cmath>

#include "platform/scene/log.h"

namespace glint {

bool CircleCollider2D::GetOutlinePoints(std::vector<Vec2>& out) const {
    // 16 corner candidates, 22.5 degrees apart, counter-clockwise from +x.
    for (int i = 0; i < 16; ++i) {
        // For i = 4 this is 0.25 * pi * 2, a quarter turn, so the point lies straight above the
        // centre.
        float a = ((static_cast<float>(i) * 0.0625f) * mathf::kPi) * 2.0f;
        out.push_back(offset + Vec2{std::cos(a) * radius, std::sin(a) * radius});
    }
    return true;
}

bool CircleCollider2D::BuildShapes(ShapeSink& sink) const {
    if (!(radius > 0)) {
        Log::Error("circle radius must be positive", DescribeComponent(this));
        return false;
    }
    sink.Circle(WorldPoint({0, 0}), radius * WorldRadiusScale());
    return true;
}

}  // namespace glint
