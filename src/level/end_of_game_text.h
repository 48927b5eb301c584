#pragma once
// On a text of the summary page: shown only when the level just completed is the project's
// last, where it says the game is done and how many bonus items were collected over all levels.
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/describe.h"

namespace glint {

class EndOfGameText : public Component {
public:
    GLINT_COMPONENT(EndOfGameText);
    GLINT_SETTINGS(heading)
    std::string heading = "ALL LEVELS DONE";

    void OnEnable() override;
    // At the last level's load: every level's bonus items counted from the files then, not when
    // the summary shows.
    void ReserveForPlay(RecycledNeeds& needs, int copies) const override;
};

}  // namespace glint
