/*
 * Ties a collider component to the physics world: enabling adds it, disabling or destroying
 * removes it, and Refresh marks it dirty after a change. Queries call the world's Flush before
 * they read fixtures_, and that order matters because Refresh itself rebuilds nothing.
 */
#include "platform/physics/collider2d.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint {

Collider2D::~Collider2D() {
    if (world_) world_->RemoveCollider(this);
}

// Climbs from this object to the root and returns the first enabled body, so the nearest one wins
// and a disabled one is passed over.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (const Transform* t = transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider2D::OnEnable() {
    if (auto* w = runtime().GetSystem<PhysicsWorld>()) w->AddCollider(this);
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(this);
}

void Collider2D::Refresh() {
    BumpShapeVersion();
    if (world_) world_->MarkDirty(this);
}

Vec2 Collider2D::WorldPoint(Vec2 local) const {
    // offset is added before the transform, so it turns and scales with the object. OutlineToWorld
    // omits it because the box and circle outlines already include it.
    return transform()->TransformPoint(Vec3(offset + local)).xy();
}

Vec2 Collider2D::OutlineToWorld(Vec2 localPoint) const {
    return transform()->TransformPoint(Vec3(localPoint)).xy();
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) {
    if (!world_) return false;
    world_->Flush();
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
    return false;
}

Aabb2D Collider2D::bounds() {
    if (world_) world_->Flush();
    if (fixtures_.empty()) {
        Vec2 p = transform()->position().xy();
        return {p, p};
    }
    // Starts inside out so that the first fixture's box replaces every side.
    Aabb2D b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (b2Fixture* f : fixtures_) {
        // Polygons and edges carry a thin skin that is not part of the collider's size.
        float skin = f->GetType() == b2Shape::e_circle ? 0.0f : b2_polygonRadius;
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;  // the broad-phase box is swept over the last step; this one is not
            f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
            b.min.x = std::fmin(b.min.x, box.lowerBound.x + skin);
            b.min.y = std::fmin(b.min.y, box.lowerBound.y + skin);
            b.max.x = std::fmax(b.max.x, box.upperBound.x - skin);
            b.max.y = std::fmax(b.max.y, box.upperBound.y - skin);
        }
    }
    return b;
}

float Collider2D::WorldRadiusScale() const {
    // A circle has a single radius, so one factor serves both axes: a scale of (-3, 2) gives 3.
    Vec3 s = transform()->lossyScale();
    return std::fmax(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace glint
