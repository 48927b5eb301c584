#pragma once
// Multiplies its local scale by `factor` every physics step, and the factor by
// (1 − dampingFactor). Each enabling restarts from the scale at creation; the decayed factor
// is kept.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class ScaleOverTime : public Component {
public:
    GLINT_COMPONENT(ScaleOverTime);
    GLINT_SETTINGS(factor, dampingFactor)

    float factor = 1;
    float dampingFactor = 0;

    void OnCreate() override { startScale = transform()->localScale(); }
    void OnEnable() override { transform()->setLocalScale(startScale); }
    void OnPhysicsStep() override;

private:
    Vec3 startScale;
};

}  // namespace glint
