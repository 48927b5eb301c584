/*
 * Supplies a box collider's outline points in local space and its physics polygon in world space,
 * both built from offset and half of size.
 */
#include "platform/physics/box_collider2d.h"

#include "platform/scene/log.h"

namespace glint {

bool BoxCollider2D::GetOutlinePoints(std::vector<Vec2>& out) const {
    float w = size.x * 0.5f, h = size.y * 0.5f;
    out.push_back(offset + Vec2{-w, h});
    out.push_back(offset + Vec2{w, h});
    out.push_back(offset + Vec2{-w, -h});
    out.push_back(offset + Vec2{w, -h});
    return true;
}

bool BoxCollider2D::BuildShapes(ShapeSink& sink) const {
    // Written as a negated test so that a NaN size is refused too.
    if (!(size.x > 0 && size.y > 0) || edgeRadius < 0) {
        Log::Error("box size must be positive and edgeRadius not negative", DescribeComponent(this));
        return false;
    }
    float w = size.x * 0.5f, h = size.y * 0.5f;
    // WorldPoint adds offset, so the corners leave it out, unlike the outline points above.
    Vec2 corners[4] = {WorldPoint({-w, -h}), WorldPoint({w, -h}), WorldPoint({w, h}), WorldPoint({-w, h})};
    sink.Polygon(corners, 4, edgeRadius * WorldRadiusScale());
    return true;
}

}  // namespace glint
