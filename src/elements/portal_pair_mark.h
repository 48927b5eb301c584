#pragma once
// Beside a PortalBehavior: the mark that pairs the two ends of one portal. Every pair of the
// scene gets a number (1, 2, 3, in the order of its first end's creation) and both of its ends
// show that many pips, so pairs tell apart by shape, whatever their colour or light.
#include <vector>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace glint {

class PortalPairMark : public Component {
public:
    GLINT_COMPONENT(PortalPairMark);
    GLINT_SETTINGS(pips, spacing)

    std::vector<Ref<Transform>> pips;  // shown from the first, laid out in a centred row
    float spacing = 0.2f;

    void OnFirstFrame() override;
    int pairNumber() const { return pairNumber_; }  // 1-based; 0 before the first frame

private:
    int pairNumber_ = 0;
};

}  // namespace glint
