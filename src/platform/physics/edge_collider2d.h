#pragma once
// An open line of segments; both of its sides collide.
#include "platform/physics/collider2d.h"
#include "platform/scene/describe.h"

namespace glint {

class EdgeCollider2D : public Collider2D {
public:
    GLINT_COMPONENT(EdgeCollider2D);
    GLINT_SETTINGS(offset, isTrigger, density, material, points, edgeRadius)
    // Shapes exist in edit mode too (the world is not stepped there), so lights shade the level.
    static constexpr bool kRunsInEditMode = true;

    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};  // local, offset applied; at least 2, neighbours apart
    float edgeRadius = 0;  // thickens every segment by this much either side, 0 or more

    void setPoints(std::vector<Vec2> p) { points = std::move(p); Refresh(); }  // sets them and rebuilds the fixtures
    bool GetOutlinePoints(std::vector<Vec2>& out) const override;
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;  // 2 to limits.h's point count, within its coordinates once scaled, no repeated neighbours

protected:
    bool BuildShapes(ShapeSink& sink) const override;
};

}  // namespace glint
