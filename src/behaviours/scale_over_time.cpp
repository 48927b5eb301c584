/*
 * Scales first, then damps: factor 2 with dampingFactor 0.5 multiplies by 2, 1, then 0.5.
 */
#include "behaviours/scale_over_time.h"

namespace glint {

void ScaleOverTime::OnPhysicsStep() {
    transform()->setLocalScale(transform()->localScale() * factor);
    factor *= 1 - dampingFactor;
}

}  // namespace glint
