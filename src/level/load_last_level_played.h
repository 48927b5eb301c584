#pragma once
// Continues where the player left off: loads the scene stored under `settingsKey`.
#include <string>

#include "platform/scene/game_object.h"

namespace glint {

class LoadLastLevelPlayed : public Component {
public:
    std::string settingsKey = "LAST_LEVEL_PLAYED";
    int defaultLevel = 1;

    void OnFirstFrame() override;
};

}  // namespace glint
