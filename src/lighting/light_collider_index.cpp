/*
 * Keeps colliders with their local points and answers which of them may lie within a light's
 * range. Colliders, point sets and bounds sit in parallel vectors, so one index names the same
 * collider in each of them. Refresh has to run before Near: it re-reads liveness, places the
 * circles whose transforms changed, then picks between a uniform grid and a plain scan. Near gives
 * a generous candidate list, OutOfRange tests a circle more closely, and PlacedPoints works out
 * world points on demand. Placements can be taken from a table shared with other lights, and a
 * sorted list records what the last pass reached.
 */
#include "lighting/light_collider_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace glint {

namespace {
// A collider's circle grown against rounding: with the query's own margin it covers the margin
// OutOfRange allows.
float GridMargin(Vec2 c, float r) { return 1e-3f * (1.0f + r + std::fabs(c.x) + std::fabs(c.y)); }
constexpr int kGridSide = 64;    // cells per side at most
constexpr int kGridSpread = 16;  // a collider over more cells than this is looked at by every pass

// Compares bits rather than values: a NaN matches itself and -0 differs from +0, so a remembered
// result is reused only for exactly the same input.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
bool SameBits(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    // An empty vector may have a null data pointer, which memcmp must not be given even for zero
    // bytes.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec2)) == 0);
}
}  // namespace

// --- the set -------------------------------------------------------------------------------

LightColliderIndex::~LightColliderIndex() { ReleaseShared(); }

// Hands each slot back and marks it -1, which the placement code reads as having no slot. The
// table itself stays attached, so colliders appended after a Reset acquire slots in it again.
void LightColliderIndex::ReleaseShared() {
    if (!shared_) return;
    for (Bounds& b : bounds_) {
        shared_->Release(b.shared);
        b.shared = -1;
    }
}

// Slot numbers mean something only in the table that issued them, so the old ones go back before
// the pointer is switched. Colliders added later get their slot in Append.
void LightColliderIndex::Share(std::shared_ptr<LightPlacements> placements) {
    if (placements == shared_) return;
    ReleaseShared();
    shared_ = std::move(placements);
    if (shared_)
        for (size_t h = 0; h < bounds_.size(); ++h) bounds_[h].shared = shared_->Acquire(colliders_[h].get());
}

// Empties the set and reserves storage up front. The slots must be released while bounds_ still
// holds their numbers, and the new version_ makes the next liveness check run in full.
void LightColliderIndex::Reset(size_t colliders) {
    ++version_;
    ReleaseShared();
    movedList_.clear();
    colliders_.clear();
    pointSets_.clear();
    bounds_.clear();
    colliders_.reserve(colliders);
    pointSets_.reserve(colliders);
    bounds_.reserve(colliders);
    liveValid_ = false;
    gridValid_ = false;
    const size_t room = colliders + 16;
    candidates_.reserve(room);
    mark_.reserve(room);
    reached_.reserve(room);
    reachedFlag_.reserve(room);
    gridWide_.reserve(room);
    movedList_.reserve(room);
    cellItems_.reserve(4 * room);
    // One entry more than there are cells, 64 * 64 + 1 = 4097, because a cell's items end where
    // the next cell's begin.
    cellStart_.reserve(static_cast<size_t>(kGridSide * kGridSide + 1));
    cellFill_.reserve(static_cast<size_t>(kGridSide * kGridSide));
}

// Adds a collider with its bounding circle in local space. The circle is centred on the box of the
// points and reaches the farthest one: (0,0), (4,0), (0,2) give centre (2,1) and radius about
// 2.24.
void LightColliderIndex::Append(Collider2D* collider, std::optional<std::vector<Vec2>> points) {
    ++version_;
    colliders_.emplace_back(collider);
    pointSets_.push_back(std::move(points));
    Bounds b;
    if (const auto& set = pointSets_.back(); set && !set->empty()) {
        Vec2 lo = set->front(), hi = set->front();
        for (Vec2 p : *set) {
            lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y)};
            hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y)};
        }
        b.center = (lo + hi) * 0.5f;
        b.radius = 0;
        for (Vec2 p : *set) b.radius = std::fmax(b.radius, (p - b.center).magnitude());
        // WorldPoints never writes more than pointBuffer_ holds, so this room is enough for any
        // later placement of this collider.
        b.world.reserve(std::min(set->size(), pointBuffer_.size()));
    }
    if (shared_) b.shared = shared_->Acquire(collider);
    bounds_.push_back(std::move(b));  // keeps the reserved world points
}

