#pragma once
// Reports the completion of a level the player had not completed before ("EndDetails"), with
// the attempt counter (which already counts the winning shot) and the bonus items taken.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class LevelEndAnalytics : public Component {
public:
    GLINT_COMPONENT(LevelEndAnalytics);
    // First frame after the goal's (EndBehavior, order -100), which empties
    // levelCompleteListeners.
    static constexpr int kExecutionOrder = 100;

    void OnFirstFrame() override;

private:
    void OnLevelComplete();
};

}  // namespace glint
