#pragma once
// Shows (or hides) another object while the player has a finger down outside the interface.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class EnableDisableTargetOnDrag : public Component {
public:
    GLINT_COMPONENT(EnableDisableTargetOnDrag);
    GLINT_SETTINGS(target, enableOnDrag, once)

    Ref<GameObject> target;
    bool enableOnDrag = true;  // true: active while a finger is down
    bool once = false;         // react only until the first release

    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void SetTargetActive(bool active);

    int numOccurrences = 0;
};

}  // namespace glint
