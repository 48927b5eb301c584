#pragma once
// The colliders one light casts shadows from, and an index over where they are. Each collider
// keeps its outline points in its object's frame and a bounding circle placed in world space
// again only when its transform changed (most colliders never move, so most frames place
// nothing); a grid over the circles lets a ray pass look only at the colliders near the light.
// It also remembers which colliders the last pass reached, so a frame can tell whether a
// collider that changed matters to the light.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "lighting/light_placements.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"

namespace glint {

class Transform;

class LightColliderIndex {
public:
    // A circle around a point set in its local frame, with the collider's world placement
    // cached while its transform stays unchanged.
    struct Bounds {
        Vec2 center;
        float radius = -1;  // negative: no points
        bool placed = false;
        uint64_t version = 0;       // of the collider's transform when placed
        Vec2 worldCenter;           // the circle in world space, grown by the transforms' scale
        float worldRadius = 0;
        const Transform* transform = nullptr;  // the live collider's, or none
        bool pointsPlaced = false;  // the points are placed only for colliders near a light
        bool moved = false;         // placed anew since the grid last took it in
        bool wide = false;          // in the grid's list every pass looks at
        uint64_t pointsVersion = 0;
        std::vector<Vec2> world;    // the collider's world points, as placed
        int shared = -1;            // its entry in the runtime's placements, or none
    };
    // A collider whose circle was within range at the last pass (whatever its layer or
    // activity), with what it was then.
    struct Reached {
        int index;
        int layer;
        bool active;
    };

    LightColliderIndex() = default;
    LightColliderIndex(const LightColliderIndex&) = delete;  // entries of the shared placements are counted
    LightColliderIndex& operator=(const LightColliderIndex&) = delete;
    ~LightColliderIndex();

    // --- the set, in registration order ---
    // Places colliders through `placements` (the runtime's, shared by its lights) from now on.
    void Share(std::shared_ptr<LightPlacements> placements);
    // Empties the set and makes room for `colliders` and the grid, so play does not allocate.
    void Reset(size_t colliders);
    // `points`: the collider's outline in its object's frame (none for kinds without one).
    void Append(Collider2D* collider, std::optional<std::vector<Vec2>> points);
    void RemoveAt(size_t index);
    bool Remove(const Collider2D* collider);  // its first entry; false when it holds none
    bool Holds(const Collider2D* collider) const;  // a destroyed entry holds none
    size_t size() const { return colliders_.size(); }
    Collider2D* collider(size_t index) const { return colliders_[index].get(); }
    const std::vector<Ref<Collider2D>>& colliders() const { return colliders_; }
    const std::vector<std::optional<std::vector<Vec2>>>& pointSets() const { return pointSets_; }
    const Bounds& bounds(size_t index) const { return bounds_[index]; }
    uint64_t version() const { return version_; }  // bumped by every change to the set
    // Collider `index`'s outline points through its transform now, at most buffer.size();
    // `index` must lie in the set.
    int WorldPoints(size_t index, std::span<Vec2> buffer) const;

    // --- where the colliders are ---
    // Which colliders are alive: `stale()` is the last one destroyed or inactive (the next full
    // pass drops it), -1 when none; `selfCollider()`: a collider shares the light's transform.
    void RefreshLiveness(const Transform* light);
    int stale() const { return stale_; }
    bool selfCollider() const { return selfCollider_; }
    // Liveness, every circle where its collider is now, and the grid (for a light of `range`).
    void Refresh(const Transform* light, float range);
    const Bounds& Placed(size_t index);                   // the circle, where the transform is now
    const std::vector<Vec2>& PlacedPoints(size_t index);  // after Placed: its world points
    // Whether every point of the circle lies beyond `range` from p0, with a margin far above
    // the rounding of the points' own transforms.
    static bool OutOfRange(const Bounds& b, Vec2 p0, float range);
    bool InReach(size_t index, Vec2 p0, float range) { return !OutOfRange(Placed(index), p0, range); }
    // The colliders whose circles may lie within `range` of p0 (all of them while many move),
    // in set order, after Refresh.
    const std::vector<int>& Near(Vec2 p0, float range);
    const std::vector<int>& All();  // every index, in set order

    // --- what the last pass reached ---
    void ForgetReached() { reached_.clear(); }
    void Reach(int index, int layer, bool active);  // kept in index order
    void Unreach(int index);
    const std::vector<Reached>& reached() const { return reached_; }
    void MarkReached();  // after a pass: wasReached answers for it
    bool wasReached(size_t index) const { return reachedFlag_[index] != 0; }
    // Drops the stale collider (reached entries follow the shifted indices); its index.
    int DropStale();

private:
    bool Place(size_t index);  // true when it moved
    void ReleaseShared();      // every entry in the shared placements
    void BuildGrid(float range);

    std::vector<Ref<Collider2D>> colliders_;
    std::vector<std::optional<std::vector<Vec2>>> pointSets_;
    std::vector<Bounds> bounds_;
    std::shared_ptr<LightPlacements> shared_;
    std::array<Vec2, 64> pointBuffer_{};
    uint64_t version_ = 0;

    bool liveValid_ = false;
    uint64_t liveSet_ = 0, liveState_ = 0, liveFreed_ = 0;
    int stale_ = -1;
    bool selfCollider_ = false;
    bool placeAll_ = true;
    uint64_t placedEpoch_ = 0;

    bool gridValid_ = false;
    float gridCell_ = 1;
    Vec2 gridMin_;
    int gridW_ = 0, gridH_ = 0;
    bool linear_ = false;  // this pass looks at every collider: too many moved to index them
    std::vector<int> cellStart_, cellItems_, gridWide_, cellFill_, movedList_;
    std::vector<uint32_t> mark_;
    uint32_t markStamp_ = 0;
    std::vector<int> candidates_;

    std::vector<Reached> reached_;
    std::vector<uint8_t> reachedFlag_;
};

}  // namespace glint
