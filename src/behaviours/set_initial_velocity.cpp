#include "behaviours/set_initial_velocity.h"

#include "behaviours/sibling.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/log.h"

namespace glint {

void SetInitialVelocity::OnCreate() {
    if (localDir.sqrMagnitude() <= mathf::kEpsilon) {
        Log::Error("Local Direction not set", DescribeComponent(this));
        setEnabled(false);
    }
}

void SetInitialVelocity::OnFirstFrame() {
    auto* body = RequireSibling<Rigidbody2D>(this, "a Rigidbody2D");
    if (!body) return;
    Vec3 v = transform()->rotation() * (localDir.normalized() * speed);
    body->setVelocity(v.xy());
}

}  // namespace glint
