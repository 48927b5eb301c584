#pragma once
// Continues where the player left off: loads the scene stored under `settingsKey`.
#include <string>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class LoadLastLevelPlayed : public Component {
public:
    GLINT_COMPONENT(LoadLastLevelPlayed);
    GLINT_SETTINGS(settingsKey, defaultLevel)

    std::string settingsKey = "LAST_LEVEL_PLAYED";
    int defaultLevel = 1;

    void OnFirstFrame() override;
};

}  // namespace glint
