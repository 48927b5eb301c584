/*
 * Spreads one colour down an object tree by recursion: Tint handles the object's own sprites and
 * particle systems, then calls itself for the children.
 */
#include "elements/projectile_color.h"

#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/transform.h"

namespace glint {

namespace {
Color WithAlpha(Color rgb, float alpha) { return {rgb.r, rgb.g, rgb.b, alpha}; }
}  // namespace

void ProjectileColor::ChangeColor(Color color) { Tint(gameObject(), color); }

void ProjectileColor::Tint(GameObject* go, Color color) {
    for (auto& c : go->components()) {
        // The incoming alpha is dropped: (1, 0, 0, 1) sent to a sprite with alpha 0.3 leaves (1,
        // 0, 0, 0.3).
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(c.get())) sprite->color = WithAlpha(color, sprite->color.a);
        else if (auto* particles = dynamic_cast<ParticleSystem*>(c.get()))
            particles->setStartColor(WithAlpha(color, particles->startColor.a));
    }
    for (Transform* child : go->transform()->children()) Tint(child->gameObject(), color);
}

}  // namespace glint
