#include "analytics/level_end_analytics.h"

#include <string>

#include "level/collectible_behavior.h"
#include "level/end_behavior.h"
#include "level/progress_keys.h"
#include "level/scene_loader.h"
#include "platform/services/analytics_service.h"
#include "platform/services/preferences.h"

namespace glint {

void LevelEndAnalytics::OnFirstFrame() {
    // Runs after the goal's first frame (see the registration), which empties this list.
    const int level = SceneLoader::CurrentLevelIndex();
    if (Preferences::GetInt(ProgressKeys::kHighestLevelCompleted, 0) >= level) return;
    EndBehavior::levelCompleteListeners.Subscribe(this, [this] { OnLevelComplete(); });
    // The key and the event are made here and refilled at the win.
    attemptsKey_ = ProgressKeys::LevelAttempt(level);
    end_ = {"EndDetails",
            {{"Level_string", "lvl_" + std::to_string(level)}, {"Attempt_string", std::string()}, {"Bonus_string", std::string()}}};
    for (size_t i = 1; i <= 2; ++i) std::get<std::string>(end_.params[i].second).reserve(24);
}

void LevelEndAnalytics::OnLevelComplete() {
    int attempts = Preferences::GetInt(attemptsKey_, 0);
    end_.SetString(1, "attempt_" + std::to_string(attempts));
    end_.SetString(2, "collected_" + std::to_string(CollectibleBehavior::collected()));
    Analytics::CustomEvent(end_);
}

}  // namespace glint
