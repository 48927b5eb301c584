/*
 * Gathers the active children that have a UIRect, then spreads them evenly about x = 0.
 */
#include "behaviours/centre_active_children.h"

#include <vector>

#include "platform/ui/ui_rect.h"

namespace glint {

void CentreActiveChildren::OnFirstFrame() {
    std::vector<UIRect*> row;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeSelf()) continue;
        if (auto* rect = child->GetComponent<UIRect>()) row.push_back(rect);
    }
    // Three children at spacing 150 give -150, 0 and 150; the size check keeps an empty row from
    // wrapping size() - 1.
    float first = -0.5f * spacing * static_cast<float>(row.size() > 0 ? row.size() - 1 : 0);
    for (size_t i = 0; i < row.size(); ++i) row[i]->anchoredPosition.x = first + spacing * static_cast<float>(i);
}

}  // namespace glint
