/*
 * Adds the play-core component types to the global component registry, using the first one
 * registered as the mark that the work is done.
 */
#include "core/module.h"

#include "core/aim_preview.h"
#include "core/bounce_sound.h"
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
#include "platform/scene/setting_codec.h"

namespace glint {

void RegisterCoreModule() {
    auto& reg = ComponentRegistry::Global();
    // SnapTransform2D stands for the whole set. Registering it anywhere else beforehand would make
    // this return early and leave the other components unknown.
    if (reg.Has<SnapTransform2D>()) return;

    reg.Register<SnapTransform2D>();

    reg.Register<LauncherBehavior,
                 DisableColliderOnLaunch,
                 DisableSpriteRendererOnLaunch,
                 AimPreview>();

    reg.Register<BulletBehavior,
                 BounceSound,
                 GameAreaBehavior,
                 MissCue,
                 AttemptNumber,
                 GhostFinger,
                 HintDisplay,
                 HintControl>();
}

}  // namespace glint