void LightColliderIndex::RemoveAt(size_t index) {
    ++version_;
    // Indices shift: the grid and the list of moved colliders start again.
    for (int h : movedList_) bounds_[static_cast<size_t>(h)].moved = false;
    movedList_.clear();
    gridValid_ = false;
    // The slot number lives in the bounds entry, so it is given back before that entry is erased.
    if (shared_) shared_->Release(bounds_[index].shared);
    colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(index));
    pointSets_.erase(pointSets_.begin() + static_cast<std::ptrdiff_t>(index));
    bounds_.erase(bounds_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Takes out the first matching entry only; false means the collider was not in the set.
bool LightColliderIndex::Remove(const Collider2D* collider) {
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i].get() == collider) {
            RemoveAt(i);
            return true;
        }
    return false;
}

bool LightColliderIndex::Holds(const Collider2D* collider) const {
    for (const auto& r : colliders_)
        if (r.get() == collider) return true;  // a destroyed entry reads as none
    return false;
}

// Writes the world points into the buffer and returns how many. Points past the buffer's end are
// left out, and a destroyed collider or one without a point set gives 0.
int LightColliderIndex::WorldPoints(size_t index, std::span<Vec2> buffer) const {
    const auto& set = pointSets_[index];
    Collider2D* c = colliders_[index].get();
    if (!set || !c) return 0;
    int n = static_cast<int>(std::min(buffer.size(), set->size()));
    const Transform* t = c->transform();
    if (t->parent()) {
        for (int i = 0; i < n; ++i) {
            Vec2 p = (*set)[static_cast<size_t>(i)];
            buffer[static_cast<size_t>(i)] = t->TransformPoint(Vec3{p.x, p.y, 0}).xy();
        }
        return n;
    }
    // A root transform: TransformPoint written out (position + rotation * scaled point), the
    // same operations in the same order, with the transform read once.
    const Vec3 position = t->localPosition(), scale = t->localScale();
    const Quat q = t->localRotation();
    const Vec3 u{q.x, q.y, q.z};
    for (int i = 0; i < n; ++i) {
        const Vec2 p = (*set)[static_cast<size_t>(i)];
        const Vec3 v = Vec3::Scale(scale, Vec3{p.x, p.y, 0});
        // Rotates by the unit quaternion without building a matrix: w is twice u x v, and the
        // result is v + q.w * w + u x w. For a quarter turn about z and v = (1,0,0), w is
        // (0,1.414,0), and the sum is (1,0,0) + (0,1,0) + (-1,0,0) = (0,1,0).
        const Vec3 w = Vec3::Cross(u, v) * 2.0f;
        const Vec3 r = position + (v + w * q.w + Vec3::Cross(u, w));
        buffer[static_cast<size_t>(i)] = r.xy();
    }
    return n;
}

// --- placement -----------------------------------------------------------------------------

