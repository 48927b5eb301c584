/*
 * Checks the direction at creation, sets the body's velocity once at the first frame, and
 * afterwards only draws it as a debug line.
 */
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
    // Normalised first, so the length of localDir does not matter: (0, 2, 0) at speed 10 gives (0,
    // 10, 0) before the rotation.
    Vec3 v = transform()->rotation() * (localDir.normalized() * speed);
    body->setVelocity(v.xy());
}

Vec2 SetInitialVelocity::CurrentVelocity() const {
    // Without an active body there is no velocity to read, so the line shows the one computed as
    // at the first frame.
    if (auto* body = GetComponent<Rigidbody2D>(); body && body->isActiveAndEnabled()) return body->velocity();
    return (transform()->rotation() * (localDir.normalized() * speed)).xy();
}

void SetInitialVelocity::OnUpdate() {
    if (Gizmos::enabled) DrawSelectedGizmos();
}

void SetInitialVelocity::DrawSelectedGizmos() {
    Vec2 p = transform()->position().xy();
    Gizmos::Line(p, p + CurrentVelocity(), Color{1, 0, 1, 1});
}

}  // namespace glint
