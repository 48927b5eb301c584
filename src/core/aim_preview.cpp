#include "core/aim_preview.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/runtime.h"
#include "platform/services/preferences.h"

namespace glint {

namespace {
constexpr const char* kShotLayer = "Projectile White";  // the layer the launcher gives the shot

Vec2 Flat(Vec3 v) { return {v.x, v.y}; }
}  // namespace

float AimPreview::ProjectileRadius() const {
    Rigidbody2D* body = projectile.get();
    auto* circle = body ? body->GetComponent<CircleCollider2D>() : nullptr;
    return circle ? circle->worldRadius() : 0.0f;
}

RaycastHit2D AimPreview::FirstContact(Vec2 direction) const {
    Rigidbody2D* body = projectile.get();
    if (!body) return {};
    auto* circle = body->GetComponent<CircleCollider2D>();
    float radius = circle ? circle->worldRadius() : 0.0f;
    Vec2 origin = circle ? circle->worldCenter() : Flat(body->transform()->position());
    const ProjectSettings& project = runtime().project();
    int layer = project.LayerIndex(kShotLayer);
    if (layer < 0) layer = body->gameObject()->layer();
    uint32_t mask = 0;
    for (int j = 0; j < 32; ++j)
        if (project.LayersCollide(layer, j)) mask |= 1u << j;
    if (radius > 0) return Physics2D::CircleCast(origin, radius, direction, maxDistance, LayerMask(mask));
    return Physics2D::Raycast(origin, direction, maxDistance, LayerMask(mask));
}

void AimPreview::OnEnable() {
    // Read when the guide appears, so a changed setting counts from the next aim.
    enabledByPlayer = Preferences::GetInt(kSettingKey, 1) != 0;
}

void AimPreview::OnLateUpdate() {
    Vec2 dir = Flat(transform()->up()).normalized();
    Vec2 start = Flat(transform()->position());
    if (dir.sqrMagnitude() == 0) return;
    RaycastHit2D hit = enabledByPlayer ? FirstContact(dir) : RaycastHit2D{};
    Vec2 origin = start;
    if (Rigidbody2D* body = projectile.get()) origin = Flat(body->transform()->position());
    // The centre's place at the touch, measured along the guide.
    float reach = plainLength;
    Vec2 centre{};
    if (hit) {
        centre = origin + dir * hit.distance;
        reach = std::max(lineStart, (centre - start).x * dir.x + (centre - start).y * dir.y);
    }
    Place(line.get(), start + dir * lineStart, dir, std::max(0.0f, reach - lineStart), true);
    Place(tip.get(), start + dir * reach, dir, 0, false);
    if (Transform* b = bounce.get()) {
        b->gameObject()->SetActive(static_cast<bool>(hit));
        if (hit) {
            Vec2 n = hit.normal.normalized();
            float dn = dir.x * n.x + dir.y * n.y;
            Vec2 out = (dir - n * (2 * dn)).normalized();
            Place(b, centre, out, bounceLength, true);
        }
    }
}

// Lays `t` from `from` along `dir`; a stretched one is a box sprite whose height is `length`.
void AimPreview::Place(Transform* t, Vec2 from, Vec2 dir, float length, bool stretch) {
    if (!t) return;
    Vec2 mid = stretch ? from + dir * (length * 0.5f) : from;
    t->setPosition(Vec3{mid.x, mid.y, t->position().z});
    t->setEulerAngles(Vec3{0, 0, std::atan2(dir.y, dir.x) * 57.29578f - 90.0f});
    if (!stretch) return;
    if (auto* sprite = t->GetComponent<SpriteRenderer>()) sprite->size.y = length;
}

}  // namespace glint