// The world placement of collider `index` (live, with points), recomputed only when its
// transform or an ancestor's has changed since it was last placed: the bounding circle moved to
// world space with its radius grown by the largest scale of each transform on the way up (a bound
// on how far they can stretch it). The points follow only for colliders a pass looks at.
bool LightColliderIndex::Place(size_t index) {
    Bounds& b = bounds_[index];
    const Transform* t = b.transform;
    // The transform pointer is filled in by RefreshLiveness, so that has to run first. A negative
    // radius means there are no points to place.
    if (b.radius < 0 || !t) return false;
    const uint64_t v = t->version();
    if (b.placed && b.version == v) return false;
    // Another light of the runtime may have placed the same circle at this version already.
    LightPlacements::Circle* memo = b.shared >= 0 ? &shared_->circle(b.shared) : nullptr;
    // The local circle is compared too, since the version only vouches for the transform and not
    // for the points the stored circle was made from.
    if (memo && memo->transform == t && memo->version == v && SameBits(memo->center, b.center) &&
        SameBits(memo->radius, b.radius)) {
        b.worldCenter = memo->worldCenter;
        b.worldRadius = memo->worldRadius;
    } else {
        // The largest scales multiply up the chain: a scale of (2,1,1) under a parent of (1,3,1)
        // gives 2 * 3 = 6, so a radius of 0.5 becomes 3. That may be too large but does not cut
        // off a stretched point.
        float stretch = 1;
        for (const Transform* a = t; a; a = a->parent()) {
            Vec3 s = a->localScale();
            stretch *= std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
        }
        b.worldCenter = t->TransformPoint(Vec3{b.center.x, b.center.y, 0}).xy();
        b.worldRadius = b.radius * stretch;
        if (memo) *memo = {t, v, b.center, b.radius, b.worldCenter, b.worldRadius};
    }
    b.version = v;
    b.placed = true;
    // The flag keeps a collider from entering movedList_ twice before the next refresh clears it.
    if (!b.moved) {  // its cells may have changed: the grid takes it in at the next refresh
        b.moved = true;
        movedList_.push_back(static_cast<int>(index));
    }
    return true;
}

const LightColliderIndex::Bounds& LightColliderIndex::Placed(size_t index) {
    Place(index);
    return bounds_[index];
}

// Exactly the points WorldPoints writes, for the transform the circle was placed at.
const std::vector<Vec2>& LightColliderIndex::PlacedPoints(size_t index) {
    // The points are tied to the version the circle was placed at, so the circle should be brought
    // up to date through Placed or Refresh first.
    Bounds& b = bounds_[index];
    if (!b.pointsPlaced || b.pointsVersion != b.version) {
        // Placed by another light of the runtime from the same points at the same version, or here.
        LightPlacements::Points* memo = b.shared >= 0 ? &shared_->points(b.shared) : nullptr;
        const auto& set = pointSets_[index];
        // WorldPoints reads the transform as it is now. If that has moved on since the circle was
        // placed, the result does not belong to b.version and must neither come from the shared
        // table nor go into it.
        const bool current = memo && set && b.transform && b.transform->version() == b.version;
        if (current && memo->transform == b.transform && memo->version == b.version && SameBits(memo->local, *set)) {
            b.world.assign(memo->world.begin(), memo->world.end());  // as many as WorldPoints writes
        } else {
            const int m = WorldPoints(index, pointBuffer_);
            b.world.assign(pointBuffer_.begin(), pointBuffer_.begin() + m);  // within the capacity set at Append
            if (current) {
                memo->transform = b.transform;
                memo->version = b.version;
                memo->local.assign(set->begin(), set->end());
                memo->world.assign(b.world.begin(), b.world.end());
            }
        }
        b.pointsVersion = b.version;
        b.pointsPlaced = true;
    }
    return b.world;
}

bool LightColliderIndex::OutOfRange(const Bounds& b, Vec2 p0, float range) {
    if (b.radius < 0) return true;  // no points at all
    const Vec2 c = b.worldCenter;
    const float r = b.worldRadius;
    float d = (c - p0).magnitude();
    float margin = 1e-3f * (1.0f + r + range + std::fabs(c.x) + std::fabs(c.y) + std::fabs(p0.x) + std::fabs(p0.y));
    return d > range + r + margin;
}

