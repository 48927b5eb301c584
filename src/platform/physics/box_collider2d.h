#pragma once
#include "platform/physics/collider2d.h"
#include "platform/scene/describe.h"

namespace glint {

class BoxCollider2D : public Collider2D {
public:
    GLINT_COMPONENT(BoxCollider2D);
    GLINT_SETTINGS(offset, isTrigger, density, material, size, edgeRadius)
    // Shapes exist in edit mode too (the world is not stepped there), so lights shade the level.
    static constexpr bool kRunsInEditMode = true;

    Vec2 size{1, 1};  // width and height in the object's local units, both above 0; the transform's scale applies
    float edgeRadius = 0;  // rounds the corners and grows the box by this much

    void setSize(Vec2 s) { size = s; Refresh(); }  // sets it and rebuilds the fixtures
    bool GetOutlinePoints(std::vector<Vec2>& out) const override;
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;  // sides above 0, scaled size and edgeRadius at most limits.h's shape size

protected:
    bool BuildShapes(ShapeSink& sink) const override;
};

}  // namespace glint
