#pragma once
// The start scene's entry: loads level 1 once its first frame has fully run.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class LoadFirstLevel : public Component {
public:
    GLINT_COMPONENT(LoadFirstLevel);

    void OnFirstFrame() override;

private:
    Routine LoadAtEndOfFrame();
};

}  // namespace glint
