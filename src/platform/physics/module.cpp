/*
 * Makes the physics components known to the registry, installs the loader for physics materials
 * and adds the two built-in ones.
 */
#include "platform/physics/module.h"

#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/scene/assets.h"
#include "platform/scene/registry.h"
#include "platform/scene/setting_codec.h"

namespace glint {
void RegisterPhysicsModule() {
    auto& reg = ComponentRegistry::Global();
    // Rigidbody2D stands for the whole set, so a second call changes nothing.
    if (reg.Has<Rigidbody2D>()) return;
    reg.Register<Rigidbody2D,
                 BoxCollider2D,
                 CircleCollider2D,
                 PolygonCollider2D,
                 EdgeCollider2D>();

    Assets::RegisterLoader<PhysicsMaterial2D>("physics material", LoadPhysicsMaterial2D);
    Assets::Add("Default", std::make_shared<PhysicsMaterial2D>());
    // Fields in order: friction 0, then bounciness 1.
    Assets::Add("Bouncy", std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{0.0f, 1.0f}));
}

}  // namespace glint
