#include "behaviours/immortal_behavior.h"

#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint {

void ImmortalBehavior::OnFirstFrame() {
    // The runtime keeps whole root trees; a marked child leaves its parent (keeping its world
    // placement) so that only it, not its parent and siblings, outlives the scene.
    if (transform()->parent()) transform()->SetParent(nullptr, true);
    runtime().KeepAcrossLoads(gameObject());
}

}  // namespace glint
