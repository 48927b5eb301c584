#pragma once
// Keeps its object's collider in the lights' shadow sets while it is enabled, so an object that
// is switched off and on during play keeps throwing shadows.
#include "platform/scene/component.h"
#include "platform/scene/describe.h"

namespace glint {

class UpdateLight2DOnEnableDisable : public Component {
public:
    GLINT_COMPONENT(UpdateLight2DOnEnableDisable);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace glint
