#pragma once
// Surface of a collider: how slippery and how bouncy. Shared by name between colliders.
// Level data names them; assets/materials/physics/NAME.json holds {"friction": f, "bounciness": b}.
// "Default" and "Bouncy" are always there.
#include <memory>
#include <string>

namespace glint {

struct PhysicsMaterial2D {
    float friction = 0.4f;  // 0 or more; 0 slides freely
    // Both 0 or more in a file; a key left out keeps its default here.
    float bounciness = 0.0f;  // 1 keeps the normal speed through a bounce
};

// Reads a material file; nullptr with `error` naming the file and what is wrong.
std::shared_ptr<PhysicsMaterial2D> LoadPhysicsMaterial2D(const std::string& name, std::string& error);

}  // namespace glint
