#pragma once
// Settings shared by a subtree: alpha multiplies into its drawing; interactable false makes its
// buttons and toggles inert; blocksRaycasts false lets hits pass through its graphics. Alpha
// does not affect hits: an invisible group that blocks still blocks. ignoreParentGroups starts
// afresh from this group.
#include "platform/scene/component.h"
#include "platform/scene/describe.h"

namespace glint {

class CanvasGroup : public Component {
public:
    GLINT_COMPONENT(CanvasGroup);
    GLINT_SETTINGS(alpha, interactable, blocksRaycasts, ignoreParentGroups)

    float alpha = 1;  // 0..1, multiplied with the groups above
    bool interactable = true;  // false: Selectables below ignore presses and show disabledColor
    bool blocksRaycasts = true;  // false: its subtree's graphics take no hits
    bool ignoreParentGroups = false;  // groups above it no longer count
};

}  // namespace glint
