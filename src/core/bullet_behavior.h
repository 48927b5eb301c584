#pragma once
// On the projectile: turns "no camera sees it any more" into the left-view event that the play
// area listens to. Needs a renderer on its object, whose visibility is what counts.
#include "platform/scene/describe.h"
#include "platform/scene/event.h"
#include "platform/scene/game_object.h"

namespace glint {

using OnBecameInvisibleListeners = Event<>;

class BulletBehavior : public Component {
public:
    GLINT_COMPONENT(BulletBehavior);

    // Subscribers add themselves directly; emptied at creation.
    OnBecameInvisibleListeners onBecameInvisibleListeners;

    void OnCreate() override;
    void OnApplicationQuit() override;
    void OnBecameInvisible() override;

private:
    // Tearing the application down hides everything; that is no lost shot.
    bool isQuitting = false;
};

}  // namespace glint
