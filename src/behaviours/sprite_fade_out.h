#pragma once
// Fades its sprite from alpha 1 to 0 over `duration` from each enabling. The fall is not
// clamped (alpha keeps going below 0), and the object is never hidden or removed by it.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class SpriteRenderer;

class SpriteFadeOut : public Component {
public:
    GLINT_COMPONENT(SpriteFadeOut);
    GLINT_SETTINGS(duration)

    float duration = 1;  // seconds

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    Ref<SpriteRenderer> spriteRenderer;
    float timeStart = 0;
    Color startColor;
    Color color;
};

}  // namespace glint
