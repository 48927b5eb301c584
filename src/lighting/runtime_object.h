#pragma once
// On an object dropped during play: joins the lights' shadow sets at creation and removes its
// object once it has fallen below the scene. The lights drop the destroyed collider themselves.
#include "platform/scene/component.h"
#include "platform/scene/describe.h"

namespace glint {

class RuntimeObject : public Component {
public:
    GLINT_COMPONENT(RuntimeObject);

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace glint
