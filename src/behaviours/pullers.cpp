#include "behaviours/pullers.h"

#include "behaviours/sibling.h"
#include "behaviours/target_link.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"

namespace glint {

void PullToward(Rigidbody2D* body, const Transform* from, const Transform* to, float strength) {
    if (!body || !to) return;
    // Normalised in 3D before z is dropped, so a target at another depth pulls less in the plane.
    Vec3 d = (to->position() - from->position()).normalized();
    body->AddForce(d.xy() * strength);
}

namespace {
// A pull toward a point that has no look of its own (an anchor riding another element) is drawn:
// a dotted tether from the body to a dot on the point, and a stalk of close dots from the point
// to what carries it.
void ShowInvisibleAnchor(Component& puller, Transform* anchor) {
    if (!anchor || anchor->gameObject()->GetComponent<Renderer>()) return;
    auto* look = puller.GetComponent<SpriteRenderer>();
    AddTargetLink(puller.gameObject(), anchor, look, 0.7f, /*onlyWhileTargetHidden=*/false, 0.22f);
    if (Transform* carrier = anchor->parent())
        if (TargetLink* stalk = AddTargetLink(anchor->gameObject(), carrier, look, 0.7f, false, 0)) stalk->spacing = 0.12f;
}
}  // namespace

void AccelerateToTarget::OnFirstFrame() {
    mRigidbody2D = RequireSibling<Rigidbody2D>(this, "a Rigidbody2D");
    ShowInvisibleAnchor(*this, target.get());
}

void GravitateToTarget::OnFirstFrame() {
    body = RequireSibling<Rigidbody2D>(this, "a Rigidbody2D");
    ShowInvisibleAnchor(*this, target.get());
}

}  // namespace glint
