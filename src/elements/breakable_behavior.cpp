#include "elements/breakable_behavior.h"

#include "platform/scene/runtime.h"

namespace glint {

void BreakableBehavior::OnContactEnd(const Collision2D&) {
    --hits;
    if (hits > 0) return;
    if (disableOnly) gameObject()->SetActive(false);
    else if (!gameObject()->destroyPending()) runtime().Destroy(gameObject());
}

}  // namespace glint
