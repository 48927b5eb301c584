#include "core/aim_preview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/launcher_behavior.h"
#include "core/shot_path_effect.h"
#include "level/end_behavior.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"
#include "platform/services/preferences.h"

namespace glint {

namespace {
// The layer the launcher gives the shot; made once, as the preview looks it up every frame.
const std::string kShotLayer = "Projectile White";

Vec2 Flat(Vec3 v) { return {v.x, v.y}; }
}  // namespace

float AimPreview::ProjectileRadius() const {
    Rigidbody2D* body = projectile.get();
    auto* circle = body ? body->GetComponent<CircleCollider2D>() : nullptr;
    return circle ? circle->worldRadius() : 0.0f;
}

// The goal ends the path; any element that changes it says how (ShotPathEffect).
static int PathEffectOf(GameObject& go) {
    if (go.GetComponent<EndBehavior>()) return ShotPathEffect::kEndsPath;
    for (auto& c : go.components())
        if (auto* e = dynamic_cast<const ShotPathEffect*>(c.get()); e && c->enabled()) return e->PathEffect();
    return ShotPathEffect::kPasses;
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
    auto partners = [&](int l) {
        uint32_t mask = 0;
        for (int j = 0; j < 32; ++j)
            if (project.LayersCollide(l, j)) mask |= 1u << j;
        return LayerMask(mask);
    };
    if (!(radius > 0)) return Physics2D::Raycast(origin, direction, maxDistance, partners(layer));
    Vec2 dir = direction.normalized();
    // Leg by leg: up to the next trigger that changes the shot (a filter recolours it and so
    // changes what it passes), or to the first solid contact.
    Vec2 from = origin;
    float travelled = 0;
    // The flight moves a step's length per physics step from where it stands: the sweep looks at
    // the same step ends the solver will.
    const float step = StepLength();
    for (int leg = 0; leg < 12; ++leg) {
        LayerMask mask = partners(layer);
        float left = maxDistance - travelled;
        float phase = step > 0 ? std::fmod(travelled, step) : 0;
        RaycastHit2D solid = Physics2D::CircleCastStepped(from, radius, dir, left, mask, false, step, phase);
        RaycastHit2D next =
            Physics2D::CircleCastStepped(from, radius, dir, solid ? solid.distance : left, mask, true, step, phase);
        if (!next || !next.collider->isTrigger || next.collider == solid.collider) {
            if (solid) solid.distance += travelled;
            return solid;
        }
        GameObject& go = *next.collider->gameObject();
        int effect = PathEffectOf(go);
        if (effect == ShotPathEffect::kEndsPath) {
            next.distance += travelled;
            return next;
        }
        if (effect >= 0) layer = effect;
        // From the touch on the circle overlaps the trigger, so the next leg passes it.
        from = from + dir * next.distance;
        travelled += next.distance;
    }
    return {};
}

float AimPreview::StepLength() const {
    // The launchers of active objects, in the runtime's order (read every frame: no list made).
    for (GameObject* go : runtime().objects()) {
        if (!go->activeInHierarchy()) continue;
        for (auto& c : go->components())
            if (auto* l = dynamic_cast<LauncherBehavior*>(c.get()))
                if (l->guide.get() == transform() || l->projectile.get() == projectile.get())
                    return l->projectileSpeed * Time::fixedDeltaTime;
    }
    return 0;
}

Vec2 AimPreview::Rebound(Vec2 direction, const RaycastHit2D& hit) {
    Vec2 n = hit.normal.normalized();
    float dn = direction.x * n.x + direction.y * n.y;
    return (direction - n * (2 * dn)).normalized();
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
        bool rebounds = hit && !hit.collider->isTrigger;  // the goal holds the shot
        b->gameObject()->SetActive(rebounds);
        if (rebounds) Place(b, centre, Rebound(dir, hit), bounceLength, true);
    }
}

// Lays `t` from `from` along `dir`; a stretched one is a box sprite whose height is `length`.
void AimPreview::Place(Transform* t, Vec2 from, Vec2 dir, float length, bool stretch) {
    if (!t) return;
    Vec2 mid = stretch ? from + dir * (length * 0.5f) : from;
    t->setPosition(Vec3{mid.x, mid.y, t->position().z});
    t->setEulerAngles(Vec3{0, 0, UpAngleDegrees(dir)});
    if (!stretch) return;
    if (auto* sprite = t->GetComponent<SpriteRenderer>()) sprite->size.y = length;
}

}  // namespace glint