// Looks at the colliders again only when the set or one of the two global counters has changed. It
// rebinds transforms, notes a collider to drop and tells whether one sits on the light's own
// transform.
void LightColliderIndex::RefreshLiveness(const Transform* light) {
    const uint64_t state = GameObject::stateEpoch(), freed = Object::freedEpoch();
    if (liveValid_ && liveSet_ == version_ && liveState_ == state && liveFreed_ == freed) return;
    if (!liveValid_ || liveSet_ != version_) placeAll_ = true;
    stale_ = -1;
    selfCollider_ = false;
    for (size_t h = 0; h < colliders_.size(); ++h) {
        Collider2D* c = colliders_[h].get();
        Bounds& b = bounds_[h];
        const Transform* t = c ? c->transform() : nullptr;
        // Version numbers of the former transform say nothing about the new one, so the circle,
        // the points and the grid are all done again.
        if (t != b.transform) {
            b.transform = t;
            b.placed = false;
            b.pointsPlaced = false;
            placeAll_ = true;
            gridValid_ = false;
        }
        // Holds only the highest such index. DropStale removes that one and changes version_, so
        // the next check finds the next.
        if (!c || !c->gameObject()->activeInHierarchy()) stale_ = static_cast<int>(h);
        if (t == light) selfCollider_ = true;
    }
    liveValid_ = true;
    liveSet_ = version_;
    liveState_ = state;
    liveFreed_ = freed;
}

void LightColliderIndex::Refresh(const Transform* light, float range) {
    RefreshLiveness(light);
    const uint64_t epoch = Transform::changeEpoch();
    if (placeAll_ || epoch != placedEpoch_) {
        // One change since the last look, and it was the light's own (a root without children,
        // no collider on it): no collider moved.
        const bool onlyLight = !placeAll_ && !selfCollider_ && epoch == placedEpoch_ + 1 && !light->parent() &&
                               light->childCount() == 0 && light->version() == epoch;
        if (!onlyLight)
            for (size_t h = 0; h < colliders_.size(); ++h) Place(h);
        placeAll_ = false;
        // Moves on even when placing was skipped, so the light's next single move is again exactly
        // one step ahead.
        placedEpoch_ = epoch;
    }
    // A few moved colliders join the list every pass looks at; many moving make the pass look
    // at all of them (cheaper than indexing them again every frame); once they rest, the grid
    // is built again.
    linear_ = false;
    // The limit is 16 up to 256 colliders and a sixteenth of the set beyond that, for example 50
    // of 800. Colliders already on the wide list count towards it.
    const size_t few = std::max<size_t>(16, colliders_.size() / 16);
    if (!movedList_.empty()) {
        if (gridValid_ && gridWide_.size() + movedList_.size() <= few) {
            for (int h : movedList_) {
                Bounds& b = bounds_[static_cast<size_t>(h)];
                // The old cells still list this collider; that is harmless because Near takes each
                // index once.
                if (!b.wide) gridWide_.push_back(h), b.wide = true;
            }
        } else {
            // A newly filled set also comes through here, since its first placement counts as
            // movement. The grid is then built at the first refresh in which nothing moved.
            gridValid_ = false;
            linear_ = true;
        }
        for (int h : movedList_) bounds_[static_cast<size_t>(h)].moved = false;
        movedList_.clear();
    }
    if (!gridValid_ && !linear_) BuildGrid(range);
}

// --- the grid ------------------------------------------------------------------------------

