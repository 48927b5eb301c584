/*
 * Turns a list of points into an outline and into collision segments: n points give n - 1 edges,
 * so 3 points give 2.
 */
#include "platform/physics/edge_collider2d.h"

#include "platform/scene/log.h"

namespace glint {

bool EdgeCollider2D::GetOutlinePoints(std::vector<Vec2>& out) const {
    for (Vec2 p : points) out.push_back(offset + p);
    return true;
}

bool EdgeCollider2D::BuildShapes(ShapeSink& sink) const {
    if (points.size() < 2 || edgeRadius < 0) {
        Log::Error("an edge needs at least 2 points and an edgeRadius not negative", DescribeComponent(this));
        return false;
    }
    // The radius is in local units; the shapes go out in world space.
    float r = edgeRadius * WorldRadiusScale();
    for (size_t i = 0; i + 1 < points.size(); ++i) sink.Edge(WorldPoint(points[i]), WorldPoint(points[i + 1]), r);
    return true;
}

}  // namespace glint
