#pragma once
// Drops a copy of ObjectPrefab into the scene at each press of the primary mouse button, at a
// random column above the view, with a random size and spin.
#include "platform/scene/component.h"
#include "platform/scene/describe.h"
#include "platform/scene/object.h"

namespace glint {

class RuntimeObjectsDemo : public Component {
public:
    GLINT_COMPONENT(RuntimeObjectsDemo);
    GLINT_SETTINGS(ObjectPrefab)

    // --- settings ---
    Ref<GameObject> ObjectPrefab;  // a template; needs a collider and a rigid body

    void OnUpdate() override;

private:
    bool _reportedNoPrefab = false;
};

}  // namespace glint
