#pragma once
// Moves its object to the top level of the scene at its first frame, keeping its world placement.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class DetachFromParent : public Component {
public:
    GLINT_COMPONENT(DetachFromParent);

    void OnFirstFrame() override { transform()->SetParent(nullptr, true); }
};

}  // namespace glint
