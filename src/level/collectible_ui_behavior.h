#pragma once
// A bonus slot numbered `index` (from 1): hidden when the level has fewer bonus items.
#include "platform/scene/game_object.h"

namespace glint {

class CollectibleUIBehavior : public Component {
public:
    int index = 1;

    void OnFirstFrame() override;
};

}  // namespace glint
