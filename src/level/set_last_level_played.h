#pragma once
// Records the scene it sits in as the last level played.
#include <string>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class SetLastLevelPlayed : public Component {
public:
    GLINT_COMPONENT(SetLastLevelPlayed);
    GLINT_SETTINGS(settingsKey)

    std::string settingsKey = "LAST_LEVEL_PLAYED";

    void OnFirstFrame() override;
};

}  // namespace glint
