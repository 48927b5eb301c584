#include "elements/tappable_behavior.h"

#include "behaviours/sibling.h"
#include "elements/element_support.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/registry.h"

namespace glint {

void TappableBehavior::OnFirstFrame() { mCollider2D = RequireSibling<Collider2D>(this, "a Collider2D"); }

void TappableBehavior::OnUpdate() {
    static const MessageId onTap = InternMessage("OnTap");
    Collider2D* collider = mCollider2D.get();
    if (!collider) return;
    Vec2 screen;
    // The mouse first: with touch emulation it also shows up as a touch, which would stop
    // the taps whenever the held mouse moves.
    if (Input::GetMouseButton(kMouseLeft)) {
        screen = Input::mousePosition();
    } else if (Input::touchCount() > 0) {
        Touch touch = Input::GetTouch(0);
        if (touch.phase != TouchPhase::Stationary) return;  // only a resting finger taps
        screen = touch.position;
    } else {
        return;
    }
    Vec2 world;
    if (!ScreenToWorld2D(screen, world) || !collider->OverlapPoint(world)) return;
    gameObject()->SendMessage(onTap, {}, false);
    for (const auto& listener : listeners) {
        GameObject* go = listener.get();
        if (go && go != gameObject()) go->SendMessage(onTap, {}, false);
    }
}

}  // namespace glint
