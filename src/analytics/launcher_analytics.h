#pragma once
// Reports every shot of a level the player has not completed yet ("LaunchDetails") and counts
// it in the level's attempt counter. Sits on the launcher, beside its SnapTransform2D, and reads
// the launcher's rotation, which holds the shot's final angle when the launch event is raised.
#include <string>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/services/analytics_service.h"

namespace glint {

class SnapTransform2D;

class LauncherAnalytics : public Component {
public:
    GLINT_COMPONENT(LauncherAnalytics);

    void OnFirstFrame() override;

    // The shot's angle as reported: the rotation snapped to `step` (none when 0), in whole
    // degrees, exact halves to the even value.
    static int ReportedAngle(float zDegrees, float step);

private:
    void OnLaunch();

    std::string numAttemptsKey;  // set only when the level is reported
    AnalyticsEvent launch_;      // likewise
    int currentLevelIndex = 0;
    float timeLevelLoaded = 0;  // game time at the first frame
    SnapTransform2D* snapTransform = nullptr;  // a sibling: lives as long as this component
};

}  // namespace glint
