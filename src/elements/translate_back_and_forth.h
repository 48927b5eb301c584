#pragma once
// Shuttles its object between its start and start + destination (local space) for good,
// resting pauseDuration at each end; the moves are its TranslationTransitioner's.
#include "elements/translation_animation_details.h"
#include "platform/render/gizmos.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class TranslateBackAndForth : public Component, public SelectedGizmos {
public:
    GLINT_COMPONENT(TranslateBackAndForth);
    GLINT_SETTINGS(destination, translationDuration, pauseDuration)
    GLINT_RECEIVERS(EndedTranslationTransition)

    Vec3 destination{0, 0, 0};
    float translationDuration = 0;  // seconds per leg
    float pauseDuration = 0;        // seconds of rest at each end; 0 or less: none

    void OnFirstFrame() override;
    // Receiver of "EndedTranslationTransition": rests, then asks for the reverse leg.
    Routine EndedTranslationTransition();
    void DrawSelectedGizmos() override;  // where the far end of the leg is

private:
    void RequestLeg();

    MessageArg legs_[2];  // out (destination) and back
    int leg_ = 0;
};

}  // namespace glint
