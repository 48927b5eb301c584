/*
 * Finds the colour rule of an object and draws its symbol there as textured quads. Build calls
 * Resolve each time, tints the object once if asked, then loads the rule's sprite on first need
 * and lays the copies out. Resolve takes the rule from a filter on the same object if its first
 * call finds one, otherwise from the physics layer's name. rule_ means something only while
 * hasRule_ is true.
 */
#include "elements/color_symbol.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "elements/filter_behavior.h"
#include "platform/physics/physics2d.h"
#include "platform/render/draw_list.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/assets.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace glint {

namespace {
using Allowed = ColorConstants::AllowedColors;

Color WithAlpha(Color rgb, float a) { return {rgb.r, rgb.g, rgb.b, a}; }
}  // namespace

const char* ColorSymbol::SymbolSprite(Allowed c) {
    switch (c) {
        case Allowed::White: return "symbol_circle";
        case Allowed::Cyan: return "symbol_triangle";
        case Allowed::Magenta: return "symbol_square";
        case Allowed::Yellow: return "symbol_diamond";
    }
    return "symbol_circle";
}

void ColorSymbol::Resolve() {
    if (!resolved_) {
        resolved_ = true;
        if (auto* filter = GetComponent<FilterBehavior>()) {
            hasRule_ = true;
            rule_ = filter->convertToColor;
            seenLayer_ = INT32_MIN;  // a filter's rule never follows the layer
        }
    }
    const int layer = gameObject()->layer();
    // INT32_MIN marks a filter's rule and ends every later call here; the initial -1 lets the
    // first real layer through.
    if (layer == seenLayer_ || seenLayer_ == INT32_MIN) return;
    // Layer names are read only when the layer changes: once for a barrier, once per filter
    // passed for the projectile.
    seenLayer_ = layer;
    const std::string& name = Physics2D::LayerToName(layer);  // not copied: this runs in play
    // Cleared first, so moving to a layer without a colour word drops the old rule.
    hasRule_ = false;
    for (std::string_view prefix : {"Barrier ", "Projectile "}) {
        if (name.rfind(prefix, 0) != 0) continue;
        std::string_view word = std::string_view(name).substr(prefix.size());
        // "Projectile Cyan" leaves "Cyan", found at index 1, which is cast to Cyan; the names must
        // stay in the enumeration's order.
        for (int i = 0; i < 4; ++i)
            if (word == EnumNames<Allowed>::names[i]) {
                hasRule_ = true;
                rule_ = static_cast<Allowed>(i);
            }
    }
    // No trailing space here, so "Projectile Red" also gives white, while "Barrier Red" gives no
    // rule.
    if (name.rfind("Projectile", 0) == 0 && !hasRule_) {  // the plain projectile layer: white
        hasRule_ = true;
        rule_ = Allowed::White;
    }
}

void ColorSymbol::Tint(GameObject* go, Color rgb) {
    for (auto& c : go->components()) {
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(c.get())) sprite->color = WithAlpha(rgb, sprite->color.a);
        else if (auto* particles = dynamic_cast<ParticleSystem*>(c.get()))
            particles->setStartColor(WithAlpha(rgb, particles->startColor.a));
    }
    for (Transform* child : go->transform()->children()) Tint(child->gameObject(), rgb);
}

void ColorSymbol::Build(DrawList& out) {
    Resolve();
    if (!hasRule_ || symbolSize <= 0) return;
    if (tintSprites && !tinted_) {
        tinted_ = true;
        Tint(gameObject(), ColorConstants::ConvertTo(rule_));
    }
    auto& sprite = sprites_[static_cast<size_t>(rule_)];
    if (!sprite) sprite = Assets::Get<Sprite>(SymbolSprite(rule_));
    if (!sprite) return;

    // Along the long side of the object's own sprite, evenly, or one in the middle.
    Vec2 along{0, 0};
    int count = 1;
    if (spacing > 0)
        if (auto* body = GetComponent<SpriteRenderer>(); body && body->size.x > 0 && body->size.y > 0) {
            const bool wide = body->size.x >= body->size.y;
            const float length = wide ? body->size.x : body->size.y;
            // A 2 by 0.5 body with spacing 0.6 gives floor(3.33) = 3 symbols, 0.667 apart at
            // -0.667, 0 and 0.667. At least one keeps the division below valid.
            count = std::max(1, static_cast<int>(std::floor(length / spacing)));
            along = wide ? Vec2{length / count, 0} : Vec2{0, length / count};
        }
    const Affine2D m = Affine2D::Of(*transform());
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    out.Begin(this, sprite.get(), BlendMode::Alpha, sortingLayerOrder(), sortingOrder, instanceId(),
              gameObject()->layer());
    // All outlines go down before any ink, so no outline covers a neighbour's symbol.
    for (int pass = 0; pass < 2; ++pass) {
        const float h = symbolSize * (pass == 0 ? 0.68f : 0.5f);
        const Color c = pass == 0 ? outline : ink;
        if (c.a <= 0) continue;
        for (int i = 0; i < count; ++i) {
            const Vec2 at = m.Apply(along * (i - (count - 1) * 0.5f));
            // Corners are added after the transform, so the object's rotation and scale move the
            // centres but never turn or resize a symbol.
            const Vec2 p[4] = {at + Vec2{-h, -h}, at + Vec2{h, -h}, at + Vec2{h, h}, at + Vec2{-h, h}};
            out.AddQuad(p, uv, c);
        }
    }
    out.End();
}

}  // namespace glint
