#pragma once
// Keeps its object (with all its components) when the next scene is loaded.
#include "platform/scene/game_object.h"

namespace glint {

class ImmortalBehavior : public Component {
public:
    void OnFirstFrame() override;
};

}  // namespace glint
