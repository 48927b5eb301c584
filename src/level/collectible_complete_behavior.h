#pragma once
// A bonus slot of the summary page: each time it is shown it hides itself unless at least
// `minimumCollected` bonus items were taken, and otherwise plays the "collectible-complete"
// animation and its sound after `animationDelay` seconds. Needs an Animator and an AudioSource.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class CollectibleCompleteBehavior : public Component {
public:
    GLINT_COMPONENT(CollectibleCompleteBehavior);
    GLINT_SETTINGS(minimumCollected, animationDelay)

    int minimumCollected = 1;
    float animationDelay = 0.75f;

    void OnEnable() override;

private:
    Routine Show();
};

}  // namespace glint
