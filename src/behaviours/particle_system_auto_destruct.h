#pragma once
// Removes (or, with disableOnly, deactivates) its object once its particle system has stopped.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class ParticleSystem;

class ParticleSystemAutoDestruct : public Component {
public:
    GLINT_COMPONENT(ParticleSystemAutoDestruct);
    GLINT_SETTINGS(disableOnly)

    bool disableOnly = false;

    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    Ref<ParticleSystem> particles;
};

}  // namespace glint