void LightColliderIndex::BuildGrid(float range) {
    gridValid_ = true;
    gridWide_.clear();
    for (Bounds& b : bounds_) b.wide = false;
    gridW_ = gridH_ = 0;
    // Starts inside out, so with no finite circle lo stays above hi, the grid is unusable and the
    // placed circles go to the wide list.
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    auto bucketed = [](const Bounds& b) { return b.transform && b.radius >= 0 && b.placed; };
    auto finite = [](const Bounds& b) {
        return std::isfinite(b.worldCenter.x) && std::isfinite(b.worldCenter.y) && std::isfinite(b.worldRadius);
    };
    for (const Bounds& b : bounds_) {
        if (!bucketed(b) || !finite(b)) continue;
        const float e = b.worldRadius + GridMargin(b.worldCenter, b.worldRadius);
        lo = {std::fmin(lo.x, b.worldCenter.x - e), std::fmin(lo.y, b.worldCenter.y - e)};
        hi = {std::fmax(hi.x, b.worldCenter.x + e), std::fmax(hi.y, b.worldCenter.y + e)};
    }
    float cell = std::isfinite(range) && range > 0 ? range * 0.5f : 1.0f;
    // Half the range, or larger if 64 cells would not span the colliders: range 10 gives cells of
    // 5, but an extent of 640 raises them to 10.
    cell = std::fmax(cell, std::fmax(hi.x - lo.x, hi.y - lo.y) / kGridSide);
    const bool usable = lo.x <= hi.x && std::isfinite(cell) && cell > 0;
    if (usable) {
        gridCell_ = cell;
        gridMin_ = lo;
        gridW_ = std::min(kGridSide, static_cast<int>((hi.x - lo.x) / cell) + 1);
        gridH_ = std::min(kGridSide, static_cast<int>((hi.y - lo.y) / cell) + 1);
    }
    // The cells a circle covers; false when it goes to the list every pass looks at.
    auto span = [&](const Bounds& b, int& x0, int& x1, int& y0, int& y1) {
        if (!usable || !finite(b)) return false;
        const float e = b.worldRadius + GridMargin(b.worldCenter, b.worldRadius);
        // Clamping puts a circle that touches the far edge into the last cell, as the division
        // there can give an index one past it.
        x0 = std::clamp(static_cast<int>((b.worldCenter.x - e - lo.x) / cell), 0, gridW_ - 1);
        x1 = std::clamp(static_cast<int>((b.worldCenter.x + e - lo.x) / cell), 0, gridW_ - 1);
        y0 = std::clamp(static_cast<int>((b.worldCenter.y - e - lo.y) / cell), 0, gridH_ - 1);
        y1 = std::clamp(static_cast<int>((b.worldCenter.y + e - lo.y) / cell), 0, gridH_ - 1);
        return (x1 - x0 + 1) * (y1 - y0 + 1) <= kGridSpread;
    };
    const size_t cells = static_cast<size_t>(gridW_) * static_cast<size_t>(gridH_);
    cellStart_.assign(cells + 1, 0);
    int x0, x1, y0, y1;
    for (size_t h = 0; h < bounds_.size(); ++h) {
        const Bounds& b = bounds_[h];
        if (!bucketed(b)) continue;
        if (!span(b, x0, x1, y0, y1)) {
            gridWide_.push_back(static_cast<int>(h));
            bounds_[h].wide = true;
            continue;
        }
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<size_t>(y * gridW_ + x) + 1];
    }
    // Counts of 2, 0 and 3 turn cellStart_ from 0,2,0,3 into 0,2,2,5: cell 0 owns items 0 to 1,
    // cell 1 none and cell 2 items 2 to 4.
    for (size_t k = 0; k < cells; ++k) cellStart_[k + 1] += cellStart_[k];
    cellItems_.resize(static_cast<size_t>(cellStart_[cells]));
    // A separate write position per cell, so that cellStart_ is still intact for Near.
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t h = 0; h < bounds_.size(); ++h) {
        const Bounds& b = bounds_[h];
        if (!bucketed(b) || !span(b, x0, x1, y0, y1)) continue;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                cellItems_[static_cast<size_t>(cellFill_[static_cast<size_t>(y * gridW_ + x)]++)] = static_cast<int>(h);
    }
}

// Includes destroyed colliders and those without points, so the caller has to test them. The list
// is the one Near fills, and the next call to either overwrites it.
const std::vector<int>& LightColliderIndex::All() {
    candidates_.clear();
    for (size_t h = 0; h < colliders_.size(); ++h) candidates_.push_back(static_cast<int>(h));
    return candidates_;
}

