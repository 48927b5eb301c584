#pragma once
// Reports "AppLaunch" with the last level played when the player comes back to a level other
// than the default one. Sits beside the start scene's LoadLastLevelPlayed and uses its key and
// default, so both read the same value.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class AppLaunchAnalytics : public Component {
public:
    GLINT_COMPONENT(AppLaunchAnalytics);

    void OnFirstFrame() override;
};

}  // namespace glint
