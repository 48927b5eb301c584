/*
 * Tests the slot once: with two items in the level, slot 3 is hidden and slot 2 stays.
 */
#include "level/collectible_ui_behavior.h"

#include "level/collectible_behavior.h"

namespace glint {

void CollectibleUIBehavior::OnFirstFrame() {
    if (CollectibleBehavior::count() < index) gameObject()->SetActive(false);
}

}  // namespace glint
