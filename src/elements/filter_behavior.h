#pragma once
// A colour filter: whatever enters its trigger takes its colour, as a physics layer and as a
// "ChangeColor" message, and a particle effect in that colour bursts at the filter.
#include "core/shot_path_effect.h"
#include "elements/color_constants.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class FilterBehavior : public Component, public ShotPathEffect {
public:
    GLINT_COMPONENT(FilterBehavior);
    GLINT_SETTINGS(convertToColor, acquireEffects)

    int PathEffect() const override;  // the layer of its colour

    ColorConstants::AllowedColors convertToColor = ColorConstants::AllowedColors::White;
    Ref<Transform> acquireEffects;  // effect template; its root carries a ParticleSystem

    void OnFirstFrame() override;
    void OnTriggerEnter(Collider2D* other) override;

private:
    void ShowEffects();
    static float SoundPitch(ColorConstants::AllowedColors color);  // the playback rate of its colour's note

    int finalLayer = 0;
};

}  // namespace glint
