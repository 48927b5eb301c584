#pragma once
// A light's ray pass: the outline of its lit area, cast as rays from its position. A full pass
// casts the cone rays, the boundary chords and the collider corners with their side rays; a
// partial pass makes the very same outline when only a few shapes moved, by keeping every ray
// that meets none of the boxes they moved through and recasting the rest. Both walk the same
// steps (cone, chord, corner, finish), the partial one with the record of the last pass in hand.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "lighting/light_point_angle.h"
#include "lighting/outline_sort.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/ray_fan.h"
#include "platform/physics/raycast_hit2d.h"
#include "platform/scene/math.h"

namespace glint {

class Collider2D;
class Light2D;
class LightColliderIndex;

class LightRayPass {
public:
    // The outline of `light` against the colliders of `index`, sorted by key with the first
    // entry repeated at the end. `plain`: the reference of the verify mode, looking at every
    // collider of the set, keeping no record and leaving the set as it is (a recorded pass
    // drops the stale collider).
    void Full(Light2D& light, LightColliderIndex& index, bool plain);
    // The outline a full pass would make when only the colliders `moved` (indices, ascending)
    // moved and every shape that moved lies in `boxes` (before and after; grown here against
    // rounding). Needs the record of the last pass: recorded() and the light where it was.
    void Part(Light2D& light, LightColliderIndex& index, std::span<const int> moved, std::vector<Aabb2D>& boxes);
    bool recorded() const { return recorded_; }
    void Forget() { recorded_ = false; }  // the next pass is a full one

    std::vector<LightPointAngle>& hits() { return hits_; }
    const std::vector<LightPointAngle>& hits() const { return hits_; }
    float maxAngle() const { return maxAngle_; }  // the key of the last cone ray
    // Room for a pass among `colliders` colliders, so play does not allocate.
    void Reserve(size_t colliders);
    // fmod(fmod(n, 360) + 360, 360) to the last bit, as Light2D::IsBetween reduces an angle.
    static float ReduceDegrees(float n);

private:
    // What a pass cast, in the order it added outline entries (before sorting).
    struct Step {
        enum class Kind : uint8_t { Cone, Edge, Corner };
        Kind kind = Kind::Cone;
        uint8_t count = 0;  // entries it added
        bool lit = false;   // Corner: the corner's own entry came first
        int index = 0;      // Cone: ray; Edge: chord; Corner: collider
        int first = 0;      // its first entry in unsorted_
        Vec2 dir;           // the ray that decided it
        Vec2 at;            // Edge: the crossing; Corner: the corner
    };
    // The inverse of the light's own transform, taken once per pass.
    struct LocalFrame {
        bool root = false;  // no parent: the inverse is one rotation and one scale
        Quat inverse;
        Vec3 position;
        Vec3 invScale;
    };

    bool Start(Light2D& light, LightColliderIndex& index, bool record);  // false: the light is off
    void Finish();
    // Each step takes `before`, the same step of the last pass, or none: with one, every ray
    // that meets no moved box keeps its entry.
    bool Keeps(const Step* before) const;
    void Keep(const Step& before);
    void ConeStep(int i, const Step* before);
    void Chords(bool keep);
    void EdgeSteps(bool keep);
    void EdgeStep(Vec2 q, int chord, const Step* before);
    bool Reach(size_t index);  // within range by its circle; records it; whether it casts
    void CornerSteps(size_t index);
    void CornerStep(Collider2D* col, int index, Vec2 c, const Step* before);
    void SideRays(Vec2 n, const LightPointAngle* kept);
    void DropStale();
    void ChordRays(int e, Vec2& v0, Vec2& u0, Vec2& v1, Vec2& u1) const;
    bool InCone(float key) const;
    bool Dirty(Vec2 from, Vec2 direction, float length) const;
    Vec2 ToLocal(Vec2 world) const;
    RaycastHit2D Cast(Vec2 direction) const { return rays_.Cast(direction); }

    // The pass under way.
    Light2D* light_ = nullptr;
    LightColliderIndex* index_ = nullptr;
    bool record_ = false;
    const std::vector<Aabb2D>* boxes_ = nullptr;  // a partial pass's moved boxes
    Vec2 p0_;
    float psi_ = 0, range_ = 0, angle_ = 0;
    float coneFrom_ = 0, coneTo_ = 0;  // the cone's ends in degrees, reduced to [0, 360)
    int segments_ = 0;
    LocalFrame frame_;
    RayFan rays_;  // rays from the light's position, gathered once per pass

    std::vector<LightPointAngle> hits_;
    OutlineSort sort_;
    float maxAngle_ = 0;
    std::array<RaycastHit2D, 16> edgeHits_{};

    // The record of the last pass: its steps, its entries before sorting, each chord's crossings.
    bool recorded_ = false;
    std::vector<Step> steps_, nextSteps_;
    std::vector<LightPointAngle> unsorted_;
    std::vector<Vec2> edgePoints_, nextEdgePoints_;
    std::vector<int> chordStart_, nextChordStart_;  // into the edge points, per chord cast
};

}  // namespace glint
