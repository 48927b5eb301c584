#pragma once
// Many rays from one origin, answered as Physics2D::Raycast answers them (the same hits, the same
// points, the same collider where two are hit at the same point), but cheaper: what the rays can
// reach is gathered once, so each ray tests a short list instead of walking the whole physics
// world. Lights cast a few hundred rays a frame from their own position through it.
//
// Boxes, convex polygons and circles are tested inline with the part of Box2D's own ray test that
// depends only on the origin worked out once in Begin, operation for operation as Box2D does it,
// so fractions and points are the same to the last bit; other shapes go through Box2D.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/raycast_hit2d.h"
#include "platform/scene/math.h"

class b2Fixture;
class b2PolygonShape;

namespace glint {

class Collider2D;
class Runtime;

class RayFan {
public:
    // Gathers every shape a ray from `origin` of length `distance` can hit on `mask`'s layers.
    // False (and every Cast reads no hit) when the runtime has no physics.
    // `ring`: CastAll is asked about segments no nearer the origin than this (the light's
    // boundary polygon); 0 when it is not used.
    bool Begin(Runtime& rt, Vec2 origin, float distance, LayerMask mask, float ring = 0);
    // The first hit along `direction`, as Physics2D::Raycast(origin, direction, distance, mask).
    RaycastHit2D Cast(Vec2 direction) const;
    // Every collider hit along the segment, as Physics2D::RaycastNonAlloc(from, direction,
    // results, capacity, distance, mask): nearest first, one hit per collider, colliders holding
    // `from` passed through, the tie rule between equal fractions. Answered from the gathered
    // shapes when the segment lies in the ring gathered for it; otherwise by the physics world.
    int CastAll(Vec2 from, Vec2 direction, RaycastHit2D* results, int capacity, float distance);

    // The most sides a Box2D polygon has (b2_maxPolygonVertices; ray_fan.cpp checks the two agree).
    static constexpr int kPolygonSides = 8;

    int candidateCount() const { return static_cast<int>(shapes_.size()); }
    // Room for this many gathered shapes, so that gathering in play does not allocate each time
    // moving bodies push the count past its last high-water mark.
    void Reserve(size_t shapes);

private:
    enum class Kind : uint8_t { Polygon, Circle, Other };
    struct Shape {
        b2Fixture* fixture;
        int child;
        Collider2D* collider;
        Vec2 center;  // a circle around the child's box in world space, grown a little
        float radius;
        float nearest;  // distance from the origin to the circle (negative: it holds the origin)
        int firstSector, sectorCount;  // the directions from the origin that can meet the circle
        Kind kind;
        // Polygon: the body's rotation and position, the origin in the polygon's frame and each
        // side's numerator (its normal dotted with the side's vertex minus that origin).
        // Circle: the origin minus the centre (sx, sy) and its squared length minus r^2 (b).
        const b2PolygonShape* polygon;
        float qc, qs, px, py, ox, oy;
        float b;
        std::array<float, kPolygonSides> numerator;
    };
    // Shapes near the range circle, for CastAll (colliders holding the origin included).
    struct RingShape {
        b2Fixture* fixture;
        int child;
        Collider2D* collider;
        Vec2 center;
        float radius;
    };
    void Prepare(Shape& s) const;
    // Directions from the origin fall into sectors; each sector lists, nearest first, the shapes
    // a ray in it can meet, so a ray looks at a handful of shapes rather than all in reach.
    static constexpr int kSectors = 128;
    bool active_ = false;
    Vec2 origin_;
    float length_ = 0;
    std::vector<Shape> shapes_;
    std::array<int, kSectors + 1> sectorStart_{};  // into sectorShapes_
    std::vector<int> sectorShapes_;
    std::vector<std::pair<float, int>> nearestFirst_;  // scratch: (nearest, shape) sorted
    std::vector<b2Fixture*> fixtures_;  // scratch: each fixture once
    std::vector<Collider2D*> inside_;   // colliders holding the origin: rays pass through them
    Runtime* rt_ = nullptr;
    LayerMask mask_;
    Vec2 boxMin_, boxMax_;  // what was gathered
    float ring_ = 0, ringTo_ = 0;  // CastAll's ring: from ring_ out to ringTo_
    std::vector<RingShape> ringShapes_;
    std::vector<RaycastHit2D> allHits_;  // scratch of CastAll
};

}  // namespace glint
