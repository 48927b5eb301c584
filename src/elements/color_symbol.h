#pragma once
// The symbol of a colour rule (white ring, cyan triangle, magenta square, yellow diamond)
// drawn upright on a filter, a barrier or the projectile, so that no rule depends on colour
// alone. The colour is the object's own: a filter's convertToColor, else the word after
// "Barrier " or "Projectile " in its physics layer, so the projectile's symbol follows it
// through filters. With tintSprites it also gives the object's sprites and particles the rule's
// colour (keeping their alphas), so that every element of one rule looks the same.
#include <array>
#include <memory>

#include "elements/color_constants.h"
#include "platform/render/renderer.h"
#include "platform/scene/describe.h"

namespace glint {

class FilterBehavior;
class Sprite;

class ColorSymbol : public Renderer {
public:
    GLINT_COMPONENT(ColorSymbol);
    GLINT_SETTINGS(symbolSize, spacing, ink, outline, tintSprites, sortingLayerName, sortingLayerID, sortingOrder)
    // Drawn in the level editor too, so authors see the rules as players do.
    static constexpr bool kRunsInEditMode = true;
    // Settings
    float symbolSize = 0.32f;  // world units
    float spacing = 0;         // > 0: one symbol per `spacing` along the sibling sprite's long side
    Color ink{1, 1, 1, 0.95f};
    Color outline{0.02f, 0.03f, 0.08f, 0.8f};  // drawn a little larger beneath the ink
    bool tintSprites = false;

    // The rule shown now, and whether the object carries one at all.
    bool hasRule() const { return hasRule_; }
    ColorConstants::AllowedColors rule() const { return rule_; }
    // "symbol_circle", "symbol_triangle", "symbol_square", "symbol_diamond".
    static const char* SymbolSprite(ColorConstants::AllowedColors c);

    void Build(DrawList& out) override;

private:
    void Resolve();
    void Tint(GameObject* go, Color rgb);

    bool resolved_ = false, hasRule_ = false, tinted_ = false;
    int seenLayer_ = -1;
    ColorConstants::AllowedColors rule_ = ColorConstants::AllowedColors::White;
    std::array<std::shared_ptr<Sprite>, 4> sprites_;
};

}  // namespace glint
