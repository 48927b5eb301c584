#pragma once
// Shows `sprite` on the object's sprite renderer whenever another collider enters its trigger.
#include <memory>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class Sprite;

class SpriteSwapOnTrigger : public Component {
public:
    GLINT_COMPONENT(SpriteSwapOnTrigger);
    GLINT_SETTINGS(sprite)

    std::shared_ptr<Sprite> sprite;

    void OnTriggerEnter(Collider2D*) override;
};

}  // namespace glint
