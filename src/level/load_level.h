#pragma once
// A control that loads a fixed scene; it hides itself when that scene does not exist.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class LoadLevel : public Component {
public:
    GLINT_COMPONENT(LoadLevel);
    GLINT_SETTINGS(level)
    GLINT_OPERATIONS(Go)

    int level = 0;

    void OnFirstFrame() override;
    void Go();
};

}  // namespace glint
