/*
 * Reports shots of levels above the stored highest completed one and keeps a stored attempt count
 * per level. The first-frame step compares that progress with the current level and, only when the
 * level is ahead, prepares the counter key and the event and then subscribes. Each launch refills
 * that same event by parameter position, sends it and stores the raised count.
 */
#include "analytics/launcher_analytics.h"

#include <cmath>

#include "core/launcher_behavior.h"
#include "core/snap_transform2d.h"
#include "level/progress_keys.h"
#include "level/scene_loader.h"
#include "platform/scene/log.h"
#include "platform/scene/math.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/services/analytics_service.h"
#include "platform/services/preferences.h"

namespace glint {

// With step 7.5, a rotation of 23 snaps to 22.5 and is reported as 22; with step 0 it stays 23.
int LauncherAnalytics::ReportedAngle(float zDegrees, float step) {
    // The launcher's own snapping rule, then the same rule to whole degrees.
    float snapped = step != 0.0f ? SnapTransform2D::SnapToStep(zDegrees, step) : zDegrees;
    // The cast drops the fraction, so rounding must come first, or 44.9999 would give 44.
    return static_cast<int>(SnapTransform2D::SnapToStep(snapped, 1.0f));
}

void LauncherAnalytics::OnFirstFrame() {
    snapTransform = GetComponent<SnapTransform2D>();
    if (!snapTransform)
        Log::Error("LauncherAnalytics: no SnapTransform2D on its object; shot angles are reported unsnapped",
                   DescribeComponent(this));
    if (!GetComponent<LauncherBehavior>())
        Log::Error("LauncherAnalytics: no LauncherBehavior on its object; it should sit on the launcher",
                   DescribeComponent(this));

    // With nothing stored, level 1 is reported and level 0 is not.
    int highest = Preferences::GetInt(ProgressKeys::kHighestLevelCompleted, 0);
    currentLevelIndex = SceneLoader::CurrentLevelIndex();
    // Only a first play-through is reported. The launcher emptied the list at its creation, so
    // this is the component's one subscription; weak, so a later scene never calls it.
    if (highest < currentLevelIndex) {
        numAttemptsKey = ProgressKeys::LevelAttempt(currentLevelIndex);
        // The event is built here and refilled at each shot.
        launch_ = {"LaunchDetails",
                   {{"Level_string", "lvl_" + std::to_string(currentLevelIndex)},
                    {"Angle_string", std::string()},
                    {"Attempt_string", std::string()},
                    {"TimeToAct", 0.0}}};
        // Indexes follow the list above: 1 is the angle, 2 the attempt. std::get throws if the
        // entry holds another type.
        for (size_t i = 1; i <= 2; ++i) std::get<std::string>(launch_.params[i].second).reserve(24);
        LauncherBehavior::launchedListeners.Subscribe(this, [this] { OnLaunch(); });
    }
    timeLevelLoaded = Time::time;
}

void LauncherAnalytics::OnLaunch() {
    float step = snapTransform ? snapTransform->angleSnap : 0.0f;
    if (snapTransform && step == 0.0f)
        Log::Error("LauncherAnalytics: angleSnap of the SnapTransform2D is 0; the shot angle is reported unsnapped",
                   DescribeComponent(this));
    int angle = ReportedAngle(transform()->eulerAngles().z, step);
    int attempts = Preferences::GetInt(numAttemptsKey, 0);
    double timeToAct = static_cast<double>(Time::time - timeLevelLoaded);

    launch_.SetString(1, "degrees_" + std::to_string(angle));
    // The stored count excludes this shot: 0 stored is sent as "attempt_1".
    launch_.SetString(2, "attempt_" + std::to_string(mathf::SaturatingAdd(attempts, 1)));
    launch_.SetNumber(3, timeToAct);
    Analytics::CustomEvent(launch_);
    // LevelEndAnalytics reads this counter without adding to it, so the winning shot must be
    // stored here.
    Preferences::SetInt(numAttemptsKey, mathf::SaturatingAdd(attempts, 1));
}

}  // namespace glint
