#pragma once
// A 2D light: a point light (Angle 360) or a spot light (a cone of Angle degrees). Every frame it
// casts rays against the outlines of its shadow colliders and rebuilds a triangle fan of the lit
// area, drawn additively by the sibling MeshRenderer. Runs in edit mode too.
//
// The collider and mesh halves live in separate sources (light2d.cpp, light2d_mesh.cpp) so each
// reads as one concern; nothing stops them sharing one.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "lighting/sorting_layer_attribute.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/ray_fan.h"
#include "platform/physics/raycast_hit2d.h"
#include "platform/scene/component.h"
#include "platform/scene/describe.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"

namespace glint {

class Collider2D;
class GameObject;
class MeshFilter;
class MeshRenderer;
class Transform;

class Light2D : public Component {
public:
    GLINT_COMPONENT(Light2D);
    GLINT_SETTINGS(Range, LightColor, Intensity, Angle, ShadowMask, SortingLayer, OrderInLayer, MaxVertCount)
    GLINT_OPERATIONS(Refresh)
    static constexpr bool kRunsInEditMode = true;

    // One outline entry: a point in the light's local frame and the sort key of its ray.
    struct PointAngle {
        Vec2 point;
        float angle = 0;
    };

    // The process-wide list of lights, in registration order; duplicates are not checked.
    class Manager {
    public:
        void RegisterLight(Light2D* light);
        void DeregisterLight(Light2D* light);  // first occurrence
        void RegisterCollider(Collider2D* collider);
        void DeregisterCollider(Collider2D* collider);
        const std::vector<Light2D*>& lights() const { return _lights; }

    private:
        friend class Light2D;
        std::vector<Light2D*> _lights;
    };

    // --- settings ---
    float Range = 5;
    Color LightColor = Color::White();
    float Intensity = 1;   // the editor limits it to 0..10
    float Angle = 360;     // 0..360; 360 is a point light, 0 switches the light off
    LayerMask ShadowMask;  // all layers
    int SortingLayer = 0;  // a sorting-layer id (see kSortingLayerMarker)
    int OrderInLayer = 0;
    int MaxVertCount = 1000;  // mesh capacity; takes effect at the next Refresh
    static constexpr SortingLayerAttribute kSortingLayerMarker{};

    ~Light2D() override;

    // --- the interface other components call ---
    static void RegisterCollider(Collider2D* collider);
    static void RegisterCollider(GameObject* go);  // its first collider
    static void DeregisterCollider(Collider2D* collider);
    static Manager& _manager();  // made at first use, never replaced

    void Init();
    void Refresh();  // rebuilds the collider set and the mesh buffers
    void RegisterColliderInternal(Collider2D* collider);
    void DeregisterColliderInternal(Collider2D* collider);
    // The outline points of a collider in its object's local frame; none for kinds without one.
    static std::optional<std::vector<Vec2>> GetPoints(const Collider2D* collider);
    int GetWorldPointsNonAlloc(int index, std::span<Vec2> buffer) const;

    void CastRays();
    static bool IsBetween(float n, float a, float b);  // n on the arc from a to b, degrees
    static bool CloseEnough(float f, float t, float p = 0.001f);
    // -1, 0 or +1 by angle; NaN equals NaN and is less than every number.
    static int ComparePointAngles(const PointAngle& a, const PointAngle& b);

    void DrawMesh();
    void ZeroOutArrays();

    // Reuse: OnUpdate keeps last frame's outline and mesh when nothing they depend on changed
    // (the light's settings and transform, its collider set, every collider's transform, layer
    // and activity, the physics shapes). CastRays and DrawMesh always do the full work.
    struct ReuseStats {
        uint64_t reused = 0, computed = 0, mismatches = 0;
        uint64_t partial = 0;  // frames that recast only the rays a few moved colliders could meet
    };
    static void SetReuse(bool on);
    // Partial passes (on by default, only with reuse): a frame where only a few colliders
    // moved recasts the rays their old and new places could meet and keeps the others.
    static void SetPartial(bool on);
    // Verify: every frame (reused, partial or full) also runs a plain full pass (no collider
    // index, nothing kept) and compares, logging an error on any difference.
    static void SetVerifyReuse(bool on);
    static ReuseStats reuseStats();
    static void ResetReuseStats();
    void UpdateSorting();
    void LockRotation();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;
    void OnSettingsEdited() override { Refresh(); }
    void OnSceneLoaded() override { Refresh(); }

