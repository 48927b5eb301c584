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
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite.h"
#include "platform/scene/registry.h"

namespace glint {

namespace {

template <class T>
void RegisterSpawner(const char* name) {
    ComponentRegistry::Global().Add<T>(name).setting("prefab", &T::prefab);
}

template <class T>
void RegisterEnabler(const char* name) {
    ComponentRegistry::Global().Add<T>(name).setting("target", &T::target);
}

template <class T>
void RegisterDetacher(const char* name) {
    ComponentRegistry::Global().Add<T>(name).setting("child", &T::child);
}

}  // namespace

void RegisterBehavioursModule() {
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<InstantiateOnDisable>()) return;

    // Event reactions
    RegisterSpawner<InstantiateOnDisable>("InstantiateOnDisable");
    RegisterSpawner<InstantiateOnDestroy>("InstantiateOnDestroy");
    RegisterSpawner<InstantiateOnHit>("InstantiateOnHit");
    RegisterSpawner<InstantiateOnTrigger>("InstantiateOnTrigger");
    RegisterSpawner<InstantiateOnTriggerExit2D>("InstantiateOnTriggerExit2D");
    reg.Add<InstantiateOnTap>("InstantiateOnTap")
        .setting("prefab", &InstantiateOnTap::prefab)
        .setting("relativePos", &InstantiateOnTap::relativePos);

    RegisterEnabler<EnableTargetOnDisable>("EnableTargetOnDisable");
    RegisterEnabler<EnableTargetOnHit>("EnableTargetOnHit");
    RegisterEnabler<EnableTargetOnTriggerEnter2D>("EnableTargetOnTriggerEnter2D");
    RegisterEnabler<EnableTargetOnTriggerExit>("EnableTargetOnTriggerExit");

    reg.Add<DisableOnTap>("DisableOnTap");
    // 200: after the slots' own first frames (the summary's hide at 100).
    reg.Add<CentreActiveChildren>("CentreActiveChildren").setting("spacing", &CentreActiveChildren::spacing).order(200);
    reg.Add<DisableOnTrigger>("DisableOnTrigger");
    reg.Add<DisableOnTriggerExit2D>("DisableOnTriggerExit2D");
    reg.Add<DisableOtherOnCollide>("DisableOtherOnCollide").setting("tagToDisable", &DisableOtherOnCollide::tagToDisable);
    reg.Add<DestroyOtherOnCollide>("DestroyOtherOnCollide");
    reg.Add<TriggerOnce>("TriggerOnce");

    RegisterDetacher<DetachChildOnDisable>("DetachChildOnDisable");
    RegisterDetacher<DetachChildOnHit>("DetachChildOnHit");
    RegisterDetacher<DetachChildOnTriggerEnter2D>("DetachChildOnTriggerEnter2D");

    reg.Add<PlayAudioOnHit>("PlayAudioOnHit");
    reg.Add<PlayAudioOnTriggerExit2D>("PlayAudioOnTriggerExit2D");
    reg.Add<PlayAudioOnTargetEnabled>("PlayAudioOnTargetEnabled")
        .receiver("OnTargetEnabled", &PlayAudioOnTargetEnabled::OnTargetEnabled);
    reg.Add<PlayAudioOnTap>("PlayAudioOnTap");

    reg.Add<SpriteSwapOnTrigger>("SpriteSwapOnTrigger").setting("sprite", &SpriteSwapOnTrigger::sprite);

    // Lifetime and timed behaviours
    reg.Add<DestroyAfterTime>("DestroyAfterTime").setting("duration", &DestroyAfterTime::duration);
    reg.Add<DisableAfterTime>("DisableAfterTime").setting("duration", &DisableAfterTime::duration);
    reg.Add<DestroyAfterAudioPlays>("DestroyAfterAudioPlays");
    reg.Add<ParticleSystemAutoDestruct>("ParticleSystemAutoDestruct")
        .setting("disableOnly", &ParticleSystemAutoDestruct::disableOnly);
    reg.Add<SpriteFadeOut>("SpriteFadeOut").setting("duration", &SpriteFadeOut::duration);
    reg.Add<ImmortalBehavior>("ImmortalBehavior");
    reg.Add<DetachFromParent>("DetachFromParent");
    reg.Add<PauseOnEnable>("PauseOnEnable");
    reg.Add<UnpauseOnDisable>("UnpauseOnDisable");

    // Continuous motion and forces
    reg.Add<SetInitialVelocity>("SetInitialVelocity")
        .setting("speed", &SetInitialVelocity::speed)
        .setting("localDir", &SetInitialVelocity::localDir);
    reg.Add<AccelerateToTarget>("AccelerateToTarget")
        .setting("target", &AccelerateToTarget::target)
        .setting("magnitude", &AccelerateToTarget::magnitude);
    reg.Add<GravitateToTarget>("GravitateToTarget")
        .setting("target", &GravitateToTarget::target)
        .setting("acceleration", &GravitateToTarget::acceleration);
    reg.Add<PushTargetOnHit>("PushTargetOnHit")
        .setting("target", &PushTargetOnHit::target)
        .setting("startSpeed", &PushTargetOnHit::startSpeed);
    reg.Add<OrbitTarget>("OrbitTarget").setting("target", &OrbitTarget::target).setting("speed", &OrbitTarget::speed);
    reg.Add<RotateOverTime>("RotateOverTime").setting("angularSpeed", &RotateOverTime::angularSpeed);
    reg.Add<ScaleOverTime>("ScaleOverTime")
        .setting("factor", &ScaleOverTime::factor)
        .setting("dampingFactor", &ScaleOverTime::dampingFactor);
    reg.Add<CopyParentTransform>("CopyParentTransform")
        .setting("copyPosition", &CopyParentTransform::copyPosition)
        .setting("copyRotation", &CopyParentTransform::copyRotation)
        .setting("copyScale", &CopyParentTransform::copyScale);
}

}  // namespace glint
