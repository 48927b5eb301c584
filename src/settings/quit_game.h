#pragma once
// A Quit control for desktops: Go asks the application to end after this frame (the window
// closes the runtime, which keeps what the preferences store already holds). Where an app is not
// closed by itself (a browser tab, a phone), the control hides itself.
#include "platform/scene/game_object.h"
#include "platform/scene/describe.h"

namespace glint {

class QuitGame : public Component {
public:
    GLINT_COMPONENT(QuitGame);
    GLINT_OPERATIONS(Go)
    void OnFirstFrame() override;
    void Go();
};

}  // namespace glint
