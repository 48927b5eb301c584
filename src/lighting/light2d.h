#pragma once
// A 2D light: a point light (Angle 360) or a spot light (a cone of Angle degrees). Every frame it
// casts rays against the outlines of its shadow colliders and rebuilds a triangle fan of the lit
// area, drawn additively by the sibling MeshRenderer. Runs in edit mode too.
//
// The component holds the settings, the registry and the frame's order; its concerns live apart:
// the collider set and its index (light_collider_index.h), the ray pass (light_ray_pass.h), the
// plan of each frame's work (light_reuse_planner.h), the switches on the runtime
// (light_switches.h) and the mesh (light2d_mesh.cpp).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "lighting/light_collider_index.h"
#include "lighting/light_ray_pass.h"
#include "lighting/light_reuse_planner.h"
#include "lighting/light_switches.h"
#include "lighting/sorting_layer_attribute.h"
#include "platform/physics/collider2d.h"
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
    using PointAngle = LightPointAngle;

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

    // What the updates did, counted by the runtime's LightSwitches (see there for the switches).
    using ReuseStats = LightSwitches::Stats;
    void UpdateSorting();
    void LockRotation();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;
    void OnSettingsEdited() override { Refresh(); }
    void OnSceneLoaded() override { Refresh(); }

    // Read access for tools and tests.
    const std::vector<Ref<Collider2D>>& colliders() const { return _index.colliders(); }
    const std::vector<std::optional<std::vector<Vec2>>>& pointSets() const { return _index.pointSets(); }
    const std::vector<PointAngle>& raycastHits() const { return _pass.hits(); }
    std::vector<PointAngle>& raycastHitsForTests() { return _pass.hits(); }
    float maxAngle() const { return _pass.maxAngle(); }
    int segments() const { return _segments; }
    std::span<const Vec3> vertBuffer() const { return _vertBuffer; }
    std::span<const Vec2> uvBuffer() const { return _uvBuffer; }
    std::span<const Color> colorBuffer() const { return _colorBuffer; }
    std::span<const int> triBuffer() const { return _triBuffer; }
    const void* DrawnMesh() const;  // the sibling filter's mesh, or none
    MeshFilter* meshFilter() const;
    MeshRenderer* meshRenderer() const;

private:
    void Verify(LightSwitches& switches);
    void WarnOverflow();  // the mesh cannot hold the outline
    void AttachMeshComponents();  // in light2d_mesh.cpp
    void ReleaseMesh();
    void ZeroWritten();

    LightColliderIndex _index;
    LightRayPass _pass;
    LightReusePlanner _planner;
    Ref<MeshFilter> _meshFilter;
    Ref<MeshRenderer> _meshRenderer;
    std::vector<Vec3> _vertBuffer;
    std::vector<Vec2> _uvBuffer;
    std::vector<Color> _colorBuffer;
    std::vector<int> _triBuffer;
    size_t _vertsWritten = 0, _trisWritten = 0;  // the prefixes of the buffers the last mesh wrote
    bool _overflowing = false;  // the last mesh was abandoned: the outline did not fit
    int _warnedFrame = -1;      // the frame the overflow was last logged (once a frame)
    int _segments = 10;
    int _prevSortLayer = 0;
    int _prevSortOrder = 0;
    std::vector<PointAngle> _verifyHits;  // verify mode: the outline the update made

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
