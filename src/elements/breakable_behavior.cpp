/*
 * Counts ended contacts down to the break and draws what is left as a centred row of pips.
 * BreakablePips reads hits from the BreakableBehavior on its own object at every Build, so the row
 * shortens without any message between the two.
 */
#include "elements/breakable_behavior.h"

#include <algorithm>

#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/scene/assets.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint {

void BreakableBehavior::OnContactEnd(const Collision2D&) {
    --hits;
    // With hits = 3, the first two ended contacts leave 2 and 1 and return here; the third leaves
    // 0 and breaks the object.
    if (hits > 0) return;
    if (disableOnly) gameObject()->SetActive(false);
    else if (!gameObject()->destroyPending()) runtime().Destroy(gameObject());
}

void BreakablePips::Build(DrawList& out) {
    auto* breakable = GetComponent<BreakableBehavior>();
    if (!breakable || breakable->hits <= 0 || pipSize <= 0 || color.a <= 0) return;
    if (!sprite_) sprite_ = Assets::Get<Sprite>("circle");
    if (!sprite_) return;
    const int n = std::min(breakable->hits, 12);  // more would not fit on any breakable
    const float step = pipSize + gap, h = pipSize * 0.5f;
    const Affine2D m = Affine2D::Of(*transform());
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    out.Begin(this, sprite_.get(), BlendMode::Alpha, sortingLayerOrder(), sortingOrder, instanceId(),
              gameObject()->layer());
    for (int i = 0; i < n; ++i) {
        // Centres the row on the object: n = 3 gives offsets of -1, 0 and 1 steps, n = 2 gives
        // -0.5 and 0.5. Only the centres pass through the transform, so pips keep their size and
        // stay upright when the object turns.
        const Vec2 at = m.Apply({(i - (n - 1) * 0.5f) * step, 0});
        const Vec2 p[4] = {at + Vec2{-h, -h}, at + Vec2{h, -h}, at + Vec2{h, h}, at + Vec2{-h, h}};
        out.AddQuad(p, uv, color);
    }
    out.End();
}

}  // namespace glint
