#pragma once
// Queries against the physics of the current runtime.
//
// Rules of the ray casts: trigger colliders and disabled colliders are never hit; only colliders
// whose object's layer is in the mask are; a ray that starts inside a collider does not hit that
// collider (it goes on to what lies beyond); each collider is hit at most once (its nearest point).
// Point tests include triggers.
#include <string>

#include "platform/physics/raycast_hit2d.h"
#include "platform/scene/math.h"

namespace glint {

class Collider2D;

// Every query asks the current runtime's physics world; with none, it logs once and answers
// no hit (0 written, null). A zero direction or a distance that is not above 0 hits nothing.
class Physics2D {
public:
    static constexpr float kInfinity = 1e6f;  // casts longer than this are cut here

    // The nearest hit along `direction` (any length; normalised here) within `distance` metres.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                LayerMask mask = LayerMask());
    // Every hit, nearest first, at most `capacity`; returns how many were written.
    static int RaycastNonAlloc(Vec2 origin, Vec2 direction, RaycastHit2D* results, int capacity,
                               float distance = kInfinity, LayerMask mask = LayerMask());
    // Sweeps a circle of `radius` from `origin`; the hit is the first collider it would touch, with
    // `distance` the travel of the centre up to the touch. Colliders the circle already overlaps at
    // the origin are passed through, as the ray casts pass the one they start in. Triggers count
    // only with `hitTriggers`.
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = kInfinity,
                                   LayerMask mask = LayerMask(), bool hitTriggers = false);
    // The same sweep as a body moving `stepLength` per physics step, its steps ending `phase`
    // short of whole steps from `origin`: besides the solver's time of impact inside a step, a
    // step that ends within the contact's slop of a collider touches it there, with the normal
    // the contact takes at that place (a grazed end or corner turns the shot as the solver does).
    static RaycastHit2D CircleCastStepped(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask,
                                          bool hitTriggers, float stepLength, float phase);
    static Collider2D* OverlapPoint(Vec2 point, LayerMask mask = LayerMask());  // a collider holding the point, or null
    static int OverlapPointAll(Vec2 point, Collider2D** results, int capacity, LayerMask mask = LayerMask());  // at most `capacity` written; returns how many

    static int NameToLayer(const std::string& name);  // -1 for an unknown name
    static const std::string& LayerToName(int layer);        // "" for an unnamed or out-of-range layer
    static Vec2 gravity();  // the project's, m/s^2
};

}  // namespace glint
