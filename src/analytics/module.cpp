/*
 * Registers the analytics components after the core and level modules whose components they look
 * up.
 */
#include "analytics/module.h"

#include "analytics/app_launch_analytics.h"
#include "analytics/launcher_analytics.h"
#include "analytics/level_end_analytics.h"
#include "analytics/log_analytic_event.h"
#include "core/module.h"
#include "level/module.h"
#include "platform/scene/registry.h"
#include "platform/scene/setting_codec.h"

namespace glint {

void RegisterAnalyticsModule() {
    // The reporters sit beside launcher and level components and read them.
    RegisterCoreModule();
    RegisterLevelModule();
    auto& reg = ComponentRegistry::Global();
    // One type stands for the whole set: when it is already registered, a repeated call ends here
    // and nothing is registered twice.
    if (reg.Has<AppLaunchAnalytics>()) return;

    reg.Register<AppLaunchAnalytics,
                 LauncherAnalytics>();
    reg.Register<LevelEndAnalytics>();

    reg.Register<LogAnalyticEvent>();
}

}  // namespace glint
