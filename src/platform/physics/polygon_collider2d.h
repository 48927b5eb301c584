#pragma once
// Any simple polygon, one or more paths; each path is split into convex pieces.
#include "platform/physics/collider2d.h"
#include "platform/scene/describe.h"

namespace glint {

class PolygonCollider2D : public Collider2D {
public:
    GLINT_COMPONENT(PolygonCollider2D);
    GLINT_SETTINGS(offset, isTrigger, density, material, paths)
    // Shapes exist in edit mode too (the world is not stepped there), so lights shade the level.
    static constexpr bool kRunsInEditMode = true;

    // Local points, offset applied; each path at least 3 points (a shorter one is logged and left out).
    std::vector<std::vector<Vec2>> paths{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};

    int pathCount() const { return static_cast<int>(paths.size()); }
    // An out-of-range index logs an error; GetPath then returns an empty path.
    const std::vector<Vec2>& GetPath(int index) const;
    // Rebuilds the fixtures; a negative index logs an error and changes nothing.
    void SetPath(int index, std::vector<Vec2> points);  // grows the path list if needed
    bool GetOutlinePoints(std::vector<Vec2>& out) const override;
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;  // at least one path; each within limits.h's point count and coordinates once scaled

protected:
    bool BuildShapes(ShapeSink& sink) const override;
};

}  // namespace glint
