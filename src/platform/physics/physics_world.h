#pragma once
// The physics of one runtime: a Box2D world stepped at the fixed step. Each step syncs the
// transforms that code moved into their bodies, steps, writes moved bodies back to their
// transforms, then hands out the contact and trigger begins and ends collected during the step
// (one per pair of colliders, however many fixtures touch).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/raycast_hit2d.h"
#include "platform/physics/rigidbody2d.h"

class b2World;
class b2Fixture;
struct b2Transform;

namespace glint {

// Installed once per runtime (InstallPhysics); owns the Box2D world, never the components.
class PhysicsWorld : public RuntimeSystem {
public:
    explicit PhysicsWorld(Runtime& rt);  // gravity from the runtime's project
    ~PhysicsWorld() override;

    Runtime& runtime() const { return rt_; }
    Vec2 gravity() const;  // m/s^2

    void FixedStep(float dt) override;  // one step of dt seconds; contacts handed out after it
    void OnLayerChanged(GameObject* go) override;  // its colliders filter by the new layer at once

    // Builds the bodies and fixtures waiting since their components were enabled or changed.
    void Flush();
    // Puts every body and collider where its object now is, without a step: what an editor
    // needs after it moves objects in a world that takes no steps.
    void SyncTransforms();
    // Bumped by every change that can alter a query's answer: a fixture built or destroyed, a
    // body moved (by code or by a step), enabled or disabled, an object's layer changed.
    // Unchanged (after Flush) means every query answers as before.
    uint64_t shapesVersion() const { return shapesVersion_; }
    // Whether any change after version `since` touched `box` (the shapes' bounds before and
    // after the change); true as well when the changes are too many to have been kept.
    bool ChangedWithin(Aabb2D box, uint64_t since) const;
    // Whether every change after version `since` that touched `box` only moved a body or a
    // collider (its shapes themselves unchanged); the bounds of each, before and after, are
    // appended to `out`. False when any other change touched it, when more than `most` did, or
    // when the log no longer reaches back.
    bool OnlyMovesWithin(Aabb2D box, uint64_t since, std::vector<Aabb2D>& out, size_t most) const;

    // A fixture's shape in world space, as the queries see it.
    struct WorldShape {
        enum class Kind { Circle, Polygon, Edge };
        Kind kind = Kind::Circle;
        Collider2D* collider = nullptr;
        bool trigger = false;
        bool holdsProbe = false;  // the probe point of the query lies in it (boundary included)
        int count = 0;            // polygon corners (counter-clockwise) or the edge's 2 ends
        Vec2 points[8];
        Vec2 center;              // circle
        float radius = 0;         // circle radius, or the polygon's and edge's skin
        Aabb2D box;               // tight bounds
    };
    // Every fixture whose box overlaps `box`, once each, on `mask`'s layers (triggers too).
    void QueryShapes(Aabb2D box, LayerMask mask, Vec2 probe, std::vector<WorldShape>& out);

    // Queries (see Physics2D for the rules).
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask);  // the first hit, or none
    int RaycastAll(Vec2 origin, Vec2 direction, RaycastHit2D* results, int capacity, float distance,
                   LayerMask mask);
    RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask,
                            bool hitTriggers = false, float stepLength = 0, float phase = 0);
    Collider2D* OverlapPoint(Vec2 point, LayerMask mask);  // a collider holding the point, or null
    int OverlapPointAll(Vec2 point, Collider2D** results, int capacity, LayerMask mask);  // at most `capacity` written; returns how many

    // --- used by the components ---
    // Registration while enabled: a body or collider is built at the next Flush; removing one
    // destroys its fixtures at once (the colliders a body carried are rebuilt on the next body up).
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void MarkDirty(Collider2D* c);  // its fixtures are rebuilt at the next Flush
    void BuildBody(Rigidbody2D* rb);  // now, at its transform's pose
    void ApplyBodySettings(Rigidbody2D* rb);  // type, drags, gravity scale, bullet and simulated, now
    void ApplyMass(Rigidbody2D* rb);  // the setting's mass over its shapes (a refused value told once)

    struct Pair;  // a touching pair of colliders
    struct Event;  // a begin or end collected during the step
    class Listener;  // Box2D's contact callbacks

private:
    void BuildCollider(Collider2D* c);
    void DestroyFixtures(Collider2D* c);
    void MarkSubtreeDirty(Transform* t);
    void SyncBodiesFromTransforms(float dt);
    void SyncCollidersFromTransforms();
    void WriteBack();
    void Deliver();
    void DeliverTo(GameObject* go, const Event& e, bool sideA);
    static bool OriginInside(Collider2D* c, Vec2 origin);
    struct RayQuery;
    friend class RayFan;  // gathers straight from the world's tree

    Runtime& rt_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> pendingBodies_;
    std::vector<Collider2D*> dirty_;
    std::vector<Rigidbody2D*> massDirty_;
    std::vector<Pair> pairs_;
    std::vector<Event> events_;
    std::vector<RaycastHit2D> hitScratch_;
    std::vector<b2Fixture*> sweepFound_;  // a circle cast's candidates (the aim preview casts every frame)
    bool delivering_ = false;
    // The last changes, each with the box it touched; slot = version % size.
    struct Change {
        uint64_t version = 0;
        Aabb2D box;
        bool move = false;  // a body or collider placed elsewhere, its shapes kept
    };
    void LogChange(const Aabb2D& box, bool move = false);
    void LogBody(b2Body* body, const b2Transform& xf, bool move = false);  // the bounds of its fixtures placed at xf
    void LogMove(b2Body* body, const b2Transform& xf) { LogBody(body, xf, true); }
    void LogCollider(Collider2D* c);  // the bounds of the collider's fixtures
    static constexpr size_t kChangeLog = 1024;
    std::vector<Change> changes_ = std::vector<Change>(kChangeLog);
    uint64_t shapesVersion_ = 1;

    friend class Listener;
};

PhysicsWorld* InstallPhysics(Runtime& rt);  // adds the world to the runtime once; returns it

// The rule every ray cast applies when two colliders are hit at the same fraction.
bool TieBefore(const Collider2D* a, const Collider2D* b);

}  // namespace glint
