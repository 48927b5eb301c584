#include "platform/physics/module.h"

#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/scene/assets.h"
#include "platform/scene/registry.h"

namespace glint {
namespace {
template <class T>
TypeBuilder<T> AddCollider(ComponentRegistry& reg, const char* name) {
    auto b = reg.Add<T>(name);
    // Shapes exist in edit mode too (the world is not stepped there), so lights shade the level.
    b.editMode();
    b.setting("offset", &Collider2D::offset)
        .setting("isTrigger", &Collider2D::isTrigger)
        .setting("density", &Collider2D::density)
        .setting("material", &Collider2D::material);
    return b;
}
}  // namespace

void RegisterPhysicsModule() {
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<Rigidbody2D>()) return;
    reg.Add<Rigidbody2D>("Rigidbody2D")
        .editMode()
        .setting("bodyType", &Rigidbody2D::bodyType)
        .setting("mass", &Rigidbody2D::mass)
        .setting("gravityScale", &Rigidbody2D::gravityScale)
        .setting("linearDrag", &Rigidbody2D::linearDrag)
        .setting("angularDrag", &Rigidbody2D::angularDrag)
        .setting("freezeRotation", &Rigidbody2D::freezeRotation)
        .setting("isBullet", &Rigidbody2D::isBullet)
        .setting("simulated", &Rigidbody2D::simulated);
    AddCollider<BoxCollider2D>(reg, "BoxCollider2D")
        .setting("size", &BoxCollider2D::size)
        .setting("edgeRadius", &BoxCollider2D::edgeRadius);
    AddCollider<CircleCollider2D>(reg, "CircleCollider2D").setting("radius", &CircleCollider2D::radius);
    AddCollider<PolygonCollider2D>(reg, "PolygonCollider2D").setting("paths", &PolygonCollider2D::paths);
    AddCollider<EdgeCollider2D>(reg, "EdgeCollider2D")
        .setting("points", &EdgeCollider2D::points)
        .setting("edgeRadius", &EdgeCollider2D::edgeRadius);

    Assets::RegisterLoader<PhysicsMaterial2D>("physics material", LoadPhysicsMaterial2D);
    Assets::Add("Default", std::make_shared<PhysicsMaterial2D>());
    Assets::Add("Bouncy", std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{0.0f, 1.0f}));
}

}  // namespace glint
