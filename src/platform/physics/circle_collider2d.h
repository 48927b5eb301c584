#pragma once
#include "platform/physics/collider2d.h"
#include "platform/scene/describe.h"

namespace glint {

class CircleCollider2D : public Collider2D {
public:
    GLINT_COMPONENT(CircleCollider2D);
    GLINT_SETTINGS(offset, isTrigger, density, material, radius)
    // Shapes exist in edit mode too (the world is not stepped there), so lights shade the level.
    static constexpr bool kRunsInEditMode = true;

    float radius = 0.5f;  // local units, above 0; scaled as worldRadius says

    void setRadius(float r) { radius = r; Refresh(); }  // sets it and rebuilds the fixtures
    // The radius the physics uses: scaled by the larger absolute lossy scale.
    float worldRadius() const { return radius * WorldRadiusScale(); }
    Vec2 worldCenter() const { return WorldPoint({0, 0}); }  // the offset through the object's transform
    bool GetOutlinePoints(std::vector<Vec2>& out) const override;
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;  // radius above 0 and, scaled, at most limits.h's shape size

protected:
    bool BuildShapes(ShapeSink& sink) const override;
};

}  // namespace glint
