#pragma once
// Breaks after `hits` contacts have ended: deactivated, or destroyed when disableOnly is false.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class BreakableBehavior : public Component {
public:
    GLINT_COMPONENT(BreakableBehavior);
    GLINT_SETTINGS(hits, disableOnly)

    int hits = 1;             // contacts still to survive
    bool disableOnly = true;  // deactivate rather than destroy

    void OnContactEnd(const Collision2D&) override;
};

}  // namespace glint
