#pragma once
#include "platform/scene/math.h"

namespace glint {

class Collider2D;
class Rigidbody2D;

// What a ray or circle cast found; a default one (converts to false) means no hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;  // none when nothing was hit
    Vec2 point;  // world point of the hit (for a circle cast, where the circle touches)
    Vec2 normal;  // unit surface normal at the point, facing back toward the cast
    float distance = 0;  // from the origin along the ray
    float fraction = 0;  // distance / the cast's length
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace glint
