#pragma once
// What a contact hook receives, seen from the receiving side.
#include "platform/scene/math.h"

namespace glint {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    Vec2 point;  // world units
    Vec2 normal;  // points from the other collider toward the receiver's
};

struct Collision2D {
    // The other party. An end reported after the other collider was destroyed carries none.
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;  // the receiver's own collider
    GameObject* gameObject = nullptr;     // the other collider's object
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body, none for a static collider
    Rigidbody2D* otherRigidbody = nullptr;
    // The other's velocity minus the receiver's, taken as the contact began (before it bounced).
    Vec2 relativeVelocity;
    int contactCount = 0;  // 0 for an end and for a touch without points
    ContactPoint2D contacts[2];  // the first contactCount are set

    Vec2 point() const { return contacts[0].point; }  // the first contact's; (0, 0) when there is none
    Vec2 normal() const { return contacts[0].normal; }  // the first contact's; a contact sets it even with no points
};

}  // namespace glint
