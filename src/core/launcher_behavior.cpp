#include "core/launcher_behavior.h"

#include <cmath>

#include "core/input_utility.h"
#include "level/haptics.h"
#include "core/snap_transform2d.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"

namespace glint {

using PointerState = InputUtility::PointerState;

namespace {
// Made once: looked up at each shot, and longer than a string holds without the heap.
const std::string kLaunchLayer = "Projectile White";
}

void LauncherBehavior::OnCreate() {
    // Drops the subscriptions of the previous level.
    launchedListeners.Clear();
}

void LauncherBehavior::OnFirstFrame() {
    snapTransform = GetComponent<SnapTransform2D>();
    if (!snapTransform) Log::Error("LauncherBehavior: no SnapTransform2D on its object; the aim is not snapped", name());
    if (!guide) Log::Error("LauncherBehavior: 'guide' is not set; no aiming guide is shown", name());
    if (!projectile) Log::Error("LauncherBehavior: 'projectile' is not set; the shot fires nothing", name());
    if (!GetComponent<AudioSource>()) Log::Error("LauncherBehavior: no AudioSource on its object; the shot is silent", name());
    // Starts the target at the placed angle, so the body does not turn before the first drag.
    targetEulerAngles = transform()->eulerAngles();
    ShowGuide(false);
}

void LauncherBehavior::OnUpdate() {
    if (hasLaunched) return;
    // The aim is updated first and the pointer state, which may launch, is read last, so a release
    // fires along this frame's finger position.
    if (dragging) Drag();
    AnimateRotation();
    UpdatePointerState();
}

void LauncherBehavior::Drag() {
    Vec2 finger = InputUtility::GetPointerWorldPosition(0);
    Vec3 diff = Vec3{finger.x, finger.y, 0.0f} - transform()->position();
    Vec2 dir{diff.x, diff.y};
    // Compares squares, which needs no root: with a minimum of 2, an offset of (1, 1) gives 2 < 4
    // and is too near, while (2, 0) gives 4 and may fire.
    withinMinimumDist = dir.sqrMagnitude() < minimumDistance * minimumDistance;
    ShowGuide(!withinMinimumDist);
    // The aim follows even inside the minimum distance; only the body and the shot wait.
    UpdateRotation(dir);
}

void LauncherBehavior::UpdateRotation(Vec2 dir) {
    if (std::fabs(dir.x) < mathf::kEpsilon * 8.0f) return;
    float angle = UpAngleDegrees(dir);  // 0 points along +y
    targetEulerAngles.z = snapTransform ? snapTransform->GetZRotation(angle) : angle;
    if (guide) guide->setEulerAngles(targetEulerAngles);
}

void LauncherBehavior::AnimateRotation() {
    if (withinMinimumDist) return;
    float current = transform()->eulerAngles().z;  // 0..360
    // The target can be negative, so -45 and 315 count as different here though they are one
    // direction; the turn below has to work on angles, not plain numbers.
    if (mathf::Approximately(current, targetEulerAngles.z)) return;
    float turned = mathf::MoveTowardsAngle(current, targetEulerAngles.z, rotationSpeed);
    transform()->setEulerAngles(Vec3{0.0f, 0.0f, turned});
}

void LauncherBehavior::UpdatePointerState() {
    PointerState state = InputUtility::GetPointerState(0);
    if (state == PointerState::UP) {
        if (dragging && !withinMinimumDist) LaunchProjectile();
        dragging = false;
        ShowGuide(false);
        return;
    }
    if (state == PointerState::DOWN && !InputUtility::IsOverUIObject(0)) {
        dragging = true;
        // The value of the last drag; this press's first drag corrects it next frame.
        ShowGuide(!withinMinimumDist);
    }
}

void LauncherBehavior::LaunchProjectile() {
    hasLaunched = true;
    // Ends any turn in progress so the body, and every listener reading it, shows the shot's angle.
    transform()->setEulerAngles(targetEulerAngles);
    if (Rigidbody2D* body = projectile.get()) {
        Vec3 velocity = transform()->up() * projectileSpeed;
        body->setVelocity(Vec2{velocity.x, velocity.y});
        int layer = runtime().project().LayerIndex(kLaunchLayer);
        if (layer >= 0)
            body->gameObject()->setLayer(layer);
        else
            Log::Error(std::string("LauncherBehavior: the project has no physics layer named \"") + kLaunchLayer +
                           "\"; the projectile keeps its layer",
                       name());
    }
    if (AudioSource* sound = GetComponent<AudioSource>()) sound->Play();
    haptics::Pulse(haptics::kLaunchMs);
    launchedListeners.Raise();
}

void LauncherBehavior::ShowGuide(bool shown) {
    if (Transform* g = guide.get()) g->gameObject()->SetActive(shown);
}

}  // namespace glint
