/*
 * Enters the element components into the global component registry, grouped by what they do in a
 * level. The level and lighting modules go first, then a guard decides whether the element types
 * still need registering. The registry itself holds the only record of that, so no separate flag
 * has to be kept in step with it.
 */
#include "elements/module.h"

#include "elements/animate_on_tap.h"
#include "level/module.h"
#include "lighting/module.h"
#include "platform/physics/physics2d.h"
#include "elements/breakable_behavior.h"
#include "elements/change_layer_while_in_transition.h"
#include "elements/color_constants.h"
#include "elements/color_symbol.h"
#include "elements/enable_disable_target_on_drag.h"
#include "elements/filter_behavior.h"
#include "elements/light_sensor.h"
#include "elements/light_switch.h"
#include "elements/movable_mirror_behavior.h"
#include "elements/movable_mirror_points.h"
#include "elements/play_audio_on_rotate.h"
#include "elements/portal_behavior.h"
#include "elements/portal_pair_mark.h"
#include "elements/projectile_color.h"
#include "elements/remote_rotation_controls.h"
#include "elements/rotate_gizmo_behavior.h"
#include "elements/rotate_on_drag.h"
#include "elements/rotation_transitioner.h"
#include "elements/tappable_behavior.h"
#include "elements/transform_transitioner.h"
#include "elements/transition_transform_on_hit.h"
#include "elements/translate_back_and_forth.h"
#include "elements/translate_track_setup.h"
#include "elements/translation_transitioner.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/render/animator.h"
#include "platform/scene/registry.h"
#include "platform/scene/setting_codec.h"

namespace glint {

// A new element component needs its header included above and its type added to one of the groups
// below the guard. One header can supply several types: remote_rotation_controls.h gives the three
// RotateTarget ones.
void RegisterElementsModule() {
    RegisterLevelModule();  // the element templates carry first-time cards (IntroCard)
    RegisterLightingModule();  // light sensors read the lights
    auto& reg = ComponentRegistry::Global();
    // One type stands for the whole list: TranslationTransitioner is in the first group, so
    // finding it means an earlier call got here and the rest is skipped. Keep it registered here
    // and nowhere else, since entering it earlier would leave the other groups out. The two module
    // calls above sit before this test and so run on every call.
    if (reg.Has<TranslationTransitioner>()) return;

    // Transitioners
    reg.Register<TranslationTransitioner,
                 RotationTransitioner,
                 TransformTransitioner>();

    // Movable mirrors
    reg.Register<MovableMirrorBehavior,
                 MovableMirrorPoints>();

    // Rotation controls
    reg.Register<RotateGizmoBehavior,
                 RotateOnDrag,
                 RotateTargetOnTap,
                 RotateTargetOnHit,
                 RotateTargetOnHoldUI,
                 PlayAudioOnRotate>();

    // Colour filters
    reg.Register<ColorConstants,
                 FilterBehavior,
                 ProjectileColor,
                 ColorSymbol>();

    // Portals
    reg.Register<PortalBehavior,
                 PortalPairMark>();

    // Moving tracks
    reg.Register<TranslateBackAndForth,
                 ChangeLayerWhileInTransition,
                 TranslateTrackSetup>();

    // Waypoint hopping
    reg.Register<TransitionTransformOnHit>();

    // Breakables and tappables
    reg.Register<BreakableBehavior,
                 TappableBehavior,
                 AnimateOnTap,
                 EnableDisableTargetOnDrag,
                 BreakablePips>();

    // Light as a rule
    reg.Register<LightSensor,
                 LightSwitch>();
}

}  // namespace glint
