#pragma once
// Breaks after `hits` contacts have ended: deactivated, or destroyed when disableOnly is false.
#include "platform/scene/game_object.h"

namespace glint {

class BreakableBehavior : public Component {
public:
    int hits = 1;             // contacts still to survive
    bool disableOnly = true;  // deactivate rather than destroy

    void OnContactEnd(const Collision2D&) override;
};

}  // namespace glint