    // Read access for tools and tests.
    const std::vector<Ref<Collider2D>>& colliders() const { return _colliders; }
    const std::vector<std::optional<std::vector<Vec2>>>& pointSets() const { return _pointSets; }
    const std::vector<PointAngle>& raycastHits() const { return _raycastHits; }
    std::vector<PointAngle>& raycastHitsForTests() { return _raycastHits; }
    float maxAngle() const { return _maxAngle; }
    int segments() const { return _segments; }
    std::span<const Vec3> vertBuffer() const { return _vertBuffer; }
    std::span<const Vec2> uvBuffer() const { return _uvBuffer; }
    std::span<const Color> colorBuffer() const { return _colorBuffer; }
    std::span<const int> triBuffer() const { return _triBuffer; }
    MeshFilter* meshFilter() const;
    MeshRenderer* meshRenderer() const;

private:
    struct Less {
        bool operator()(const PointAngle& a, const PointAngle& b) const { return ComparePointAngles(a, b) < 0; }
    };
    // A circle around a point set in its local frame: lets the ray pass skip colliders that lie
    // wholly out of range before transforming their points. Kept parallel to _pointSets, with
    // the collider's world placement cached while its transform stays unchanged: most colliders
    // never move, so most frames transform nothing.
    struct LocalBounds {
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
        std::vector<Vec2> world;    // GetWorldPointsNonAlloc of the collider, as placed
    };
    // The inverse of the light's own transform, taken once per ray pass.
    struct LocalFrame {
        bool root = false;  // no parent: the inverse is one rotation and one scale
        Quat inverse;
        Vec3 position;
        Vec3 invScale;
    };

    // What a full pass read, to tell whether the next frame can reuse it.
    struct ReuseKey {
        bool valid = false;
        const void* world = nullptr;
        uint64_t shapes = 0, transforms = 0, objects = 0, freed = 0, set = 0, light = 0;
        Vec2 reachMin, reachMax;  // the box around the light's range
        float range = 0, angle = 0, intensity = 0;
        Color color;
        uint32_t mask = 0;
        int segments = 0;
        const void* mesh = nullptr;
    };
    enum class Plan { Reuse, Part, Full };
    Plan PlanPass();  // what this frame needs; Part leaves the moved colliders and bounds below
    void RememberPass();
    void Verify();

    // The ray pass. `plain`: the reference of the verify mode, looking at every collider of the
    // set and leaving the kept state (stale colliders, what was cast) as it is.
    void Pass(bool plain);
    void RecastPart();  // the same outline, recasting only rays that meet _dirtyBoxes
    void StartPass();   // the light's place, frame and gathered shapes
    void ChordRays(int e, Vec2& v0, Vec2& u0, Vec2& v1, Vec2& u1) const;
    void ConeStep(int i, bool record);
    void EdgeStep(Vec2 q, int chord, bool record);
    void CornerStep(Collider2D* col, int index, Vec2 c, bool record);
    void CornerSteps(size_t index, Collider2D* col, bool record);
    bool Dirty(Vec2 from, Vec2 direction, float length) const;
    const void* DrawnMesh() const;  // the sibling filter's mesh (light2d_mesh.cpp)

    void AppendPointSet(Collider2D* collider);
    void RemoveAt(size_t index);
    const LocalBounds& Placed(size_t index);  // the bounding circle, where the transform is now
    bool Place(size_t index);                  // the same; true when it moved
    const std::vector<Vec2>& PlacedPoints(size_t index);  // after Placed
    // The collider set's index, brought up to date before a pass: which colliders are alive,
    // the stale one (the last that is destroyed or inactive: the pass drops it), every circle
    // where its collider is, and a grid over the circles, so that a pass looks only at the
    // colliders near the light.
    void RefreshLiveness();
    void RefreshColliders();
    void BuildGrid();
    void CollectCandidates(Vec2 p0);
    bool OutOfRange(const LocalBounds& b, Vec2 p0) const;
    bool InCone(float key, float psi) const;
    Vec2 ToLocal(Vec2 world) const;
    RaycastHit2D Cast(Vec2 direction) const;  // from the light's position, length Range
    void AttachMeshComponents();  // in light2d_mesh.cpp
    void ReleaseMesh();

