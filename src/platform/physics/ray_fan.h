#pragma once
// Many rays from one origin, answered as Physics2D::Raycast answers them (the same hits, the same
// points, the same collider where two are hit at the same point), but cheaper: what the rays can
// reach is gathered once, so each ray tests a short list instead of walking the whole physics
// world. Lights cast a few hundred rays a frame from their own position through it.
#include <array>
#include <vector>

#include "platform/physics/raycast_hit2d.h"
#include "platform/scene/math.h"

class b2Fixture;

namespace glint {

class Collider2D;
class Runtime;

class RayFan {
public:
    // Gathers every shape a ray from `origin` of length `distance` can hit on `mask`'s layers.
    // False (and every Cast reads no hit) when the runtime has no physics.
    bool Begin(Runtime& rt, Vec2 origin, float distance, LayerMask mask);
    // The first hit along `direction`, as Physics2D::Raycast(origin, direction, distance, mask).
    RaycastHit2D Cast(Vec2 direction) const;

    int candidateCount() const { return static_cast<int>(shapes_.size()); }
    // Room for this many gathered shapes, so that gathering in play does not allocate each time
    // moving bodies push the count past its last high-water mark.
    void Reserve(size_t shapes);

private:
    struct Shape {
        b2Fixture* fixture;
        int child;
        Collider2D* collider;
        Vec2 center;  // a circle around the child's box in world space, grown a little
        float radius;
        float nearest;  // distance from the origin to the circle (negative: it holds the origin)
        int firstSector, sectorCount;  // the directions from the origin that can meet the circle
    };
    // Directions from the origin fall into sectors; each sector lists, nearest first, the shapes
    // a ray in it can meet, so a ray looks at a handful of shapes rather than all in reach.
    static constexpr int kSectors = 64;
    bool active_ = false;
    Vec2 origin_;
    float length_ = 0;
    std::vector<Shape> shapes_;
    std::array<int, kSectors + 1> sectorStart_{};  // into sectorShapes_
    std::vector<int> sectorShapes_;
    std::vector<b2Fixture*> fixtures_;  // scratch: each fixture once
    std::vector<Collider2D*> inside_;   // colliders holding the origin: rays pass through them
};

}  // namespace glint
