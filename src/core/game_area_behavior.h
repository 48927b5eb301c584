#pragma once
// The overlay over the play area: when the projectile leaves the view it plays the loss sound,
// fades in over durationFadeIn seconds of game time and then reloads the level through the
// LoadLevelOffset on its own object. Needs a SpriteRenderer and an AudioSource there too.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class SpriteRenderer;

class GameAreaBehavior : public Component {
public:
    GLINT_COMPONENT(GameAreaBehavior);
    GLINT_SETTINGS(durationFadeIn, maxAlpha)

    float durationFadeIn = 0.5f;  // seconds
    float maxAlpha = 0.5f;        // the alpha the fade approaches

    void OnFirstFrame() override;

private:
    void OnBulletLost();
    Routine ReloadAnimation();

    SpriteRenderer* spriteRenderer = nullptr;  // a sibling: lives as long as this component
    Color color;
    float timeStart = 0;
};

}  // namespace glint
