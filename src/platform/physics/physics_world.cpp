/*
 * Keeps a Box2D world in step with the scene's bodies and colliders, steps it, hands contacts to
 * components and answers ray, sweep, point and shape queries. Newly added bodies and colliders are
 * only queued; Flush builds bodies, then colliders, then masses, and the step and the queries run
 * it before they search the world. A fixed step pushes moved transforms into Box2D, steps, writes
 * the new poses back and only then calls the contact hooks, from touches the listener recorded per
 * pair of colliders. Changes to where fixtures lie are logged as boxes under a rising version
 * number, so a caller can ask whether an area changed since it last looked.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/box2d.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>

#include "platform/physics/polygon_decomposition.h"
#include "platform/scene/limits.h"
#include "platform/scene/log.h"
#include "platform/scene/refusal.h"
#include "platform/scene/registry.h"
#include "platform/scene/transform.h"

namespace glint {
namespace {

// Low enough that a projectile slowed down by the level still bounces off a bouncy wall.
constexpr float kRestitutionThreshold = 0.1f;
constexpr float kTwoPi = 6.28318530718f;

// A transform reduced to the plane: z is dropped and only the heading of the local x axis is kept.
struct Pose {
    b2Vec2 p;
    float angle;  // radians
};

Pose PoseOf(const Transform* t) {
    Vec3 pos = t->position();
    Vec3 right = t->TransformDirection({1, 0, 0});
    // atan2 answers within -pi to pi, so whole turns are lost: a turn of 270 degrees comes out as
    // about -1.57. SyncBodiesFromTransforms puts the turns back for bodies.
    return {{pos.x, pos.y}, std::atan2(right.y, right.x)};
}

b2Transform XfOf(const Pose& p) { return b2Transform(p.p, b2Rot(p.angle)); }

// Valid for fixtures only: BuildCollider stores the collider in each fixture's user data, while a
// body's user data holds a Rigidbody2D or a collider depending on who made it.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Packs the handle into one sortable number: index 3 with generation 2 gives 0x0000000300000002.
// Two handles that share an index but differ in generation get different keys, so their contact
// pairs are never mixed up.
uint64_t KeyOf(const Object* o) {
    Handle h = o->handle();
    return (static_cast<uint64_t>(h.index) << 32) | h.generation;
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// Pose of the collider relative to the body that carries it, and its scale: when these change
// the fixtures must be rebuilt. A collider with its own body only rebuilds on scale changes.
void ShapeKey(const Collider2D* c, Rigidbody2D* rb, float out[5]) {
    Vec3 s = c->transform()->lossyScale();
    out[3] = s.x;
    out[4] = s.y;
    if (!rb) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    Pose pr = PoseOf(rb->transform()), pc = PoseOf(c->transform());
    // b2MulT applies the inverse of the body's pose, which leaves the collider's place in the
    // body's frame. With an unturned body at (10, 0) and the collider at (12, 1) this is (2, 1),
    // and it stays so while both move together, so a moving body does not rebuild its colliders.
    b2Vec2 rel = b2MulT(XfOf(pr), pc.p);
    out[0] = rel.x;
    out[1] = rel.y;
    // Brings the difference into -pi to pi: headings of -3.1 and 3.1 differ by 0.08, not by -6.2.
    out[2] = std::remainder(pc.angle - pr.angle, kTwoPi);
}

// The tolerance is absolute and the same for metres, radians and scale factors. It absorbs the
// rounding of a recomputed relative pose, which would otherwise rebuild fixtures and end their
// contacts; a scale going from 1 to 1.0001 is still seen.
bool SameKey(const float a[5], const float b[5]) {
    for (int i = 0; i < 5; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-5f) return false;
    return true;
}

// Box2D asserts on degenerate polygons; keep only pieces it will accept.
bool UsablePolygon(const b2Vec2* v, int n) {
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    b2Vec2 unique[b2_maxPolygonVertices];
    int count = 0;
    // Half of Box2D's slop, squared to match the squared distances below. b2PolygonShape::Set
    // welds points by the same measure, so points are counted here as it will count them; at a
    // slop of 5 mm, corners nearer than 2.5 mm become one.
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    for (int i = 0; i < n; ++i) {
        bool dup = false;
        for (int j = 0; j < count && !dup; ++j) dup = b2DistanceSquared(v[i], unique[j]) < weld;
        if (!dup) unique[count++] = v[i];
    }
    if (count < 3) return false;
    float area = 0;
    for (int i = 0; i < count; ++i) area += b2Cross(unique[i], unique[(i + 1) % count]);
    // The cross products add up to twice the signed area, hence the half; the absolute value
    // accepts either winding. A triangle 1 m long and 0.01 mm high has 5e-6 square metres and is
    // dropped.
    return std::fabs(area) * 0.5f > 1e-5f;
}

}  // namespace

// --- contacts ----------------------------------------------------------------------------

// Touching state of one pair of colliders: how many fixture contacts touch, and what was last
// handed out, so a pair reports one begin and one end however its fixtures come and go.
struct PhysicsWorld::Pair {
    // The lookup uses the keys, which stay the same after a collider is destroyed, while the
    // references may then yield null.
    uint64_t keyA = 0, keyB = 0;  // keyA < keyB
    Ref<Collider2D> a, b;
    // A collider can own several fixtures, so this rises above 1 when more than one piece touches.
    // Only the steps from 0 to 1 and from 1 to 0 matter to the outside.
    int count = 0;
    // What the components were last told; Deliver compares it with the present state.
    bool reported = false;
    // Set when the count leaves or reaches 0, cleared by Deliver.
    bool dirty = false;
    bool trigger = false;
    // Taken as the pair began touching; the normal points from a to b.
    b2Vec2 velocityA{0, 0}, velocityB{0, 0};
    int pointCount = 0;
    b2Vec2 points[b2_maxManifoldPoints];
    b2Vec2 normal{0, 0};
};

// A copy of what a pair held when Deliver looked at it. Hooks may destroy fixtures, which calls
// EndContact and can grow or change pairs_, so delivery must not read the pairs themselves.
struct PhysicsWorld::Event {
    bool begin = false;
    bool trigger = false;
    Ref<Collider2D> a, b;
    b2Vec2 velocityA, velocityB;
    int pointCount = 0;
    b2Vec2 points[b2_maxManifoldPoints];
    b2Vec2 normal;
};

// One object acts as both contact listener and contact filter. Box2D calls it in the middle of a
// step, when the world is locked, so it only records; EndContact also arrives when a touching
// fixture is destroyed outside a step.
class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return false;
        // Replaces Box2D's category and mask bits with the project's layer table. Box2D asks when
        // a contact is created and again after Refilter, so a layer change goes unnoticed until
        // OnLayerChanged runs.
        return w_.rt_.project().LayersCollide(a->gameObject()->layer(), b->gameObject()->layer());
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b || a == b) return;
        // Box2D may list the two fixtures in either order. Sorting by key lets both orders find
        // the same pair, and the flag then swaps velocities and normal to match.
        bool flip = KeyOf(a) > KeyOf(b);
        Pair& p = Find(flip ? b : a, flip ? a : b);
        // Only the first touching piece records anything. If three pieces of one polygon land on a
        // box, the count goes 1, 2, 3 and the velocities and points stay those of the first touch.
        if (p.count++ == 0) {
            p.dirty = true;
            p.trigger = fa->IsSensor() || fb->IsSensor();
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            p.pointCount = contact->GetManifold()->pointCount;
            b2Vec2 n = wm.normal;
            for (int i = 0; i < p.pointCount; ++i) p.points[i] = wm.points[i];
            b2Body* ba = fa->GetBody();
            b2Body* bb = fb->GetBody();
            // A sensor contact has no manifold points, so the velocities are then taken at the
            // first body's centre of mass. At a real contact point they include the part that
            // comes from the body's spin.
            b2Vec2 at = p.pointCount > 0 ? wm.points[0] : ba->GetWorldCenter();
            b2Vec2 va = ba->GetLinearVelocityFromWorldPoint(at);
            b2Vec2 vb = bb->GetLinearVelocityFromWorldPoint(at);
            p.velocityA = flip ? vb : va;
            p.velocityB = flip ? va : vb;
            // Box2D's normal runs from its fixture A to its fixture B; when the pair is stored the
            // other way round it has to be negated to keep running from a to b.
            p.normal = flip ? -n : n;
        }
    }

    void EndContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b || a == b) return;
        if (KeyOf(a) > KeyOf(b)) std::swap(a, b);
        Pair& p = Find(a, b);
        // The test for a count above 0 keeps an end without a recorded begin from driving it
        // negative, which would swallow the next begin.
        if (p.count > 0 && --p.count == 0) p.dirty = true;
    }

private:
    // Expects a and b already sorted by key. The reference points into pairs_ and holds only until
    // the next pair is added.
    Pair& Find(Collider2D* a, Collider2D* b) {
        uint64_t ka = KeyOf(a), kb = KeyOf(b);
        for (Pair& p : w_.pairs_)
            if (p.keyA == ka && p.keyB == kb) return p;
        Pair p;
        p.keyA = ka;
        p.keyB = kb;
        p.a = a;
        p.b = b;
        w_.pairs_.push_back(p);
        return w_.pairs_.back();
    }
    PhysicsWorld& w_;
};

// --- fixtures ----------------------------------------------------------------------------

namespace {
// Turns shapes given in world space into fixtures of one body. Points are carried into the body's
// frame with the pose passed in, and every fixture made is appended to the caller's list, which
// DestroyFixtures later uses to take them off again.
class FixtureSink : public ShapeSink {
public:
    FixtureSink(Collider2D* c, b2Body* body, b2Transform xf, const b2FixtureDef& def, std::vector<b2Fixture*>& out)
        : c_(c), body_(body), xf_(xf), def_(def), out_(out) {}

    void Circle(Vec2 center, float radius) override {
        // Written as a negated comparison so that a radius that is not a number is dropped too.
        if (!(radius > 1e-4f)) return;  // scaled to nothing
        b2CircleShape s;
        s.m_p = Local(center);
        s.m_radius = radius;
        Add(s);
    }

    // Box2D takes only convex polygons with a limited number of corners, so the outline is cut
    // into pieces and each usable piece becomes a fixture of its own. A piece that fails the
    // checks is skipped without giving up the others.
    void Polygon(const Vec2* points, int count, float radius) override {
        outline_.clear();
        for (int i = 0; i < count; ++i) {
            b2Vec2 l = Local(points[i]);
            outline_.push_back({l.x, l.y});
        }
        pieces_.clear();
        if (!DecomposePolygon(outline_, b2_maxPolygonVertices, pieces_) && !Degenerate())
            Log::Error("polygon outline crosses itself; only part of it collides", DescribeComponent(c_));
        for (auto& piece : pieces_) {
            b2Vec2 v[b2_maxPolygonVertices];
            int n = static_cast<int>(piece.size());
            if (n > b2_maxPolygonVertices) continue;
            for (int i = 0; i < n; ++i) v[i] = {piece[i].x, piece[i].y};
            if (!UsablePolygon(v, n)) continue;
            b2PolygonShape s;
            s.Set(v, n);
            // The rounding comes on top of Box2D's usual polygon skin, so a rounding of 0 gives an
            // ordinary polygon.
            s.m_radius = b2_polygonRadius + radius;
            Add(s);
        }
    }

    void Edge(Vec2 a, Vec2 b, float radius) override {
        b2Vec2 la = Local(a), lb = Local(b);
        // Segments shorter than the slop are left out, as Box2D's collision code cannot handle
        // edges that short reliably.
        if (b2DistanceSquared(la, lb) < b2_linearSlop * b2_linearSlop) return;
        b2EdgeShape s;
        s.SetTwoSided(la, lb);
        s.m_radius = b2_polygonRadius + radius;
        Add(s);
    }

private:
    b2Vec2 Local(Vec2 w) const { return b2MulT(xf_, b2Vec2(w.x, w.y)); }
    // An outline flattened to a line or a point (scaled to zero) just has no fixtures; one
    // that crosses itself has area in its fan even where the signed areas cancel.
    bool Degenerate() const {
        float area = 0;
        for (size_t i = 1; i + 1 < outline_.size(); ++i) {
            Vec2 o = outline_[0], u = outline_[i] - o, v = outline_[i + 1] - o;
            // Absolute values keep the parts of a crossed outline from cancelling: for (0,0),
            // (1,1), (1,0), (0,1) the fan gives -1 and +1, a signed sum of 0 but a sum of 2 here.
            // The sum is twice the area, so the limit below stands for 1e-7 square metres.
            area += std::fabs(u.x * v.y - v.x * u.y);
        }
        return area < 2e-7f;
    }
    void Add(const b2Shape& s) {
        // The shared definition is copied because each fixture needs its own shape pointer.
        // CreateFixture clones the shape, so the caller's local one may go out of scope
        // afterwards.
        b2FixtureDef d = def_;
        d.shape = &s;
        out_.push_back(body_->CreateFixture(&d));
    }

    Collider2D* c_;
    b2Body* body_;
    b2Transform xf_;
    b2FixtureDef def_;
    std::vector<b2Fixture*>& out_;
    std::vector<Vec2> outline_;
    std::vector<std::vector<Vec2>> pieces_;
};
}  // namespace

namespace {
// The shapes a collider hands over, held until every one is known to lie inside the range
// Box2D's tree and mass sums stay exact in (limits.h), then passed on. A collider whose scale
// or place has run past the range keeps the fixtures it had.
class ShapeBuffer : public ShapeSink {
public:
    void Circle(Vec2 center, float radius) override { Add(Kind::Circle, &center, 1, radius); }
    void Polygon(const Vec2* points, int count, float radius) override { Add(Kind::Polygon, points, count, radius); }
    void Edge(Vec2 a, Vec2 b, float radius) override {
        const Vec2 ends[2] = {a, b};
        Add(Kind::Edge, ends, 2, radius);
    }

    // The first value outside the range, described; empty when every shape fits.
    const std::string& problem() const { return problem_; }

    // Passes the shapes on in the order they came in. It does not look at problem(), so the caller
    // has to check that first.
    void Replay(ShapeSink& sink) const {
        for (const Item& it : items_) {
            const Vec2* p = points_.data() + it.first;
            if (it.kind == Kind::Circle) sink.Circle(p[0], it.radius);
            else if (it.kind == Kind::Polygon) sink.Polygon(p, it.count, it.radius);
            else sink.Edge(p[0], p[1], it.radius);
        }
    }

private:
    enum class Kind { Circle, Polygon, Edge };
    struct Item {
        Kind kind;
        // An index into points_ rather than a pointer, since points_ may move its storage as it
        // grows. After a circle and an edge the next shape starts at 3.
        size_t first;
        int count;
        float radius;
    };
    void Add(Kind kind, const Vec2* p, int count, float radius) {
        items_.push_back({kind, points_.size(), count, radius});
        points_.insert(points_.end(), p, p + count);
        // Shapes are still stored after a problem, but only the first problem is described.
        if (!problem_.empty()) return;
        if (!limits::Within(radius, limits::kMaxSize))
            problem_ = "a radius of " + RefusedNumber(radius) + " m";
        for (int i = 0; i < count && problem_.empty(); ++i)
            if (!limits::Within(p[i].x, limits::kMaxCoordinate) || !limits::Within(p[i].y, limits::kMaxCoordinate))
                problem_ = "a point at (" + RefusedNumber(p[i].x) + ", " + RefusedNumber(p[i].y) + ")";
    }
    std::vector<Item> items_;
    std::vector<Vec2> points_;
    std::string problem_;
};

std::string ScaleText(const Transform* t) {
    Vec3 s = t->lossyScale();
    return "(" + RefusedNumber(s.x) + ", " + RefusedNumber(s.y) + ")";
}

// Position is held to the coordinate limit; the angle only has to be finite, as any number of
// turns is allowed.
bool PoseFits(const Pose& p) {
    return limits::Within(p.p.x, limits::kMaxCoordinate) && limits::Within(p.p.y, limits::kMaxCoordinate) && std::isfinite(p.angle);
}
}  // namespace

// --- world -------------------------------------------------------------------------------

namespace {
// Box2D leaves resting bodies asleep when a fixed collider appears or jumps onto them; wake
// them so their contacts and triggers are seen.
struct WakeQuery : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
        return true;
    }
};

// Wakes by boxes, not by exact shapes, so a body that is merely near may be woken as well; it
// costs a little work and goes back to sleep.
void WakeOverlapping(b2World& world, b2Body* body) {
    // Without fixtures the box below would stay inverted and describe no area.
    if (!body->GetFixtureList()) return;
    b2AABB box;
    // Starts inside out so that the first Combine takes over the fixture's box unchanged.
    box.lowerBound = {1e30f, 1e30f};
    box.upperBound = {-1e30f, -1e30f};
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB c;
            f->GetShape()->ComputeAABB(&c, body->GetTransform(), i);
            box.Combine(c);
        }
    WakeQuery q;
    world.QueryAABB(&q, box);
}
}  // namespace

namespace {
// Box2D takes its contacts from blocks of its own, a chunk of the heap at a time, one chunk per
// block size; a level's objects fill the other sizes while it loads, but the first contact
// (the shot's first touch) would take the contacts' chunk in play. A fixture's proxy list of
// the same size makes that chunk in the new world: a chain of as many edges as a contact takes
// proxies' room, on a disabled body (so nothing enters the broad phase and the world's order of
// proxies, bodies and contacts stays what it would be), made and destroyed at once.
void MakeRoomForContacts(b2World& world) {
    // Rounds up: the smallest number of proxies that takes at least as much room as one contact.
    constexpr int kEdges = static_cast<int>((sizeof(b2Contact) + sizeof(b2FixtureProxy) - 1) / sizeof(b2FixtureProxy));
    // The first condition gives CreateLoop the three corners it needs; the second keeps the proxy
    // list less than 32 bytes larger than a contact.
    static_assert(kEdges >= 3 && kEdges * sizeof(b2FixtureProxy) - sizeof(b2Contact) < 32);
    b2Vec2 ring[kEdges];
    for (int i = 0; i < kEdges; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kEdges;
        // Corners spread over a unit circle, because CreateLoop asserts when neighbouring points
        // are too close together.
        ring[i].Set(std::cos(a), std::sin(a));
    }
    b2ChainShape chain;
    chain.CreateLoop(ring, kEdges);
    b2BodyDef def;
    def.enabled = false;
    b2Body* body = world.CreateBody(&def);
    body->CreateFixture(&chain, 0.0f);
    world.DestroyBody(body);
}
}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& rt) : rt_(rt) {
    Vec2 g = rt.project().gravity;
    world_ = std::make_unique<b2World>(b2Vec2(g.x, g.y));
    MakeRoomForContacts(*world_);
    listener_ = std::make_unique<Listener>(*this);
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    // Room set aside now, so the first casts and contacts during play do not allocate. The lists
    // still grow past 64 entries when needed.
    sweepFound_.reserve(64);
    pairs_.reserve(64);
    events_.reserve(64);
    hitScratch_.reserve(64);
}

// Bodies and colliders can outlive this world, so their pointers back to it and to its Box2D
// objects are cleared here. Destroying the b2World then frees all bodies and fixtures at once.
PhysicsWorld::~PhysicsWorld() {
    for (Rigidbody2D* rb : bodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
    }
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->ownBody_ = nullptr;
        c->builtOn_ = nullptr;
        c->fixtures_.clear();
    }
    // Detached before the members go, so Box2D cannot call a listener that has already been
    // destroyed, whichever of the two goes first.
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

// Can be called again without harm: a runtime that has a physics world gets that same one back.
PhysicsWorld* InstallPhysics(Runtime& rt) {
    if (auto* w = rt.GetSystem<PhysicsWorld>()) return w;
    PhysicsWorld* w = rt.AddSystem(std::make_shared<PhysicsWorld>(rt));
    // Objects made before physics was installed join it now.
    for (GameObject* go : rt.objects())
        for (auto& c : go->components()) {
            // The order in which bodies and colliders are met does not matter, since both are only
            // queued here and Flush builds bodies first.
            if (!c->isActiveAndEnabled()) continue;
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get())) w->AddBody(rb);
            else if (auto* col = dynamic_cast<Collider2D*>(c.get())) w->AddCollider(col);
        }
    return w;
}

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    if (rb->world_ == this) return;
    rb->world_ = this;
    bodies_.push_back(rb);
    pendingBodies_.push_back(rb);
    // Colliders at or below this object may now belong to the new body, so they are queued for a
    // rebuild. A box that stood on its own static body moves onto the new one that way.
    MarkSubtreeDirty(rb->transform());
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    if (rb->world_ != this) return;
    // These lists hold plain pointers, so the body has to leave all three or a later Flush would
    // use it after it is gone.
    std::erase(bodies_, rb);
    std::erase(pendingBodies_, rb);
    std::erase(massDirty_, rb);
    // Cleared before the fixtures go: DestroyFixtures queues a mass update only for a body still
    // in this world, and would otherwise put this one back into massDirty_.
    rb->world_ = nullptr;
    for (Collider2D* c : colliders_)
        if (c->builtOn_ == rb) {
            // Taken off while the Box2D body still exists, since DestroyFixtures needs it. The
            // collider is then queued, and its rebuild looks for the next body up or makes a
            // static one.
            DestroyFixtures(c);
            MarkDirty(c);
        }
    if (rb->body_) world_->DestroyBody(rb->body_);
    rb->body_ = nullptr;
    rb->hasMove_ = rb->hasMoveRotation_ = false;
}

void PhysicsWorld::AddCollider(Collider2D* c) {
    if (c->world_ == this) return;
    c->world_ = this;
    colliders_.push_back(c);
    MarkDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
    if (c->world_ != this) return;
    // Removing the fixtures ends their contacts, so a collider that was touching something still
    // causes an end or exit at the next delivery.
    DestroyFixtures(c);
    std::erase(colliders_, c);
    std::erase(dirty_, c);
    c->dirty_ = false;
    c->world_ = nullptr;
}

void PhysicsWorld::MarkDirty(Collider2D* c) {
    // The flag stands for being in the list, so however many settings change between two steps,
    // the collider is queued and rebuilt once.
    if (c->dirty_ || c->world_ != this) return;
    c->dirty_ = true;
    dirty_.push_back(c);
}

void PhysicsWorld::MarkSubtreeDirty(Transform* t) {
    for (Collider2D* c : colliders_)
        if (c->transform()->IsChildOf(t)) MarkDirty(c);
}

// The order matters: a collider needs its body to sit on, and a mass can only be summed once all
// fixtures are in place. Building bodies and colliders appends to massDirty_ without duplicates,
// so a body with five new colliders is weighed once.
void PhysicsWorld::Flush() {
    for (size_t i = 0; i < pendingBodies_.size(); ++i)
        if (!pendingBodies_[i]->body_) BuildBody(pendingBodies_[i]);
    pendingBodies_.clear();
    for (size_t i = 0; i < dirty_.size(); ++i) {
        Collider2D* c = dirty_[i];
        if (c->dirty_) BuildCollider(c);
    }
    dirty_.clear();
    for (size_t i = 0; i < massDirty_.size(); ++i) ApplyMass(massDirty_[i]);
    massDirty_.clear();
}

// Brings Box2D up to date with the scene without stepping it. The time of 0 makes waiting
// kinematic moves jump to their target, as there is no step for them to travel in. The second
// Flush weighs bodies whose colliders were rebuilt in between.
void PhysicsWorld::SyncTransforms() {
    Flush();
    SyncBodiesFromTransforms(0);
    SyncCollidersFromTransforms();
    Flush();
}

void PhysicsWorld::BuildBody(Rigidbody2D* rb) {
    Pose pose = PoseOf(rb->transform());
    b2BodyDef def;
    def.type = ToB2(rb->bodyType);
    def.position = pose.p;
    def.angle = pose.angle;
    // Box2D expects damping of 0 or more; a negative value would add speed instead of taking it
    // away.
    def.linearDamping = std::max(0.0f, rb->linearDrag);
    def.angularDamping = std::max(0.0f, rb->angularDrag);
    def.fixedRotation = rb->freezeRotation;
    def.bullet = rb->isBullet;
    def.enabled = rb->simulated;
    def.gravityScale = rb->gravityScale;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body_ = world_->CreateBody(&def);
    // Remembers the pose and version the body was created from, so the next sync does not mistake
    // them for a move made by code.
    rb->syncedX_ = pose.p.x;
    rb->syncedY_ = pose.p.y;
    rb->syncedAngle_ = pose.angle;
    rb->syncedVersion_ = rb->transform()->version();
    if (std::find(massDirty_.begin(), massDirty_.end(), rb) == massDirty_.end()) massDirty_.push_back(rb);
}

// Applies settings to a living body. Without one there is nothing to do, as BuildBody reads the
// same settings when it makes the body.
void PhysicsWorld::ApplyBodySettings(Rigidbody2D* rb) {
    b2Body* b = rb->body_;
    if (!b) return;
    b->SetType(ToB2(rb->bodyType));
    if (b->IsEnabled() != rb->simulated) {
        b->SetEnabled(rb->simulated);
        // Enabling or disabling puts the fixtures into or takes them out of what queries can find,
        // so their area counts as changed.
        LogBody(b, b->GetTransform());
    }
    b->SetGravityScale(rb->gravityScale);
    b->SetFixedRotation(rb->freezeRotation);
    b->SetBullet(rb->isBullet);
    // Comes last because SetType and SetFixedRotation can make Box2D recompute the mass from the
    // densities, which would replace the mass set on the component.
    ApplyMass(rb);
}

void PhysicsWorld::ApplyMass(Rigidbody2D* rb) {
    b2Body* b = rb->body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    if (!(std::isfinite(rb->mass) && rb->mass > 0 && rb->mass <= limits::kMaxMass)) {
        // Falls back to the mass the body has now, or to 1 kg when that is out of range as well.
        const float kept = b->GetMass() > 0 && b->GetMass() <= limits::kMaxMass ? b->GetMass() : 1.0f;
        TellRefused(rb->toldMass_,
                    "mass " + RefusedNumber(rb->mass) + " refused (it must be above 0 and at most " +
                        RefusedNumber(limits::kMaxMass) + " kg); keeps " + RefusedNumber(kept) + " kg",
                    DescribeComponent(rb));
        // Written back so that the component shows the mass really in use.
        rb->mass = kept;
    }
    // The shapes give the centre and the spread of the mass; the setting gives the total. Summed
    // here rather than by Box2D, which asserts when rounding leaves no inertia about the centre.
    b2MassData md{};
    b2Vec2 weighted(0, 0);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() == 0.0f) continue;
        b2MassData fd;
        f->GetMassData(&fd);
        md.mass += fd.mass;
        // Centres are weighted by mass here and divided by the total below. The inertias can
        // simply be added, because Box2D gives each about the body's origin.
        weighted += fd.mass * fd.center;
        md.I += fd.I;
    }
    if (md.mass > 0) {
        md.center = (1.0f / md.mass) * weighted;
        // The shapes settle how mass is spread, the setting how much there is. Shapes that sum to
        // 4 kg with an inertia of 2 and a mass setting of 1 kg end up with 0.5; the centre does
        // not change.
        md.I *= rb->mass / md.mass;
    }
    // Also reached without any shape of density above 0: the body then has its full mass at its
    // origin and an inertia of 0.
    md.mass = rb->mass;
    // Box2D keeps I - m |c|^2 as the inertia about the centre and asserts that it is above 0:
    // a shape too small beside its distance from the body (or not a number) cannot turn.
    const float aboutCentre = md.I - md.mass * b2Dot(md.center, md.center);
    if (!std::isfinite(md.center.x) || !std::isfinite(md.center.y)) md.center.SetZero(), md.I = 0;
    // With 1 kg centred 3 m out and an inertia of 9.5, 0.5 is left about the centre, which is
    // fine. At 1000 m the total is about a million, where neighbouring floats lie 0.06 apart, so a
    // small shape's own share is lost in rounding. The limit is relative to the total for that
    // reason.
    if (md.I > 0 && !(std::isfinite(aboutCentre) && aboutCentre > 1e-6f * md.I)) {
        // A body with frozen rotation would not turn in any case, so it gets no message.
        if (!b->IsFixedRotation())
            TellRefused(rb->toldInertia_,
                        "rotational inertia " + RefusedNumber(aboutCentre) + " about the centre of mass refused (its shapes " +
                            "are too small beside their distance from the body, scale " + ScaleText(rb->transform()) +
                            "); the body does not turn",
                        DescribeComponent(rb));
        md.I = 0;
    }
    b->SetMassData(&md);
}

void PhysicsWorld::DestroyFixtures(Collider2D* c) {
    // Logged while the fixtures still exist, as their boxes cannot be read afterwards.
    LogCollider(c);
    // Fixtures sit either on the collider's own static body or on the Rigidbody2D it was last
    // built on. That one is used rather than attachedRigidbody(), whose answer may have changed
    // since.
    b2Body* body = c->ownBody_ ? c->ownBody_ : (c->builtOn_ ? c->builtOn_->body_ : nullptr);
    if (body)
        for (b2Fixture* f : c->fixtures_) body->DestroyFixture(f);
    c->fixtures_.clear();
    if (c->ownBody_) world_->DestroyBody(c->ownBody_);
    c->ownBody_ = nullptr;
    // The body lost part of its shape, so its centre of mass and inertia must be worked out again
    // at the next Flush.
    if (Rigidbody2D* rb = c->builtOn_; rb && rb->world_ == this && rb->body_ &&
                                       std::find(massDirty_.begin(), massDirty_.end(), rb) == massDirty_.end())
        massDirty_.push_back(rb);
    c->builtOn_ = nullptr;
}

void PhysicsWorld::BuildCollider(Collider2D* c) {
    ShapeBuffer shapes;
    // Shapes are collected before the old fixtures are touched, so that a refusal can still leave
    // those in place.
    c->BuildShapes(shapes);
    if (!shapes.problem().empty()) {
        // Refused: the fixtures it had stay (none if it never had any); tried again whenever
        // its scale or place changes.
        TellRefused(c->toldShape_,
                    "shape refused: at scale " + ScaleText(c->transform()) + " it has " + shapes.problem() +
                        ", outside what the physics handles (points within " + RefusedNumber(limits::kMaxCoordinate) +
                        " m, sizes up to " + RefusedNumber(limits::kMaxSize) + " m); it keeps its last good shape",
                    DescribeComponent(c));
        // poseKey_ is left alone, so it still describes the fixtures that were kept. When the
        // object returns to that scale and relative pose, the keys match and no rebuild is needed.
        c->dirty_ = false;
        c->syncedVersion_ = c->transform()->version();
        return;
    }
    DestroyFixtures(c);
    c->dirty_ = false;
    // Looked up afresh on every build, which is how a collider changes from one body to another.
    Rigidbody2D* rb = c->attachedRigidbody();
    if (rb && rb->world_ != this) rb = nullptr;  // a body not in this world cannot carry it
    b2Body* body;
    Pose pose;
    if (rb) {
        if (!rb->body_) BuildBody(rb);
        body = rb->body_;
        // The transform's pose, not the Box2D body's, because the shapes were computed from
        // transforms too. The local shapes come out right even if the body has not yet followed
        // its object.
        pose = PoseOf(rb->transform());
    } else {
        pose = PoseOf(c->transform());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = pose.p;
        def.angle = pose.angle;
        def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        body = c->ownBody_ = world_->CreateBody(&def);
    }
    c->builtOn_ = rb;
    c->syncedVersion_ = c->transform()->version();
    // Stored for SyncCollidersFromTransforms, which rebuilds only when a new key differs from this
    // one.
    ShapeKey(c, rb, c->poseKey_);

    b2FixtureDef def;
    def.density = std::max(0.0f, c->density);
    def.friction = c->material ? c->material->friction : 0.4f;
    def.restitution = c->material ? c->material->bounciness : 0.0f;
    def.restitutionThreshold = kRestitutionThreshold;
    def.isSensor = c->isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    FixtureSink sink(c, body, XfOf(pose), def, c->fixtures_);
    shapes.Replay(sink);
    // Static and kinematic bodies do not rouse sleepers by themselves; dynamic bodies are left out
    // here.
    if (body->GetType() != b2_dynamicBody) WakeOverlapping(*world_, body);
    LogCollider(c);
    // CreateFixture lets Box2D recompute the mass from the densities, so the mass set on the
    // component has to be applied again.
    if (rb && std::find(massDirty_.begin(), massDirty_.end(), rb) == massDirty_.end()) massDirty_.push_back(rb);
}

// Carries two kinds of movement into Box2D: a transform changed by code makes the body jump, and a
// requested move is then travelled in one step by a kinematic body or done as a jump by others. A
// dt of 0 makes every request a jump.
void PhysicsWorld::SyncBodiesFromTransforms(float dt) {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b) continue;
        Transform* t = rb->transform();
        uint64_t v = t->version();
        // WriteBack stores the version after its own writes, so a difference here comes from
        // something other than the simulation.
        if (v != rb->syncedVersion_) {
            // Code moved the object: the body jumps there. Keep the body's turn count.
            Pose pose = PoseOf(t);
            if (!PoseFits(pose)) {
                // Refused: the object goes back to where its body is.
                TellRefused(rb->toldPosition_,
                            "position (" + RefusedNumber(pose.p.x) + ", " + RefusedNumber(pose.p.y) +
                                ") refused (outside the physics' range of " + RefusedNumber(limits::kMaxCoordinate) +
                                " m); it stays at (" + RefusedNumber(rb->syncedX_) + ", " + RefusedNumber(rb->syncedY_) + ")",
                            DescribeComponent(rb));
                t->setPosition({rb->syncedX_, rb->syncedY_, t->position().z});
                pose = PoseOf(t);
                // Putting the position back does not mend an angle that is not finite; in that
                // case the whole last synced pose is used.
                if (!PoseFits(pose)) pose = {{rb->syncedX_, rb->syncedY_}, rb->syncedAngle_};
            }
            // Adds the shortest turn to the running angle. With 6.5 stored and the transform at
            // 0.3, the difference of -6.2 becomes 0.083 and the body goes to 6.583, the same
            // heading with its full turn kept.
            float angle = rb->syncedAngle_ + std::remainder(pose.angle - rb->syncedAngle_, kTwoPi);
            // A new version only says that something was set. If the plane pose comes out the
            // same, the body is neither moved nor woken.
            if (pose.p.x != rb->syncedX_ || pose.p.y != rb->syncedY_ || angle != rb->syncedAngle_) {
                // Logged before and after the jump, so both the place it left and the place it
                // reached count as changed.
                LogMove(b, b->GetTransform());
                b->SetTransform(pose.p, angle);
                LogMove(b, b->GetTransform());
                // SetTransform does not wake a body, and a sleeping one would hang where it was
                // put without falling or finding new contacts.
                if (b->GetType() != b2_staticBody) b->SetAwake(true);
                if (b->GetType() != b2_dynamicBody) WakeOverlapping(*world_, b);
                rb->syncedX_ = pose.p.x;
                rb->syncedY_ = pose.p.y;
                rb->syncedAngle_ = angle;
            }
            rb->syncedVersion_ = v;
        }
        bool kinematic = b->GetType() == b2_kinematicBody;
        if (rb->hasMove_) {
            b2Vec2 target(rb->movePosition_.x, rb->movePosition_.y);
            if (kinematic && dt > 0) {
                rb->velocityBeforeMove_ = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
                // The speed that covers the distance in exactly this step: from x = 1 to 1.5 in
                // 0.02 s gives 25 m/s. Travelling instead of jumping lets the body push what it
                // meets. The move flag stays set so that WriteBack restores the earlier speed.
                b->SetLinearVelocity((1.0f / dt) * (target - b->GetPosition()));
                b->SetAwake(true);
            } else {
                LogMove(b, b->GetTransform());
                b->SetTransform(target, b->GetAngle());
                LogMove(b, b->GetTransform());
                rb->hasMove_ = false;
            }
        }
        if (rb->hasMoveRotation_) {
            float target = rb->moveRotation_ * mathf::kDeg2Rad;
            if (kinematic && dt > 0) {
                rb->angularBeforeMove_ = b->GetAngularVelocity();
                // Turns the short way round: from 170 to -170 degrees it goes 20 degrees forward,
                // not 340 back.
                b->SetAngularVelocity(std::remainder(target - b->GetAngle(), kTwoPi) / dt);
                b->SetAwake(true);
            } else {
                LogMove(b, b->GetTransform());
                b->SetTransform(b->GetPosition(), target);
                LogMove(b, b->GetTransform());
                rb->hasMoveRotation_ = false;
            }
        }
    }
}

void PhysicsWorld::SyncCollidersFromTransforms() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i];
        // A queued collider is rebuilt from its current transform by the next Flush, so there is
        // nothing to compare.
        if (c->dirty_) continue;
        uint64_t v = c->transform()->version();
        if (v == c->syncedVersion_) continue;
        c->syncedVersion_ = v;
        float key[5];
        ShapeKey(c, c->builtOn_, key);
        // Three outcomes: a changed scale or relative pose needs new fixtures; an unchanged one on
        // an own body only moves that body; and on a Rigidbody2D nothing is left to do, because
        // the fixtures travel with the body.
        if (!SameKey(key, c->poseKey_)) {
            BuildCollider(c);
        } else if (c->ownBody_) {
            Pose pose = PoseOf(c->transform());
            LogMove(c->ownBody_, c->ownBody_->GetTransform());
            c->ownBody_->SetTransform(pose.p, pose.angle);
            LogMove(c->ownBody_, c->ownBody_->GetTransform());
            WakeOverlapping(*world_, c->ownBody_);
        }
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b) continue;
        // The speed set to reach a requested target was meant for one step only. Without restoring
        // the old one, a kinematic body would run on past its target.
        if (b->GetType() == b2_kinematicBody) {
            if (rb->hasMove_) b->SetLinearVelocity({rb->velocityBeforeMove_.x, rb->velocityBeforeMove_.y});
            if (rb->hasMoveRotation_) b->SetAngularVelocity(rb->angularBeforeMove_);
        }
        rb->hasMove_ = rb->hasMoveRotation_ = false;
        if (b->GetType() == b2_staticBody) continue;
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        // A body that did not move leaves its transform alone, so the transform gets no new
        // version and nothing that depends on it has to refresh.
        if (p.x == rb->syncedX_ && p.y == rb->syncedY_ && a == rb->syncedAngle_) continue;
        // Where it was when last seen and where it is now; the path between matters to no query.
        LogMove(b, b2Transform({rb->syncedX_, rb->syncedY_}, b2Rot(rb->syncedAngle_)));
        LogMove(b, b->GetTransform());
        Transform* t = rb->transform();
        // Only x and y come from the physics; the object keeps its depth.
        t->setPosition({p.x, p.y, t->position().z});
        // The rotation changes by the difference about the world's z axis, so a tilt about other
        // axes survives. From 1.0 to 1.1 rad the object is turned by a further 5.7 degrees.
        if (a != rb->syncedAngle_)
            t->setRotation(Quat::AngleAxis((a - rb->syncedAngle_) * mathf::kRad2Deg, {0, 0, 1}) * t->rotation());
        rb->syncedX_ = p.x;
        rb->syncedY_ = p.y;
        rb->syncedAngle_ = a;
        // Read after both writes; an earlier value would make the next sync take this pose for a
        // move made by code.
        rb->syncedVersion_ = t->version();
    }
}

void PhysicsWorld::FixedStep(float dt) {
    Vec2 g = rt_.project().gravity;
    // The project's gravity is compared at every step, so a change during play takes effect
    // without a call here.
    if (b2Vec2 wg = world_->GetGravity(); wg.x != g.x || wg.y != g.y) world_->SetGravity({g.x, g.y});
    Flush();
    SyncBodiesFromTransforms(dt);
    SyncCollidersFromTransforms();
    // The colliders just rebuilt have queued their bodies for weighing, and Box2D must not step
    // with masses taken from the densities.
    Flush();
    // Eight rounds of the velocity solver and three of the position solver.
    world_->Step(dt, 8, 3);
    // Poses are written back before the hooks run, so a hook sees objects where the step left
    // them. Whatever it changes is picked up by the next Flush or sync.
    WriteBack();
    Deliver();
}

void PhysicsWorld::OnLayerChanged(GameObject* go) {
    for (auto& comp : go->components())
        if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->world_ == this) {
            // Refilter makes Box2D ask ShouldCollide again for existing contacts and look for new
            // ones.
            for (b2Fixture* f : c->fixtures_) f->Refilter();
            // Nothing moved, but masks now select the collider differently, so remembered query
            // answers for this area are out of date.
            LogCollider(c);
        }
}

// --- change log ------------------------------------------------------------------------

void PhysicsWorld::LogChange(const Aabb2D& box, bool move) {
    ++shapesVersion_;
    // The log is a ring: a new version overwrites the one kChangeLog before it. The version is
    // also the way to find the slot again.
    changes_[shapesVersion_ % kChangeLog] = {shapesVersion_, box, move};
}

namespace {
void Grow(Aabb2D& box, bool& any, const b2AABB& b) {
    // The first box is copied rather than merged, so the starting value of the caller's box never
    // counts.
    if (!any) {
        box = {{b.lowerBound.x, b.lowerBound.y}, {b.upperBound.x, b.upperBound.y}};
        any = true;
        return;
    }
    box.min = {std::min(box.min.x, b.lowerBound.x), std::min(box.min.y, b.lowerBound.y)};
    box.max = {std::max(box.max.x, b.upperBound.x), std::max(box.max.y, b.upperBound.y)};
}

void AddFixture(Aabb2D& box, bool& any, b2Fixture* f, const b2Transform& xf) {
    const b2Shape* shape = f->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
        b2AABB b;
        shape->ComputeAABB(&b, xf, child);
        Grow(box, any, b);
    }
}
}  // namespace

// The pose is a parameter so that fixtures can be logged where they used to be, as WriteBack does,
// and not only where the body is now. A body without fixtures logs nothing.
void PhysicsWorld::LogBody(b2Body* body, const b2Transform& xf, bool move) {
    Aabb2D box;
    bool any = false;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) AddFixture(box, any, f, xf);
    if (any) LogChange(box, move);
}

void PhysicsWorld::LogCollider(Collider2D* c) {
    Aabb2D box;
    bool any = false;
    for (b2Fixture* f : c->fixtures_) AddFixture(box, any, f, f->GetBody()->GetTransform());
    if (any) LogChange(box);
}

// Answers true when in doubt, so a caller may refresh needlessly but does not miss a change. The
// version passed in is one noted earlier; a larger one than the present wraps around in the
// subtraction and also gives true.
bool PhysicsWorld::ChangedWithin(Aabb2D box, uint64_t since) const {
    if (shapesVersion_ == since) return false;
    if (shapesVersion_ - since >= kChangeLog) return true;  // the oldest have been overwritten
    for (uint64_t v = since + 1; v <= shapesVersion_; ++v) {
        const Aabb2D& b = changes_[v % kChangeLog].box;
        // Boxes that only share a border count as meeting.
        if (b.min.x <= box.max.x && b.max.x >= box.min.x && b.min.y <= box.max.y && b.max.y >= box.min.y)
            return true;
    }
    return false;
}

bool PhysicsWorld::OnlyMovesWithin(Aabb2D box, uint64_t since, std::vector<Aabb2D>& out, size_t most) const {
    // Too far back to know, so the caller has to treat the whole area as changed.
    if (shapesVersion_ - since >= kChangeLog) return false;
    for (uint64_t v = since + 1; v <= shapesVersion_; ++v) {
        const Change& c = changes_[v % kChangeLog];
        const Aabb2D& b = c.box;
        if (!(b.min.x <= box.max.x && b.max.x >= box.min.x && b.min.y <= box.max.y && b.max.y >= box.min.y)) continue;
        // Gives up at the first change here that is not a move, or when the list is full. The list
        // is not cleared, so boxes already in it count toward the limit, and after a false answer
        // it may hold some of the boxes.
        if (!c.move || out.size() == most) return false;
        out.push_back(b);
    }
    return true;
}

// --- delivery ----------------------------------------------------------------------------

void PhysicsWorld::Deliver() {
    // Works in two passes: first the changed pairs are turned into events, then the hooks run from
    // those copies. Hooks can then enable, disable or destroy colliders without disturbing the
    // walk over pairs_.
    events_.clear();
    for (Pair& p : pairs_) {
        if (!p.dirty) continue;
        p.dirty = false;
        bool touching = p.count > 0;
        if (touching == p.reported) continue;  // ended and began again between two hand-outs
        p.reported = touching;
        Event e;
        e.begin = touching;
        e.trigger = p.trigger;
        e.a = p.a;
        e.b = p.b;
        e.velocityA = p.velocityA;
        e.velocityB = p.velocityB;
        e.normal = p.normal;
        // An end carries no points, since those on record date from the beginning of the touch;
        // the normal is still passed on.
        e.pointCount = touching ? p.pointCount : 0;
        for (int i = 0; i < e.pointCount; ++i) e.points[i] = p.points[i];
        events_.push_back(e);
    }
    // A pair is dropped once nothing touches and its end has been handed out, which keeps the
    // linear search in Find short.
    std::erase_if(pairs_, [](const Pair& p) { return p.count == 0 && !p.reported && !p.dirty; });

    for (size_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        for (int side = 0; side < 2; ++side) {
            // Null once the collider has been destroyed; the other side still gets its event.
            Collider2D* self = (side == 0 ? e.a : e.b).get();
            if (!self) continue;
            GameObject* go = self->gameObject();
            DeliverTo(go, e, side == 0);
            Rigidbody2D* rb = self->attachedRigidbody();
            // When the collider sits on a child of its body's object, both objects hear of the
            // contact, the collider's own first. When they are the same object it is told once.
            if (rb && rb->gameObject() != go) DeliverTo(rb->gameObject(), e, side == 0);
        }
    }
    events_.clear();
}

void PhysicsWorld::DeliverTo(GameObject* go, const Event& e, bool sideA) {
    if (!go || !go->activeInHierarchy()) return;
    Collider2D* self = (sideA ? e.a : e.b).get();
    Collider2D* other = (sideA ? e.b : e.a).get();
    Hook hook = e.trigger ? (e.begin ? Hook::TriggerEnter : Hook::TriggerExit)
                          : (e.begin ? Hook::ContactBegin : Hook::ContactEnd);
    // Filled in for solid contacts only; trigger hooks receive just the other collider.
    Collision2D col;
    if (!e.trigger) {
        col.collider = other;
        col.otherCollider = self;
        col.gameObject = other ? other->gameObject() : nullptr;
        col.rigidbody = other ? other->attachedRigidbody() : nullptr;
        col.otherRigidbody = self ? self->attachedRigidbody() : nullptr;
        // The event stores both velocities, so each side gets its own view: with a at rest and b
        // falling at (0, -5), a receives (0, -5) and b receives (0, 5).
        b2Vec2 rel = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        col.relativeVelocity = {rel.x, rel.y};
        b2Vec2 n = sideA ? -e.normal : e.normal;  // from the other toward the receiver
        col.contactCount = e.pointCount;
        for (int i = 0; i < e.pointCount && i < 2; ++i) col.contacts[i] = {{e.points[i].x, e.points[i].y}, {n.x, n.y}};
        // Without points the normal goes into the first slot, where Collision2D::normal() reads
        // it.
        if (e.pointCount == 0) col.contacts[0].normal = {n.x, n.y};
    }
    const char* moment = e.trigger ? (e.begin ? "trigger enter" : "trigger exit")
                                   : (e.begin ? "contact begin" : "contact end");
    // Index loop: a hook may add components to its object, or switch the object off.
    for (size_t i = 0; i < go->components().size(); ++i) {
        // Checked again before every component, so a hook that switches the object off keeps the
        // remaining ones from being called.
        if (!go->activeInHierarchy()) return;
        Component* c = go->components()[i].get();
        if (!c->type().overrides(hook) || !c->isActiveAndEnabled()) continue;
        rt_.Guard(c, moment, [&] {
            switch (hook) {
                case Hook::TriggerEnter: c->OnTriggerEnter(other); break;
                case Hook::TriggerExit: c->OnTriggerExit(other); break;
                case Hook::ContactBegin: c->OnContactBegin(col); break;
                default: c->OnContactEnd(col); break;
            }
        });
    }
}

// --- queries -----------------------------------------------------------------------------

bool TieBefore(const Collider2D* a, const Collider2D* b) { return a->instanceId() < b->instanceId(); }

bool PhysicsWorld::OriginInside(Collider2D* c, Vec2 origin) {
    // All fixtures of the collider are asked, so an outline cut into pieces counts as one body: a
    // ray starting in one piece does not hit the side of the next.
    for (b2Fixture* f : c->fixtures_)
        if (f->TestPoint({origin.x, origin.y})) return true;
    return false;
}

// Box2D reads the return value: -1 ignores the fixture, 1 carries on at full length, and a
// fraction shortens the ray so that only nearer fixtures are still reported.
struct PhysicsWorld::RayQuery : b2RayCastCallback {
    LayerMask mask;
    Vec2 origin;
    float length = 0;
    bool all = false;
    RaycastHit2D first;
    std::vector<RaycastHit2D>* hits = nullptr;
    Collider2D* insideOf = nullptr;  // the same collider is usually reported several times
    bool insideAnswer = false;

    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (!c || f->IsSensor() || !mask.Contains(c->gameObject()->layer())) return -1;
        // The answer is kept for the last collider seen, which saves testing all its fixtures
        // again for each piece reported in a row.
        if (c != insideOf) {
            insideOf = c;
            insideAnswer = OriginInside(c, origin);
        }
        if (insideAnswer) return -1;
        RaycastHit2D h;
        h.collider = c;
        h.point = {point.x, point.y};
        h.normal = {normal.x, normal.y};
        h.fraction = fraction;
        h.distance = fraction * length;
        if (!all) {
            // Two colliders hit at the same point: the older one (lower instance id) holds it,
            // whatever order the tree reports them in. A hit at the origin does not end the walk
            // (0 would), so a tie there is settled the same way.
            if (!first.collider || fraction < first.fraction || (fraction == first.fraction && TieBefore(c, first.collider)))
                first = h;
            return first.fraction > 0 ? first.fraction : std::numeric_limits<float>::denorm_min();
        }
        // A collider made of several pieces can be reported more than once; the list keeps one
        // entry for it, with the smallest fraction.
        for (auto& e : *hits)
            if (e.collider == c) {
                if (h.fraction < e.fraction) e = h;
                return 1;
            }
        hits->push_back(h);
        return 1;
    }
};

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    Vec2 d = direction.normalized();
    // The negated comparison also turns away a distance that is not a number.
    if (d.sqrMagnitude() == 0 || !(distance > 0)) return {};
    // Builds what is waiting, so a collider added a moment ago can be hit. It does not read moved
    // transforms; those count from the next step or SyncTransforms on.
    Flush();
    RayQuery q;
    q.mask = mask;
    q.origin = origin;
    // An endless distance would put the end point at infinity and spoil the arithmetic, so the ray
    // is cut to a finite length.
    q.length = std::min(distance, 1e6f);
    b2Vec2 p1(origin.x, origin.y), p2(origin.x + d.x * q.length, origin.y + d.y * q.length);
    world_->RayCast(&q, p1, p2);
    return q.first;
}

int PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, RaycastHit2D* results, int capacity, float distance,
                             LayerMask mask) {
    Vec2 d = direction.normalized();
    if (capacity <= 0 || !results || d.sqrMagnitude() == 0 || !(distance > 0)) return 0;
    Flush();
    // A list kept by the world and reused between casts, so its contents last only until the next
    // call.
    hitScratch_.clear();
    RayQuery q;
    q.mask = mask;
    q.origin = origin;
    q.length = std::min(distance, 1e6f);
    q.all = true;
    q.hits = &hitScratch_;
    b2Vec2 p1(origin.x, origin.y), p2(origin.x + d.x * q.length, origin.y + d.y * q.length);
    world_->RayCast(&q, p1, p2);
    std::sort(hitScratch_.begin(), hitScratch_.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.fraction < b.fraction || (a.fraction == b.fraction && TieBefore(a.collider, b.collider));
    });
    // Cut only after sorting, as the tree reports hits in no useful order: with five hits and room
    // for three, the three nearest are returned.
    int n = std::min(capacity, static_cast<int>(hitScratch_.size()));
    for (int i = 0; i < n; ++i) results[i] = hitScratch_[static_cast<size_t>(i)];
    return n;
}

namespace {
// Collects the fixtures whose boxes meet the swept circle's box (the solid ones, or all).
struct SweepCallback : b2QueryCallback {
    LayerMask mask;
    bool triggers = false;
    std::vector<b2Fixture*>* found;  // the world's list, kept between casts
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (c && (triggers || !f->IsSensor()) && mask.Contains(c->gameObject()->layer())) found->push_back(f);
        return true;
    }
};
}  // namespace

RaycastHit2D PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask,
                                      bool hitTriggers, float stepLength, float phase) {
    // Gathers the fixtures near the path, then works out for each child shape how far the circle
    // gets before touching it, and keeps the smallest fraction of the path. With a step length it
    // also tests the places where a moving body would stand between steps.
    Vec2 d = direction.normalized();
    if (d.sqrMagnitude() == 0 || !(distance > 0) || !(radius > 0)) return {};
    Flush();
    float length = std::min(distance, 1e6f);
    b2Vec2 p1(origin.x, origin.y), p2(origin.x + d.x * length, origin.y + d.y * length);
    b2AABB box;
    // The box round both ends of the path, widened by the radius, holds everything the circle can
    // reach.
    box.lowerBound.Set(std::min(p1.x, p2.x) - radius, std::min(p1.y, p2.y) - radius);
    box.upperBound.Set(std::max(p1.x, p2.x) + radius, std::max(p1.y, p2.y) + radius);
    SweepCallback q;
    q.mask = mask;
    q.triggers = hitTriggers;
    sweepFound_.clear();
    q.found = &sweepFound_;
    world_->QueryAABB(&q, box);

    // The touch is found the way the solver finds a moving body's impact (b2TimeOfImpact, with
    // its target separation), and the normal is the one its contact takes there: from the
    // shape's nearest feature (a face, or an end's corner) to the circle's centre. So a shot that
    // only grazes an end within the solver's slop is no touch here either, and a rebound off an
    // end or a corner leaves along the normal the physics uses.
    b2CircleShape disc;
    disc.m_radius = radius;
    b2DistanceProxy circle;
    circle.Set(&disc, 0);
    b2Sweep moving;
    moving.localCenter.SetZero();
    // The sweep runs from start to end as time goes from 0 to 1, so a time of impact is directly a
    // fraction of the path: 0.25 on 8 m means 2 m.
    moving.c0 = p1;
    moving.c = p2;
    moving.a0 = moving.a = 0;
    moving.alpha0 = 0;
    RaycastHit2D best;
    // Larger than any fraction on the path, so the first touch found always replaces it.
    float bestLambda = 2;
    for (b2Fixture* f : sweepFound_) {
        const b2Shape* shape = f->GetShape();
        const b2Transform& at = f->GetBody()->GetTransform();
        b2Sweep still;
        still.localCenter.SetZero();
        // Start and end are the same, so the collider stands still during the sweep even if its
        // body has a velocity.
        still.c0 = still.c = at.p;
        still.a0 = still.a = at.q.GetAngle();
        still.alpha0 = 0;
        for (int32 i = 0; i < shape->GetChildCount(); ++i) {
            b2DistanceProxy proxy;
            proxy.Set(shape, i);
            // A collider the circle overlaps at the origin is passed through, like a ray's start.
            b2DistanceInput overlap;
            overlap.proxyA = proxy;
            overlap.proxyB = circle;
            overlap.transformA = at;
            overlap.transformB.Set(p1, 0);
            // Takes the circle's radius and the shape's skin into account, so a distance of 0
            // means they touch or overlap.
            overlap.useRadii = true;
            b2SimplexCache cache;
            cache.count = 0;
            b2DistanceOutput apart;
            b2Distance(&apart, &cache, &overlap);
            if (apart.distance <= 0) continue;
            b2TOIInput toi;
            toi.proxyA = proxy;
            toi.proxyB = circle;
            toi.sweepA = still;
            toi.sweepB = moving;
            toi.tMax = 1;
            b2TOIOutput hit;
            b2TimeOfImpact(&hit, &toi);
            // Any other outcome becomes 2, which lies beyond the path and is thrown out below
            // unless a step end touches.
            float t = hit.state == b2TOIOutput::e_touching ? hit.t : 2.0f;
            // A step's end within the contact's reach (the two radii) touches before the solver's
            // time of impact would: the contact exists from the next step on.
            if (stepLength > 0) {
                const float reach = radius + proxy.m_radius;
                // Only the step ends inside the shape's box grown by the reach can touch it.
                b2AABB near;
                shape->ComputeAABB(&near, at, i);
                // Clips the path, measured in metres, against the grown box one axis at a time. It
                // ends at the impact already found, as later step ends cannot come first. Moving
                // along x from 0 towards a grown box from 4 to 6 leaves the stretch from 4 to 6.
                float enter = 0, leave = std::min(t, 1.0f) * length;
                const b2Vec2 lo = near.lowerBound - b2Vec2(reach, reach), hi = near.upperBound + b2Vec2(reach, reach);
                for (int axis = 0; axis < 2 && enter <= leave; ++axis) {
                    const float o = axis ? p1.y : p1.x, dv = axis ? d.y : d.x;
                    const float a = axis ? lo.y : lo.x, b = axis ? hi.y : hi.x;
                    // Travel along the other axis never crosses this pair of sides: the path is
                    // either outside them throughout, which empties the stretch, or not limited by
                    // them. This also avoids dividing by nearly zero.
                    if (std::fabs(dv) < 1e-9f) {
                        if (o < a || o > b) enter = leave + 1;
                        continue;
                    }
                    float s0 = (a - o) / dv, s1 = (b - o) / dv;
                    if (s0 > s1) std::swap(s0, s1);
                    enter = std::max(enter, s0);
                    leave = std::min(leave, s1);
                }
                const float first = stepLength - phase;
                // The first step end at or after the entry. With steps of 0.5 and a phase of 0.2
                // the ends lie at 0.3, 0.8 and 1.3; an entry at 1.0 gives ceil(1.4) = 2 further
                // steps, so the search starts at 1.3.
                float from = first + std::ceil(std::max(0.0f, enter - first) / stepLength) * stepLength;
                for (float s = from; s <= leave; s += stepLength) {
                    // A phase as long as the step or longer puts an end at or behind the origin,
                    // which is not part of the path.
                    if (s <= 0) continue;
                    b2DistanceInput end;
                    end.proxyA = proxy;
                    end.proxyB = circle;
                    end.transformA = at;
                    end.transformB.Set(p1 + (s / length) * (p2 - p1), 0);
                    // Measures between the bare shapes, since both radii are already in the reach
                    // it is compared with.
                    end.useRadii = false;
                    // The cache still holds the result of an earlier query; a count of 0 makes
                    // b2Distance start afresh.
                    cache.count = 0;
                    b2DistanceOutput d;
                    b2Distance(&d, &cache, &end);
                    if (d.distance <= reach) {
                        // The ends are tried in order of distance, so the first that touches is
                        // the earliest.
                        t = s / length;
                        break;
                    }
                }
            }
            if (!(t <= 1) || !(t < bestLambda)) continue;
            // The nearest features of the two cores at the touch give the contact's normal.
            b2Vec2 centre = p1 + t * (p2 - p1);
            b2DistanceInput near;
            near.proxyA = proxy;
            near.proxyB = circle;
            near.transformA = at;
            near.transformB.Set(centre, 0);
            near.useRadii = false;
            cache.count = 0;
            b2DistanceOutput features;
            b2Distance(&features, &cache, &near);
            b2Vec2 n = features.pointB - features.pointA;
            // If the circle's centre lies on the shape's core there is no direction between the
            // two points, and the normal is taken straight back along the path.
            if (n.Normalize() < b2_epsilon) n = p1 - p2, n.Normalize();
            bestLambda = t;
            best.collider = ColliderOf(f);
            // The nearest point lies on the core, so it is moved out along the normal by the
            // shape's skin to reach its surface.
            best.point = {features.pointA.x + n.x * proxy.m_radius, features.pointA.y + n.y * proxy.m_radius};
            best.normal = {n.x, n.y};
            best.fraction = t;
            best.distance = t * length;
        }
    }
    return best;
}

namespace {
struct PointCallback : b2QueryCallback {
    b2Vec2 point;
    LayerMask mask;
    Collider2D** results = nullptr;
    int capacity = 0;
    int count = 0;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        // The tree only compares boxes, so TestPoint makes the decision. Box2D's edges hold no
        // point, so an edge collider is not found this way.
        if (!c || !mask.Contains(c->gameObject()->layer()) || !f->TestPoint(point)) return true;
        // The point can lie in two pieces of the same collider, which must take up only one place
        // in the results.
        for (int i = 0; i < count; ++i)
            if (results[i] == c) return true;
        results[count++] = c;
        // Returning false ends the search once the array is full, which also keeps the write above
        // within its bounds.
        return count < capacity;
    }
};
}  // namespace

namespace {
struct ShapeCallback : b2QueryCallback {
    std::vector<PhysicsWorld::WorldShape>* out = nullptr;
    std::vector<b2Fixture*> multi;  // fixtures of several children: reported once per child
    LayerMask mask;
    b2Vec2 probe;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (!c || !mask.Contains(c->gameObject()->layer())) return true;
        const b2Shape* shape = f->GetShape();
        if (shape->GetChildCount() > 1) {
            // The tree holds one entry per child and may report the fixture for each; the first
            // report already writes out all children.
            if (std::find(multi.begin(), multi.end(), f) != multi.end()) return true;
            multi.push_back(f);
        }
        const b2Transform& xf = f->GetBody()->GetTransform();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            PhysicsWorld::WorldShape w;
            w.collider = c;
            w.trigger = f->IsSensor();
            // Asked of the whole fixture, so every child of it gets the same answer.
            w.holdsProbe = f->TestPoint(probe);
            w.radius = shape->m_radius;
            b2AABB b;
            shape->ComputeAABB(&b, xf, child);
            w.box = {{b.lowerBound.x, b.lowerBound.y}, {b.upperBound.x, b.upperBound.y}};
            auto put = [&](const b2Vec2& v) {
                // Vertices are stored in the body's frame and have to go through its pose to
                // become world points.
                const b2Vec2 p = b2Mul(xf, v);
                w.points[w.count++] = {p.x, p.y};
            };
            switch (shape->GetType()) {
                case b2Shape::e_circle: {
                    // A circle is described by its centre and radius; it keeps the default kind
                    // and adds no points.
                    const b2Vec2 p = b2Mul(xf, static_cast<const b2CircleShape*>(shape)->m_p);
                    w.center = {p.x, p.y};
                    break;
                }
                case b2Shape::e_polygon: {
                    const auto* poly = static_cast<const b2PolygonShape*>(shape);
                    w.kind = PhysicsWorld::WorldShape::Kind::Polygon;
                    for (int i = 0; i < poly->m_count; ++i) put(poly->m_vertices[i]);
                    break;
                }
                case b2Shape::e_edge: {
                    const auto* e = static_cast<const b2EdgeShape*>(shape);
                    w.kind = PhysicsWorld::WorldShape::Kind::Edge;
                    put(e->m_vertex1);
                    put(e->m_vertex2);
                    break;
                }
                default: {  // a chain's child is an edge
                    b2EdgeShape e;
                    static_cast<const b2ChainShape*>(shape)->GetChildEdge(&e, child);
                    w.kind = PhysicsWorld::WorldShape::Kind::Edge;
                    put(e.m_vertex1);
                    put(e.m_vertex2);
                    break;
                }
            }
            out->push_back(w);
        }
        return true;
    }
};
}  // namespace

void PhysicsWorld::QueryShapes(Aabb2D box, LayerMask mask, Vec2 probe, std::vector<WorldShape>& out) {
    out.clear();
    // Like the casts, this builds waiting colliders but does not follow transforms moved since the
    // last sync. Box2D searches with slightly enlarged boxes, so shapes just outside the area may
    // be included; each shape's own box allows a closer test.
    Flush();
    ShapeCallback cb;
    cb.out = &out;
    cb.mask = mask;
    cb.probe = {probe.x, probe.y};
    b2AABB b;
    b.lowerBound = {box.min.x, box.min.y};
    b.upperBound = {box.max.x, box.max.y};
    world_->QueryAABB(&cb, b);
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask) {
    Collider2D* found = nullptr;
    // With room for one result the search stops at the first collider holding the point. Where
    // several overlap, the tree's order decides which one that is.
    return OverlapPointAll(point, &found, 1, mask) ? found : nullptr;
}

int PhysicsWorld::OverlapPointAll(Vec2 point, Collider2D** results, int capacity, LayerMask mask) {
    if (capacity <= 0 || !results) return 0;
    Flush();
    PointCallback cb;
    cb.point = {point.x, point.y};
    cb.mask = mask;
    cb.results = results;
    cb.capacity = capacity;
    b2AABB box;
    // A tiny box around the point, 0.1 mm to each side, only picks the candidates; it does not
    // widen the test itself.
    box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
    box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
    world_->QueryAABB(&cb, box);
    return cb.count;
}

}  // namespace glint
