#pragma once
// A bonus item. It counts itself at its first frame and counts as taken whenever it is disabled
// (destroyed or switched off included). Both counters are process-wide and start again from 0
// each time a scene has finished loading.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class CollectibleBehavior : public Component {
public:
    GLINT_COMPONENT(CollectibleBehavior);

    static int collected() { return collected_; }
    static int count() { return count_; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDisable() override;

    // No items counted or collected: a new session starts so (its scenes count their own).
    static void ResetCounts() { Reset(); }

private:
    // Handler of the runtime's scene-loaded notification.
    static void Reset();

    static inline int collected_ = 0;
    static inline int count_ = 0;
};

}  // namespace glint
