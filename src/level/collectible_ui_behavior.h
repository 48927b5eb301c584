#pragma once
// A bonus slot numbered `index` (from 1): hidden when the level has fewer bonus items.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class CollectibleUIBehavior : public Component {
public:
    GLINT_COMPONENT(CollectibleUIBehavior);
    GLINT_SETTINGS(index)
    // First frame after the bonus items' own, so a slot judges the scene's full count.
    static constexpr int kExecutionOrder = 100;

    int index = 1;

    void OnFirstFrame() override;
};

}  // namespace glint
