#pragma once
// The level's one shot. A press anywhere outside the UI starts aiming; the body turns toward
// the finger in snapped steps while the guide shows the aim; the release fires the projectile
// along the aim unless the finger is within minimumDistance. After the shot the launcher is
// inert until the level loads again.
//
// Needs a SnapTransform2D and an AudioSource (the launch sound) on its own object.
#include "platform/physics/rigidbody2d.h"  // complete: the projectile is a reference setting
#include "platform/scene/describe.h"
#include "platform/scene/event.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class SnapTransform2D;

using ProjectileLaunched = Event<>;

class LauncherBehavior : public Component {
public:
    GLINT_COMPONENT(LauncherBehavior);
    GLINT_SETTINGS(guide, projectile, projectileSpeed, minimumDistance, rotationSpeed)

    Ref<Transform> guide;
    Ref<Rigidbody2D> projectile;
    float projectileSpeed = 10;   // world units per second
    float minimumDistance = 2;    // world units from the launcher
    float rotationSpeed = 4;      // degrees per frame, not scaled by the frame time

    // Raised at the shot, once the launcher holds the shot's final angle. Emptied whenever a
    // launcher is created, so subscribers subscribe at their first frame.
    static inline ProjectileLaunched launchedListeners;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void Drag();
    void UpdatePointerState();
    void UpdateRotation(Vec2 dir);
    void AnimateRotation();
    void LaunchProjectile();
    void ShowGuide(bool shown);

    bool dragging = false;
    bool hasLaunched = false;
    bool withinMinimumDist = false;
    SnapTransform2D* snapTransform = nullptr;  // a sibling: lives as long as this component
    Vec3 targetEulerAngles{};
};

}  // namespace glint
