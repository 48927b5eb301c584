#include "core/module.h"

#include "core/aim_preview.h"
#include "core/bullet_behavior.h"
#include "core/disable_collider_on_launch.h"
#include "core/disable_sprite_renderer_on_launch.h"
#include "core/game_area_behavior.h"
#include "core/launcher_behavior.h"
#include "core/snap_transform2d.h"
#include "platform/scene/registry.h"

namespace glint {

void RegisterCoreModule() {
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<SnapTransform2D>()) return;

    reg.Add<SnapTransform2D>("SnapTransform2D")
        .setting("angleSnap", &SnapTransform2D::angleSnap)
        .setting("positionSnap", &SnapTransform2D::positionSnap);

    reg.Add<LauncherBehavior>("LauncherBehavior")
        .setting("guide", &LauncherBehavior::guide)
        .setting("projectile", &LauncherBehavior::projectile)
        .setting("projectileSpeed", &LauncherBehavior::projectileSpeed)
        .setting("minimumDistance", &LauncherBehavior::minimumDistance)
        .setting("rotationSpeed", &LauncherBehavior::rotationSpeed);
    reg.Add<AimPreview>("AimPreview")
        .setting("projectile", &AimPreview::projectile)
        .setting("line", &AimPreview::line)
        .setting("tip", &AimPreview::tip)
        .setting("bounce", &AimPreview::bounce)
        .setting("lineStart", &AimPreview::lineStart)
        .setting("plainLength", &AimPreview::plainLength)
        .setting("maxDistance", &AimPreview::maxDistance)
        .setting("bounceLength", &AimPreview::bounceLength);
    reg.Add<DisableColliderOnLaunch>("DisableColliderOnLaunch");
    reg.Add<DisableSpriteRendererOnLaunch>("DisableSpriteRendererOnLaunch");

    reg.Add<BulletBehavior>("BulletBehavior");
    reg.Add<GameAreaBehavior>("GameAreaBehavior")
        .setting("durationFadeIn", &GameAreaBehavior::durationFadeIn)
        .setting("maxAlpha", &GameAreaBehavior::maxAlpha);
}

}  // namespace glint
