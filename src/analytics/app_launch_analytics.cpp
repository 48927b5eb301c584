/*
 * On the first frame, compares the stored level number with the default level and sends one event
 * when the two differ. Key and default start as fallbacks and are replaced by the sibling loader's
 * values when it is present.
 */
#include "analytics/app_launch_analytics.h"

#include <string>

#include "level/load_last_level_played.h"
#include "level/progress_keys.h"
#include "platform/scene/log.h"
#include "platform/services/analytics_service.h"
#include "platform/services/preferences.h"

namespace glint {

void AppLaunchAnalytics::OnFirstFrame() {
    std::string key = ProgressKeys::kLastLevelPlayed;
    int defaultLevel = 1;
    if (auto* loader = GetComponent<LoadLastLevelPlayed>()) {
        key = loader->settingsKey;
        defaultLevel = loader->defaultLevel;
    } else {
        Log::Error("AppLaunchAnalytics: no LoadLastLevelPlayed on its object; using \"" + key + "\" and level " +
                       std::to_string(defaultLevel),
                   DescribeComponent(this));
    }
    // With default 1, a stored 4 is sent as "lvl_4"; a stored 1 and a missing key both give 1.
    int last = Preferences::GetInt(key, defaultLevel);
    // A first start and a player back on the default level look alike: neither is reported.
    if (last == defaultLevel) return;
    Analytics::CustomEvent("AppLaunch", {{"LastLevel_string", "lvl_" + std::to_string(last)}});
}

}  // namespace glint
