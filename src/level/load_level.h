#pragma once
// A control that loads a fixed scene; it hides itself when that scene does not exist.
#include "platform/scene/game_object.h"

namespace glint {

class LoadLevel : public Component {
public:
    int level = 0;

    void OnFirstFrame() override;
    void Go();
};

}  // namespace glint
