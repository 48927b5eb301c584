/*
 * Compares the highest completed level with the current one on the first frame and subscribes to
 * the completion event only when the current level is higher. The handler then reads the level,
 * its stored attempts and the collected count at the moment of completion and sends them as one
 * event.
 */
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
    if (Preferences::GetInt(ProgressKeys::kHighestLevelCompleted, 0) < SceneLoader::CurrentLevelIndex())
        EndBehavior::levelCompleteListeners.Subscribe(this, [this] { OnLevelComplete(); });
}

void LevelEndAnalytics::OnLevelComplete() {
    int level = SceneLoader::CurrentLevelIndex();
    // No 1 is added here, since LauncherAnalytics stores its count at launch: a win on the third
    // shot reads 3.
    int attempts = Preferences::GetInt(ProgressKeys::LevelAttempt(level), 0);
    Analytics::CustomEvent("EndDetails", {{"Level_string", "lvl_" + std::to_string(level)},
                                          {"Attempt_string", "attempt_" + std::to_string(attempts)},
                                          {"Bonus_string", "collected_" + std::to_string(CollectibleBehavior::collected())}});
}

}  // namespace glint
