#pragma once
// On the projectile: takes the colour a filter gives ("ChangeColor") onto its sprite and its
// glow (sprites below it and particle systems on it or below it).
#include <vector>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class ParticleSystem;
class SpriteRenderer;

class ProjectileColor : public Component {
public:
    GLINT_COMPONENT(ProjectileColor);
    GLINT_RECEIVERS(ChangeColor)

    // Receiver of "ChangeColor". Each renderer keeps its own alpha, so a faint glow stays faint.
    void ChangeColor(Color color);

private:
    void Tint(GameObject* go, Color color);
};

}  // namespace glint
