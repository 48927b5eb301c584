#include "elements/module.h"

#include "elements/animate_on_tap.h"
#include "elements/breakable_behavior.h"
#include "elements/change_layer_while_in_transition.h"
#include "elements/color_constants.h"
#include "elements/color_symbol.h"
#include "elements/enable_disable_target_on_drag.h"
#include "elements/filter_behavior.h"
#include "elements/movable_mirror_behavior.h"
#include "elements/movable_mirror_points.h"
#include "elements/play_audio_on_rotate.h"
#include "elements/portal_behavior.h"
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

namespace glint {

void RegisterElementsModule() {
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<TranslationTransitioner>()) return;

    // Transitioners
    reg.Add<TranslationTransitioner>("TranslationTransitioner")
        .receiver("TranslateBy", &TranslationTransitioner::TranslateBy);
    reg.Add<RotationTransitioner>("RotationTransitioner")
        .setting("duration", &RotationTransitioner::duration)
        .receiver("RotateBy", &RotationTransitioner::RotateBy);
    reg.Add<TransformTransitioner>("TransformTransitioner")
        .setting("duration", &TransformTransitioner::duration);

    // Movable mirrors
    reg.Add<MovableMirrorBehavior>("MovableMirrorBehavior")
        .setting("mirror", &MovableMirrorBehavior::mirror)
        .setting("duration", &MovableMirrorBehavior::duration)
        .setting("firstCollider2D", &MovableMirrorBehavior::firstCollider2D)
        .receiver("PointSelected", &MovableMirrorBehavior::PointSelected);
    reg.Add<MovableMirrorPoints>("MovableMirrorPoints");

    // Rotation controls
    reg.Add<RotateGizmoBehavior>("RotateGizmoBehavior");
    reg.Add<RotateOnDrag>("RotateOnDrag");
    reg.Add<RotateTargetOnTap>("RotateTargetOnTap")
        .setting("target", &RotateTargetOnTap::target)
        .setting("angleIncrement", &RotateTargetOnTap::angleIncrement);
    reg.Add<RotateTargetOnHit>("RotateTargetOnHit")
        .setting("target", &RotateTargetOnHit::target)
        .setting("angleIncrement", &RotateTargetOnHit::angleIncrement);
    reg.Add<RotateTargetOnHoldUI>("RotateTargetOnHoldUI")
        .setting("target", &RotateTargetOnHoldUI::target)
        .setting("angleIncrement", &RotateTargetOnHoldUI::angleIncrement)
        .operation("OnPointerDown", &RotateTargetOnHoldUI::OnPointerDown)
        .operation("OnPointerUp", &RotateTargetOnHoldUI::OnPointerUp);
    reg.Add<PlayAudioOnRotate>("PlayAudioOnRotate")
        .receiver("RotateBy", &PlayAudioOnRotate::RotateBy);

    // Colour filters
    reg.Add<ColorConstants>("ColorConstants");
    reg.Add<FilterBehavior>("FilterBehavior")
        .setting("convertToColor", &FilterBehavior::convertToColor)
        .setting("acquireEffects", &FilterBehavior::acquireEffects);
    reg.Add<ProjectileColor>("ProjectileColor")
        .receiver("ChangeColor", &ProjectileColor::ChangeColor);
    // Drawn in the level editor too, so authors see the rules as players do.
    reg.Add<ColorSymbol>("ColorSymbol")
        .editMode()
        .setting("symbolSize", &ColorSymbol::symbolSize)
        .setting("spacing", &ColorSymbol::spacing)
        .setting("ink", &ColorSymbol::ink)
        .setting("outline", &ColorSymbol::outline)
        .setting("tintSprites", &ColorSymbol::tintSprites)
        .setting("sortingLayerName", &ColorSymbol::sortingLayerName)
        .setting("sortingLayerID", &ColorSymbol::sortingLayerID)
        .setting("sortingOrder", &ColorSymbol::sortingOrder);

    // Portals
    reg.Add<PortalBehavior>("PortalBehavior")
        .setting("partner", &PortalBehavior::partner);

    // Moving tracks
    reg.Add<TranslateBackAndForth>("TranslateBackAndForth")
        .setting("destination", &TranslateBackAndForth::destination)
        .setting("translationDuration", &TranslateBackAndForth::translationDuration)
        .setting("pauseDuration", &TranslateBackAndForth::pauseDuration)
        .receiver("EndedTranslationTransition", &TranslateBackAndForth::EndedTranslationTransition);
    reg.Add<ChangeLayerWhileInTransition>("ChangeLayerWhileInTransition")
        .setting("inTransitLayer", &ChangeLayerWhileInTransition::inTransitLayer)
        .receiver("StartTranslationTransition", &ChangeLayerWhileInTransition::StartTranslationTransition)
        .receiver("EndedTranslationTransition", &ChangeLayerWhileInTransition::EndedTranslationTransition);
    reg.Add<TranslateTrackSetup>("TranslateTrackSetup")
        .setting("target", &TranslateTrackSetup::target)
        .operation("Setup", &TranslateTrackSetup::Setup);

    // Waypoint hopping
    reg.Add<TransitionTransformOnHit>("TransitionTransformOnHit")
        .setting("waypoints", &TransitionTransformOnHit::waypoints)
        .receiver("OnTransitionEnd", &TransitionTransformOnHit::OnTransitionEnd);

    // Breakables and tappables
    reg.Add<BreakableBehavior>("BreakableBehavior")
        .setting("hits", &BreakableBehavior::hits)
        .setting("disableOnly", &BreakableBehavior::disableOnly);
    reg.Add<BreakablePips>("BreakablePips")
        .editMode()
        .setting("pipSize", &BreakablePips::pipSize)
        .setting("gap", &BreakablePips::gap)
        .setting("color", &BreakablePips::color)
        .setting("sortingLayerName", &BreakablePips::sortingLayerName)
        .setting("sortingLayerID", &BreakablePips::sortingLayerID)
        .setting("sortingOrder", &BreakablePips::sortingOrder);
    reg.Add<TappableBehavior>("TappableBehavior")
        .setting("listeners", &TappableBehavior::listeners);
    reg.Add<AnimateOnTap>("AnimateOnTap")
        .setting("animationState", &AnimateOnTap::animationState);
    reg.Add<EnableDisableTargetOnDrag>("EnableDisableTargetOnDrag")
        .setting("target", &EnableDisableTargetOnDrag::target)
        .setting("enableOnDrag", &EnableDisableTargetOnDrag::enableOnDrag)
        .setting("once", &EnableDisableTargetOnDrag::once);
}

}  // namespace glint
