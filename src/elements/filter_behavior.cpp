#include "elements/filter_behavior.h"

#include "elements/element_support.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/particle_system.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint {

void FilterBehavior::OnFirstFrame() {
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
    if (auto* particles = copy->GetComponent<ParticleSystem>())
        particles->setStartColor(ColorConstants::ConvertTo(convertToColor));
    else
        Log::Error("effect '" + copy->name() + "' has no ParticleSystem on its root to colour", DescribeComponent(this));
}

}  // namespace glint
