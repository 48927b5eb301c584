#pragma once
// A tap on the object (a press that began on its collider, released) plays an animation state.
#include <string>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class Animator;

class AnimateOnTap : public Component {
public:
    GLINT_COMPONENT(AnimateOnTap);
    GLINT_SETTINGS(animationState)

    std::string animationState;

    void OnFirstFrame() override;
    void OnPointerReleasedAsButton() override;

private:
    Ref<Animator> animator;
};

}  // namespace glint
