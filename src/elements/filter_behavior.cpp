#include "elements/filter_behavior.h"

#include <cmath>

#include "elements/element_support.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/particle_system.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint {

float FilterBehavior::SoundPitch(ColorConstants::AllowedColors color) {
    // White the root, then a second, a fourth and a fifth above it.
    int semitones = 0;
    switch (color) {
        case ColorConstants::AllowedColors::Cyan: semitones = 2; break;
        case ColorConstants::AllowedColors::Magenta: semitones = 5; break;
        case ColorConstants::AllowedColors::Yellow: semitones = 7; break;
        default: break;
    }
    return std::pow(2.0f, static_cast<float>(semitones) / 12);
}

void FilterBehavior::OnFirstFrame() {
    // Changing convertToColor after this point does not change the layer that objects are given.
    finalLayer = LayerIndexOrReport(this, ColorConstants::LayerName(convertToColor));
}

int FilterBehavior::PathEffect() const {
    int layer = Physics2D::NameToLayer(ColorConstants::LayerName(convertToColor));
    return layer >= 0 ? layer : kPasses;
}

void FilterBehavior::OnTriggerEnter(Collider2D* other) {
    static const MessageId changeColor = InternMessage("ChangeColor");
    if (!other) return;
    GameObject* entering = other->gameObject();
    // An unknown layer was reported at the first frame; the object keeps the layer it has.
    if (finalLayer >= 0) entering->setLayer(finalLayer);
    entering->SendMessage(changeColor, MessageArg(ColorConstants::ConvertTo(convertToColor)), true);
    ShowEffects();
}

void FilterBehavior::ShowEffects() {
    Transform* effect = acquireEffects.get();
    if (!effect) {
        Log::Error("acquireEffects is not set: no effect shown", DescribeComponent(this));
        return;
    }
    GameObject* copy = runtime().Instantiate(effect->gameObject(), transform()->position(), transform()->rotation());
    if (!copy) return;
    // Each colour sounds its own note: the burst's sound starts again at the colour's pitch.
    if (auto* sound = copy->GetComponent<AudioSource>()) {
        sound->Stop();
        sound->pitch = SoundPitch(convertToColor);
        sound->Play();
    }
    if (auto* particles = copy->GetComponent<ParticleSystem>())
        particles->setStartColor(ColorConstants::ConvertTo(convertToColor));
    else
        Log::Error("effect '" + copy->name() + "' has no ParticleSystem on its root to colour", DescribeComponent(this));
}

}  // namespace glint
