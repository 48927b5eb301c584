#pragma once
// On a text of the summary page: shown only when the level just completed is the project's
// last, where it says the game is done and how many bonus items were collected over all levels.
#include <string>

#include "platform/scene/game_object.h"

namespace glint {

class EndOfGameText : public Component {
public:
    std::string heading = "ALL LEVELS DONE";

    void OnEnable() override;
};

}  // namespace glint
