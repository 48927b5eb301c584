#pragma once
// Moves its object to the top level of the scene at its first frame, keeping its world placement.
#include "platform/scene/game_object.h"

namespace glint {

class DetachFromParent : public Component {
public:
    void OnFirstFrame() override { transform()->SetParent(nullptr, true); }
};

}  // namespace glint
