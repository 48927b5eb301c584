/*
 * Spawns copies for the behaviours; without an original it logs the asking component and returns
 * null, which callers must check.
 */
#include "behaviours/sibling.h"

#include "platform/scene/runtime.h"

namespace glint {

GameObject* SpawnCopy(Component* self, GameObject* original, Vec3 position, Quat rotation) {
    if (!original) {
        Log::Error("has no template to copy (prefab/target not set or gone)", DescribeComponent(self));
        return nullptr;
    }
    return self->runtime().Instantiate(original, position, rotation);
}

}  // namespace glint
