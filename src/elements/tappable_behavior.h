#pragma once
// While a finger rests still on the object (or the mouse button is held over it), the object
// and each listener receive "OnTap", every frame.
#include <vector>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class Collider2D;

class TappableBehavior : public Component {
public:
    GLINT_COMPONENT(TappableBehavior);
    GLINT_SETTINGS(listeners)

    std::vector<Ref<GameObject>> listeners;

    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    Ref<Collider2D> mCollider2D;
};

}  // namespace glint
