#pragma once
// Keeps its object (with all its components) when the next scene is loaded.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class ImmortalBehavior : public Component {
public:
    GLINT_COMPONENT(ImmortalBehavior);

    void OnFirstFrame() override;
};

}  // namespace glint
