#pragma once
// Fixes the frame rate the application aims at, at its first frame; it holds across scene loads.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class SetTargetFramerate : public Component {
public:
    GLINT_COMPONENT(SetTargetFramerate);
    GLINT_SETTINGS(targetFramerate)

    int targetFramerate = 30;

    void OnFirstFrame() override;
};

}  // namespace glint
