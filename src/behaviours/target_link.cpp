/*
 * Draws a row of dots between two transforms, and attaches such a renderer to an object from code.
 * AddTargetLink only fills in fields; Build reads them and both positions anew at each call, so
 * the dots follow moving ends.
 */
#include "behaviours/target_link.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw_list.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite.h"
#include "platform/scene/assets.h"
#include "platform/scene/transform.h"

namespace glint {

void TargetLink::Build(DrawList& out) {
    Transform* to = target.get();
    if (!to || color.a <= 0 || dot <= 0) return;
    if (onlyWhileTargetHidden && to->gameObject()->activeInHierarchy()) return;
    if (!sprite_) sprite_ = Assets::Get<Sprite>("circle");
    if (!sprite_) return;
    const Vec2 a = transform()->position().xy(), b = to->position().xy();
    const float length = (b - a).magnitude();
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    auto disc = [&](Vec2 at, float size) {
        const float h = size * 0.5f;
        const Vec2 p[4] = {at + Vec2{-h, -h}, at + Vec2{h, -h}, at + Vec2{h, h}, at + Vec2{-h, h}};
        out.AddQuad(p, uv, color);
    };
    out.Begin(this, sprite_.get(), BlendMode::Alpha, sortingLayerOrder(), sortingOrder, instanceId(),
              gameObject()->layer());
    // Dots between the two ends, clear of both (each end has its own look).
    const int n = std::min(200, static_cast<int>(length / std::max(spacing, 0.05f)));
    // The division truncates, so gaps come out at or above the spacing: length 3.2 at 0.5 gives n
    // = 6, five dots about 0.53 apart. With n at 0 or 1 the loop does not run, so nothing divides
    // by zero.
    for (int i = 1; i < n; ++i) disc(a + (b - a) * (static_cast<float>(i) / n), dot);
    if (endDot > 0) disc(b, endDot);
    out.End();
}

TargetLink* AddTargetLink(GameObject* from, Transform* to, const Renderer* like, float alpha, bool onlyWhileTargetHidden,
                          float endDot) {
    // An existing link stays as it is, and the caller gets null.
    if (!from || !to || from->GetComponent<TargetLink>()) return nullptr;
    auto* link = from->AddComponent<TargetLink>();
    link->target = to;
    // Another kind of renderer still passes on its sorting below, while the default grey stays.
    if (auto* sprite = dynamic_cast<const SpriteRenderer*>(like)) link->color = sprite->color;
    link->color.a = alpha;
    link->onlyWhileTargetHidden = onlyWhileTargetHidden;
    link->endDot = endDot;
    if (like) {
        link->setSortingLayerID(like->sortingLayerID);
        link->sortingOrder = like->sortingOrder + 4;
    }
    return link;
}

}  // namespace glint
