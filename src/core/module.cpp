#include "core/module.h"

#include "core/aim_preview.h"
#include "core/bullet_behavior.h"
#include "core/disable_collider_on_launch.h"
#include "core/disable_sprite_renderer_on_launch.h"
#include "core/game_area_behavior.h"
#include "core/ghost_finger.h"
#include "core/hint.h"
#include "core/launcher_behavior.h"
#include "core/miss_cue.h"
#include "core/snap_transform2d.h"
#include "platform/scene/registry.h"

namespace glint {

void RegisterCoreModule() {
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<SnapTransform2D>()) return;

    reg.Register<SnapTransform2D>();

    reg.Register<LauncherBehavior,
                 DisableColliderOnLaunch,
                 DisableSpriteRendererOnLaunch>();
    reg.Add<AimPreview>("AimPreview")
        .setting("projectile", &AimPreview::projectile)
        .setting("line", &AimPreview::line)
        .setting("tip", &AimPreview::tip)
        .setting("bounce", &AimPreview::bounce)
        .setting("lineStart", &AimPreview::lineStart)
        .setting("plainLength", &AimPreview::plainLength)
        .setting("maxDistance", &AimPreview::maxDistance)
        .setting("bounceLength", &AimPreview::bounceLength);

    reg.Register<BulletBehavior,
                 GameAreaBehavior>();
    reg.Add<MissCue>("MissCue").setting("cue", &MissCue::cue).setting("margin", &MissCue::margin);
    reg.Add<AttemptNumber>("AttemptNumber");
    reg.Add<GhostFinger>("GhostFinger")
        .setting("level", &GhostFinger::level)
        .setting("finger", &GhostFinger::finger)
        .setting("from", &GhostFinger::from)
        .setting("to", &GhostFinger::to)
        .setting("period", &GhostFinger::period);
    reg.Add<HintDisplay>("HintDisplay")
        .setting("launcher", &HintDisplay::launcher)
        .setting("markers", &HintDisplay::markers)
        .setting("line", &HintDisplay::line)
        .setting("lineLength", &HintDisplay::lineLength);
    reg.Add<HintControl>("HintControl")
        .setting("lossesBeforeHint", &HintControl::lossesBeforeHint)
        .operation("Go", &HintControl::Go);
}

}  // namespace glint
