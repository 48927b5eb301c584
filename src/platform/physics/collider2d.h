#pragma once
// Base of the 2D colliders. A collider's fixtures sit on the nearest enabled Rigidbody2D on its
// object or an ancestor; without one it gets a static body of its own that follows its transform.
// The object's rotation and lossy scale shape the collider. Fixtures exist while the collider is
// enabled and its object active; they are built at the next physics step or query, so settings
// written right after AddComponent still count.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/game_object.h"  // component.h alone does not compile on its own
#include "platform/scene/math.h"
#include "platform/physics/physics_material2d.h"

struct b2Body;
class b2Fixture;

namespace glint {

class PhysicsWorld;
class Rigidbody2D;

// An axis-aligned box in world units; min <= max on each axis.
struct Aabb2D {
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }  // width and height
};

// Receives the shapes of a collider in world space while its fixtures are built.
class ShapeSink {
public:
    virtual ~ShapeSink() = default;
    virtual void Circle(Vec2 center, float radius) = 0;  // metres
    // `count` points (not kept past the call) in order, convex or not; `radius` rounds its corners.
    virtual void Polygon(const Vec2* points, int count, float radius) = 0;
    virtual void Edge(Vec2 a, Vec2 b, float radius) = 0;  // one segment of a chain
};

// What every collider shares; the shape is the subclass's (box, circle, polygon, edge).
class Collider2D : public Component {
public:
    // --- settings ---
    Vec2 offset;             // the shape's centre in the object's local frame, before its scale
    bool isTrigger = false;  // reports overlaps, never pushes
    float density = 1.0f;    // kg/m^2; spreads its body's mass over its shapes
    std::shared_ptr<PhysicsMaterial2D> material;  // none: friction 0.4, bounciness 0

    ~Collider2D() override;

    Rigidbody2D* attachedRigidbody() const;  // nearest enabled body on the object or above
    bool OverlapPoint(Vec2 worldPoint);       // false while the collider has no fixtures
    Aabb2D bounds();                        // world box of the fixtures; a point at the object if none
    bool hasFixtures() const { return !fixtures_.empty(); }

    // Set and refresh the fixtures at once.
    void setOffset(Vec2 o) { offset = o; Refresh(); }
    void setIsTrigger(bool t) { isTrigger = t; Refresh(); }
    // Rebuilds the fixtures from the current settings (after writing them directly).
    void Refresh();
    // Bumped whenever the shape settings change, so outline caches know to refresh.
    uint64_t shapeVersion() const { return shapeVersion_; }

    // The outline as corner candidates for the lights, in the object's local frame with the
    // offset applied (not scaled or rotated: the object's full transform does that).
    // Box: top left, top right, bottom left, bottom right; circle: 16 points counter-clockwise
    // from +x; polygon: every path in order; edge: its points. Returns false for no outline.
    virtual bool GetOutlinePoints(std::vector<Vec2>& out) const = 0;
    // The object's transform applied to a local outline point.
    Vec2 OutlineToWorld(Vec2 localPoint) const;

    void OnEnable() override;   // joins the world (fixtures at the next step or query)
    void OnDisable() override;  // its fixtures leave the world
    // Offset within limits.h's coordinates, density within its range.
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;

protected:
    // Hands this collider's shapes, in world space, to the sink; false (logged) on bad settings.
    virtual bool BuildShapes(ShapeSink& sink) const = 0;
    Vec2 WorldPoint(Vec2 local) const;  // offset + local through the transform
    float WorldRadiusScale() const;     // larger absolute lossy scale of x and y
    void BumpShapeVersion() { ++shapeVersion_; }  // a subclass's shape setting changed

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;  // set while registered
    b2Body* ownBody_ = nullptr;      // static body when no Rigidbody2D carries this collider
    Rigidbody2D* builtOn_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    uint64_t syncedVersion_ = 0;
    float poseKey_[5] = {};  // pose relative to the body and scale the fixtures were built with
    uint64_t shapeVersion_ = 1;
    bool dirty_ = false;
    bool toldShape_ = false;  // a shape outside the physics' range was refused (told once)
};

}  // namespace glint
