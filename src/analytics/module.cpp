#include "analytics/module.h"

#include "analytics/app_launch_analytics.h"
#include "analytics/launcher_analytics.h"
#include "analytics/level_end_analytics.h"
#include "analytics/log_analytic_event.h"
#include "core/module.h"
#include "level/module.h"
#include "platform/scene/registry.h"

namespace glint {

void RegisterAnalyticsModule() {
    // The reporters sit beside launcher and level components and read them.
    RegisterCoreModule();
    RegisterLevelModule();
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<AppLaunchAnalytics>()) return;

    reg.Add<AppLaunchAnalytics>("AppLaunchAnalytics");
    reg.Add<LauncherAnalytics>("LauncherAnalytics");
    // First frame after the goal's (EndBehavior, order -100), which empties levelCompleteListeners.
    reg.Add<LevelEndAnalytics>("LevelEndAnalytics").order(100);

    using Self = LogAnalyticEvent;
    reg.Add<LogAnalyticEvent>("LogAnalyticEvent")
        .setting("eventName", &Self::eventName)
        .setting("parameterName", &Self::parameterName)
        .operation("Log", static_cast<void (Self::*)(const std::string&)>(&Self::Log))
        .operation("LogBool", static_cast<void (Self::*)(bool)>(&Self::Log))
        .operation("LogInt", static_cast<void (Self::*)(int)>(&Self::Log))
        .operation("LogFloat", static_cast<void (Self::*)(float)>(&Self::Log));
}

}  // namespace glint
