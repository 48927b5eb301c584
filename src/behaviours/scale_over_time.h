#pragma once
// Multiplies its local scale by `factor` every physics step, and the factor by
// (1 − dampingFactor). Each enabling restarts from the scale at creation; the decayed factor
// is kept. A scale past limits.h is refused at load when it comes within a minute, and while
// running it stops the growth at the last good scale.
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
    // Refuses a factor and damping that take the scale past limits.h within a minute.
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;

private:
    Vec3 startScale;
    bool stopped_ = false;  // its next scale was refused; it stays at its last good one
    bool told_ = false;
};

}  // namespace glint