// Returns indices in ascending order without repeats, possibly more than are really in range. A
// scan in progress or a query that is not finite falls back to All.
const std::vector<int>& LightColliderIndex::Near(Vec2 p0, float range) {
    const size_t n = colliders_.size();
    const float q = range + 1e-3f * (1.0f + range + std::fabs(p0.x) + std::fabs(p0.y));
    if (linear_ || !std::isfinite(q) || !std::isfinite(p0.x) || !std::isfinite(p0.y)) return All();
    candidates_.clear();
    if (mark_.size() < n) mark_.resize(n, 0);
    // Raising the stamp unmarks everything without clearing the array. Zero is the value of fresh
    // entries, so when the counter wraps the marks are wiped and it restarts at 1.
    if (++markStamp_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0u);
        markStamp_ = 1;
    }
    auto take = [&](int h) {
        if (mark_[static_cast<size_t>(h)] == markStamp_) return;
        mark_[static_cast<size_t>(h)] = markStamp_;
        candidates_.push_back(h);
    };
    for (int h : gridWide_) take(h);
    if (gridW_ > 0 && q >= 0) {
        const float fx0 = (p0.x - q - gridMin_.x) / gridCell_, fx1 = (p0.x + q - gridMin_.x) / gridCell_;
        const float fy0 = (p0.y - q - gridMin_.y) / gridCell_, fy1 = (p0.y + q - gridMin_.y) / gridCell_;
        // Rejects a query box that misses the grid, and the limits below are applied while still
        // in float, because converting an oversized float to int is undefined. With cells of 5
        // from 0 and a grid 3 wide, x = 12 and q = 10 give 0.4 to 4.4, so columns 0 to 2.
        if (fx1 >= 0 && fy1 >= 0 && fx0 < static_cast<float>(gridW_) && fy0 < static_cast<float>(gridH_)) {
            const int x0 = static_cast<int>(std::fmax(fx0, 0.0f)), x1 = static_cast<int>(std::fmin(fx1, gridW_ - 1.0f));
            const int y0 = static_cast<int>(std::fmax(fy0, 0.0f)), y1 = static_cast<int>(std::fmin(fy1, gridH_ - 1.0f));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const size_t cell = static_cast<size_t>(y * gridW_ + x);
                    for (int i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) take(cellItems_[static_cast<size_t>(i)]);
                }
        }
    }
    // Cells yield indices in grid order; sorting gives the same order as All, so the result does
    // not depend on which way was taken.
    std::sort(candidates_.begin(), candidates_.end());
    return candidates_;
}

// --- what the last pass reached ------------------------------------------------------------

namespace {
// Binary search for the first entry not below index. It relies on the list being sorted by index,
// which Reach keeps by inserting at this position.
auto ReachedAt(std::vector<LightColliderIndex::Reached>& list, int index) {
    return std::lower_bound(list.begin(), list.end(), index,
                            [](const LightColliderIndex::Reached& r, int i) { return r.index < i; });
}
}  // namespace

// Overwrites the entry if the index is already listed, so there is at most one per collider.
void LightColliderIndex::Reach(int index, int layer, bool active) {
    auto at = ReachedAt(reached_, index);
    if (at != reached_.end() && at->index == index) *at = {index, layer, active};
    else reached_.insert(at, {index, layer, active});
}

void LightColliderIndex::Unreach(int index) {
    auto at = ReachedAt(reached_, index);
    if (at != reached_.end() && at->index == index) reached_.erase(at);
}

// Spreads the list into one flag per collider for direct lookup. Each listed index must be below
// the collider count.
void LightColliderIndex::MarkReached() {
    reachedFlag_.assign(colliders_.size(), 0);
    for (const Reached& r : reached_) reachedFlag_[static_cast<size_t>(r.index)] = 1;
}

// Call only when stale_ is not negative. The dropped entry leaves the list before the later ones
// move down by one, so no two share an index: dropping 3 from 1, 3, 5 leaves 1, 4. The returned
// index lets the caller shift its own.
int LightColliderIndex::DropStale() {
    const int gone = stale_;
    RemoveAt(static_cast<size_t>(gone));
    Unreach(gone);
    for (Reached& r : reached_) r.index -= r.index > gone;
    return gone;
}

}  // namespace glint
