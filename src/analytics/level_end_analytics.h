#pragma once
// Reports the completion of a level the player had not completed before ("EndDetails"), with
// the attempt counter (which already counts the winning shot) and the bonus items taken.
#include "platform/scene/describe.h"
#include <string>

#include "platform/scene/game_object.h"
#include "platform/services/analytics_service.h"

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

    std::string attemptsKey_;  // set only when the level is reported
    AnalyticsEvent end_;
};

}  // namespace glint
