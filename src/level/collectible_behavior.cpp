#include "level/collectible_behavior.h"

#include <memory>

#include "platform/scene/runtime.h"

namespace glint {

namespace {
// Marks a runtime whose scene-loaded notification already resets the counters. It lives and
// dies with the runtime, so a later runtime is never mistaken for one already served.
class CollectibleResetHook : public RuntimeSystem {};
}  // namespace

void CollectibleBehavior::OnCreate() {
    // Subscribed at creation, which comes before the notification of the load that made this
    // item, so that very load resets the counters too (whatever an earlier runtime left).
    Runtime& rt = runtime();
    if (!rt.GetSystem<CollectibleResetHook>()) {
        rt.AddSystem(std::make_shared<CollectibleResetHook>());
        rt.scenes().sceneLoaded.Subscribe(&CollectibleBehavior::Reset);
    }
}

void CollectibleBehavior::OnFirstFrame() { ++count_; }

void CollectibleBehavior::OnDisable() { ++collected_; }

void CollectibleBehavior::Reset() {
    collected_ = 0;
    count_ = 0;
}

}  // namespace glint
