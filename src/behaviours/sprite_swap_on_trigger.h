#pragma once
// Shows `sprite` on the object's sprite renderer whenever another collider enters its trigger.
#include <memory>

#include "platform/scene/game_object.h"

namespace glint {

class Sprite;

class SpriteSwapOnTrigger : public Component {
public:
    std::shared_ptr<Sprite> sprite;

    void OnTriggerEnter(Collider2D*) override;
};

}  // namespace glint
