/*
 * Passes the object's collider to Light2D on enable and withdraws it on disable, looking it up
 * afresh both times.
 */
#include "lighting/update_light2d_on_enable_disable.h"

#include "lighting/light2d.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/log.h"

namespace glint {

namespace {
// Returns null after logging, and both callers then skip Light2D, so a missing collider is
// reported at each switch.
Collider2D* ColliderOf(const Component& c) {
    Collider2D* collider = c.GetComponent<Collider2D>();
    if (!collider) Log::Error("needs a collider on its object; the lights are left as they are", DescribeComponent(&c));
    return collider;
}
}  // namespace

void UpdateLight2DOnEnableDisable::OnEnable() {
    if (Collider2D* c = ColliderOf(*this)) Light2D::RegisterCollider(c);
}

void UpdateLight2DOnEnableDisable::OnDisable() {
    if (Collider2D* c = ColliderOf(*this)) Light2D::DeregisterCollider(c);
}

}  // namespace glint
