/*
 * Fills the global component registry with the concrete behaviours, grouped as event reactions,
 * lifetime and timing, and motion and forces. The types are passed as template arguments, so each
 * one must be declared by an include above. One registry check at the start guards the whole set
 * against a second registration.
 */
#include "behaviours/module.h"

#include "behaviours/audio_players.h"
#include "behaviours/centre_active_children.h"
#include "behaviours/copy_parent_transform.h"
#include "behaviours/countdowns.h"
#include "behaviours/destroy_after_audio_plays.h"
#include "behaviours/detach_from_parent.h"
#include "behaviours/detachers.h"
#include "behaviours/disablers.h"
#include "behaviours/enablers.h"
#include "behaviours/game_pause.h"
#include "behaviours/immortal_behavior.h"
#include "behaviours/orbit_target.h"
#include "behaviours/particle_system_auto_destruct.h"
#include "behaviours/pullers.h"
#include "behaviours/push_target_on_hit.h"
#include "behaviours/rotate_over_time.h"
#include "behaviours/scale_over_time.h"
#include "behaviours/set_initial_velocity.h"
#include "behaviours/spawners.h"
#include "behaviours/sprite_fade_out.h"
#include "behaviours/sprite_swap_on_trigger.h"
#include "behaviours/target_link.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite.h"
#include "platform/scene/registry.h"
#include "platform/scene/setting_codec.h"

namespace glint {

void RegisterBehavioursModule() {
    auto& reg = ComponentRegistry::Global();
    // InstantiateOnDisable belongs to the first list below, so its presence stands for the whole
    // set. Registering it on its own beforehand would make this return early and skip all the
    // others.
    if (reg.Has<InstantiateOnDisable>()) return;

    // Event reactions
    reg.Register<InstantiateOnDisable,
                 InstantiateOnDestroy,
                 InstantiateOnHit,
                 InstantiateOnTrigger,
                 InstantiateOnTriggerExit2D,
                 InstantiateOnTap>();

    // Concrete classes are listed, not their shared base TargetEnabler, which carries no
    // GLINT_COMPONENT.
    reg.Register<EnableTargetOnDisable,
                 EnableTargetOnHit,
                 EnableTargetOnTriggerEnter2D,
                 EnableTargetOnTriggerExit>();

    // CentreActiveChildren hides nothing itself: it spaces out what is still active, and its own
    // kExecutionOrder of 200 puts it after slots that hide at 100.
    reg.Register<DisableOnTap,
                 DisableOnTrigger,
                 DisableOnTriggerExit2D,
                 DisableOtherOnCollide,
                 DestroyOtherOnCollide,
                 TriggerOnce,
                 CentreActiveChildren>();

    reg.Register<DetachChildOnDisable,
                 DetachChildOnHit,
                 DetachChildOnTriggerEnter2D>();

    reg.Register<PlayAudioOnHit,
                 PlayAudioOnTriggerExit2D,
                 PlayAudioOnTargetEnabled,
                 PlayAudioOnTap>();

    reg.Register<SpriteSwapOnTrigger>();
    // Links are also made in code: EnableTargetOnTriggerEnter2D and both pullers call
    // AddTargetLink at their first frame.
    reg.Register<TargetLink>();

    // Lifetime and timed behaviours
    reg.Register<DestroyAfterTime,
                 DisableAfterTime,
                 DestroyAfterAudioPlays,
                 ParticleSystemAutoDestruct,
                 SpriteFadeOut,
                 ImmortalBehavior,
                 DetachFromParent,
                 PauseOnEnable,
                 UnpauseOnDisable>();

    // Continuous motion and forces
    reg.Register<SetInitialVelocity,
                 AccelerateToTarget,
                 GravitateToTarget,
                 PushTargetOnHit,
                 OrbitTarget,
                 RotateOverTime,
                 ScaleOverTime,
                 CopyParentTransform>();
}

}  // namespace glint
