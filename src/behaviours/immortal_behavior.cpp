#include "behaviours/immortal_behavior.h"

#include "platform/scene/runtime.h"

namespace glint {

void ImmortalBehavior::OnFirstFrame() { runtime().KeepAcrossLoads(gameObject()); }

}  // namespace glint
