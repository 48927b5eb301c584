#pragma once
// A portal: whatever enters its trigger is placed at its partner, keeping its velocity and
// rotation. The partner lets it stay until something leaves the partner's trigger.
#include "core/shot_path_effect.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class AudioSource;

class PortalBehavior : public Component, public ShotPathEffect {
public:
    GLINT_COMPONENT(PortalBehavior);
    GLINT_SETTINGS(partner)

    int PathEffect() const override { return kEndsPath; }  // the shot leaves at the partner

    Ref<PortalBehavior> partner;

    bool isDestination() const { return isDestination_; }
    void setIsDestination(bool v) { isDestination_ = v; }

    void OnFirstFrame() override;
    void OnTriggerEnter(Collider2D* other) override;
    void OnTriggerExit(Collider2D*) override { isDestination_ = false; }

private:
    Ref<AudioSource> sfx;
    bool isDestination_ = false;
};

}  // namespace glint
