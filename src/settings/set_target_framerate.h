#pragma once
// Fixes the frame rate the application aims at, at its first frame; it holds across scene loads.
#include "platform/scene/game_object.h"

namespace glint {

class SetTargetFramerate : public Component {
public:
    int targetFramerate = 30;

    void OnFirstFrame() override;
};

}  // namespace glint
