#pragma once
// The exact lit region of a light, as a yardstick for the light's ray fan: the visibility
// region of the light's disc (or cone) against the same physics shapes its rays hit, found by an
// angular sweep in double precision. Straight sides are exact, circles are true circles and the
// range boundary is a true arc, so the area it reports is the lit area itself.
//
// Same rules as the light's rays: shapes on layers outside the mask and triggers cast no
// shadow, and a collider holding the light (its boundary included) lets the light through.
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/scene/math.h"

namespace glint {
class Runtime;
}

namespace glint::bench {

class ExactVisibility {
public:
    struct Result {
        double area = 0;   // lit area, world units squared
        int pieces = 0;    // outline pieces: straight sides, circle arcs, range arcs
        int primitives = 0;
    };
    // coneStart / coneSpan in radians, counter-clockwise from +x; a span of 2 pi or more is the whole disc.
    Result Compute(Runtime& rt, Vec2 origin, float range, LayerMask mask, double coneStart, double coneSpan);

private:
    struct DVec {
        double x, y;
    };
    struct Prim {
        int kind;  // 0 segment, 1 circle
        DVec a, b;  // segment ends; a = centre for a circle
        double r;
        int fixture;
    };
    struct Event {
        double u;
        int prim;  // -1: only splits the sweep
        bool start;
    };
    void AddPrim(const Prim& p);
    void AddAngle(DVec p);
    double Distance(const Prim& p, DVec dir) const;

    std::vector<PhysicsWorld::WorldShape> shapes_;
    std::vector<void*> inside_;
    std::vector<Prim> prims_;
    std::vector<std::pair<int, int>> fixturePrims_;  // first, count per fixture
    std::vector<Event> events_;
    std::vector<int> active_;
    std::vector<int> slot_;
    std::vector<std::pair<float, int>> order_;  // fixtures by the left side of their box
    double start_ = 0, span_ = 0, range_ = 0;
    bool full_ = true;
};

}  // namespace glint::bench