    std::vector<Ref<Collider2D>> _colliders;
    std::vector<std::optional<std::vector<Vec2>>> _pointSets;
    std::vector<LocalBounds> _pointBounds;
    std::vector<Vec2> _edgePoints;
    std::array<Vec2, 64> _pointBuffer{};
    std::array<RaycastHit2D, 16> _edgeHitBuffer{};
    std::vector<PointAngle> _raycastHits;
    Ref<MeshFilter> _meshFilter;
    Ref<MeshRenderer> _meshRenderer;
    std::vector<Vec3> _vertBuffer;
    std::vector<Vec2> _uvBuffer;
    std::vector<Color> _colorBuffer;
    std::vector<int> _triBuffer;
    float _maxAngle = 0;
    int _segments = 10;
    int _prevSortLayer = 0;
    int _prevSortOrder = 0;
    const Less _compare{};  // the sort comparison, made once
    RayFan _rays;           // rays from the light's position, gathered once per frame
    LocalFrame _frame;
    ReuseKey _reuse;
    uint64_t _setVersion = 0;             // bumped by every change to the collider set
    bool InReach(size_t index, Vec2 p0);
    std::vector<PointAngle> _verifyHits;  // verify mode: the reused outline

    bool _liveValid = false;
    uint64_t _liveSet = 0, _liveState = 0, _liveFreed = 0;
    int _stale = -1;
    bool _selfCollider = false;  // a collider shares the light's transform
    bool _placeAll = true;
    uint64_t _placedEpoch = 0;
    bool _gridValid = false;
    float _gridCell = 1;
    Vec2 _gridMin;
    int _gridW = 0, _gridH = 0;
    bool _linear = false;  // this pass looks at every collider: too many moved to index them
    std::vector<int> _cellStart, _cellItems, _gridWide, _cellFill, _movedList;
    std::vector<uint32_t> _mark;
    uint32_t _markStamp = 0;
    std::vector<int> _candidates;
    // The colliders whose circles were within range at the last pass (whatever their layer or
    // activity), with what they were then.
    struct Reached {
        int index;
        int layer;
        bool active;
    };
    std::vector<Reached> _reached;
    std::vector<uint8_t> _reachedFlag;
    uint64_t _passFreed = 0;

    // What the last pass cast, in the order it added outline entries (before sorting), so a
    // partial pass can keep what no moved collider could change and add entries in the order a
    // full pass would (equal keys then sort the same way).
    struct Step {
        enum class Kind : uint8_t { Cone, Edge, Corner };
        Kind kind = Kind::Cone;
        uint8_t count = 0;  // entries it added
        bool lit = false;   // Corner: the corner's own entry came first
        int index = 0;      // Cone: ray; Edge: chord; Corner: collider
        int first = 0;      // its first entry in _unsorted
        Vec2 dir;           // the ray that decided it
        Vec2 at;            // Edge: the crossing; Corner: the corner
    };
    Vec2 _p0;
    float _psi = 0;
    bool _stepsValid = false;
    std::vector<Step> _steps, _nextSteps;
    std::vector<PointAngle> _unsorted;
    std::vector<int> _chordStart, _nextChordStart;  // into _edgePoints, per chord cast
    std::vector<Vec2> _nextEdgePoints;
    std::vector<int> _dirtyColliders;  // moved since the last pass, within range then or now
    std::vector<Aabb2D> _dirtyBoxes;   // where shapes moved from and to

    static Manager* _managerBack;
    // Guards at the light's inputs (light2d_checks.cpp): a centre or range turned bad is refused
    // once and the light keeps its last outline; a mesh past the budget of all lights is not
    // made and the light stays dark.
    bool InputsFit();
    size_t MeshCapacityWithinBudget(size_t wanted);
    bool _toldInputs = false;
    bool _overBudget = false;
};

}  // namespace glint
