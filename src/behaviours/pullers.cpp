#include "behaviours/pullers.h"

#include "behaviours/sibling.h"
#include "platform/physics/rigidbody2d.h"

namespace glint {

void PullToward(Rigidbody2D* body, const Transform* from, const Transform* to, float strength) {
    if (!body || !to) return;
    // Normalised in 3D before z is dropped, so a target at another depth pulls less in the plane.
    Vec3 d = (to->position() - from->position()).normalized();
    body->AddForce(d.xy() * strength);
}

void AccelerateToTarget::OnFirstFrame() { mRigidbody2D = RequireSibling<Rigidbody2D>(this, "a Rigidbody2D"); }

void GravitateToTarget::OnFirstFrame() { body = RequireSibling<Rigidbody2D>(this, "a Rigidbody2D"); }

}  // namespace glint
