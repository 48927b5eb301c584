#include "behaviours/sprite_fade_out.h"

#include "behaviours/sibling.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/time.h"

namespace glint {

void SpriteFadeOut::OnCreate() {
    spriteRenderer = RequireSibling<SpriteRenderer>(this, "a SpriteRenderer");
    if (spriteRenderer) startColor = spriteRenderer->color;
}

void SpriteFadeOut::OnEnable() {
    timeStart = Time::time;
    color = startColor;
}

void SpriteFadeOut::OnUpdate() {
    if (!spriteRenderer) return;
    // A zero duration would divide by zero; treat it as already faded.
    float alpha = duration > 0 ? 1.0f - (Time::time - timeStart) / duration : 0.0f;
    color = Color{startColor.r, startColor.g, startColor.b, alpha};
    spriteRenderer->color = color;
}

}  // namespace glint
