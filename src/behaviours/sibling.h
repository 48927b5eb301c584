#pragma once
// Looks up a component the level data must put next to this one. A missing one is a level-data
// fault: it is logged once, naming the object, and the caller skips its action.
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"

namespace glint {

template <class T>
T* RequireSibling(const Component* self, const char* what) {
    T* found = self->GetComponent<T>();
    if (!found) Log::Error(std::string("needs ") + what + " on its object", DescribeComponent(self));
    return found;
}

// Copies a template original as a new top-level object; a missing template is logged.
GameObject* SpawnCopy(Component* self, GameObject* original, Vec3 position, Quat rotation);

}  // namespace glint
