#pragma once
#include "platform/physics/collider2d.h"

namespace glint {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    void setRadius(float r) { radius = r; Refresh(); }
    bool GetOutlinePoints(std::vector<Vec2>& out) const override;
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;

protected:
    bool BuildShapes(ShapeSink& sink) const override;
};

}  // namespace glint
