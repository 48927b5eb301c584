#pragma once
#include "platform/scene/math.h"

namespace glint {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // none when nothing was hit
    Vec2 point;
    Vec2 normal;
    float distance = 0;  // from the origin along the ray
    float fraction = 0;  // distance / the cast's length
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace glint
