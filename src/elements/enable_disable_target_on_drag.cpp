/*
 * Polls pointer 0 each frame and sets the target's active state on press and release, ignoring
 * frames in which the pointer is over the interface.
 */
#include "elements/enable_disable_target_on_drag.h"

#include "core/input_utility.h"
#include "platform/scene/log.h"

namespace glint {

// Starts the target in its released state, so it is right before any touch.
void EnableDisableTargetOnDrag::OnFirstFrame() { SetTargetActive(!enableOnDrag); }

void EnableDisableTargetOnDrag::OnUpdate() {
    // The count rises only on a release, so with once set the first press and its release are both
    // handled and later ones are ignored.
    if (once && numOccurrences > 0) return;
    if (InputUtility::IsOverUIObject(0)) return;
    switch (InputUtility::GetPointerState(0)) {
        case InputUtility::PointerState::UP:
            ++numOccurrences;
            SetTargetActive(!enableOnDrag);
            break;
        case InputUtility::PointerState::DOWN: SetTargetActive(enableOnDrag); break;
        default: break;
    }
}

void EnableDisableTargetOnDrag::SetTargetActive(bool active) {
    GameObject* go = target.get();
    if (!go) {
        Log::Error("target is not set", DescribeComponent(this));
        return;
    }
    go->SetActive(active);
}

}  // namespace glint
