#include "behaviours/centre_active_children.h"

#include "platform/ui/ui_rect.h"

namespace glint {

void CentreActiveChildren::OnFirstFrame() {
    // Two passes over the children (count, then place) rather than a list: a row may first
    // show in play (a summary page).
    Transform* t = transform();
    auto rectOf = [t](int i) -> UIRect* {
        GameObject* child = t->GetChild(i)->gameObject();
        return child->activeSelf() ? child->GetComponent<UIRect>() : nullptr;
    };
    size_t count = 0;
    for (int i = 0; i < t->childCount(); ++i) count += rectOf(i) != nullptr;
    float first = -0.5f * spacing * static_cast<float>(count > 0 ? count - 1 : 0);
    size_t placed = 0;
    for (int i = 0; i < t->childCount(); ++i)
        if (UIRect* rect = rectOf(i)) rect->anchoredPosition.x = first + spacing * static_cast<float>(placed++);
}

}  // namespace glint
