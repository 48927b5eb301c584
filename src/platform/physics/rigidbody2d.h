#pragma once
// A simulated body. Colliders on its object and below (down to the next body) move with it.
// Settings apply when the body is created (at the next physics step or first use after it is
// enabled); the setters change a live body.
#include "platform/scene/game_object.h"  // component.h alone does not compile on its own
#include "platform/scene/describe.h"
#include "platform/scene/math.h"
#include "platform/scene/enum_names.h"

struct b2Body;

namespace glint {

class PhysicsWorld;

// Dynamic: moved by forces and contacts; Kinematic: moved only by its velocity and moves;
// Static: never moves.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };
template <>
struct EnumNames<RigidbodyType2D> {
    static constexpr bool defined = true;
    static constexpr const char* names[] = {"Dynamic", "Kinematic", "Static"};
};

enum class ForceMode2D { Force, Impulse };  // newtons for one step, or newton-seconds at once

// A Box2D body for its object and the colliders on it and below it. Units: metres, seconds,
// kilograms, degrees. Every call works without a physics world and then does nothing (reads
// give zero or false).
class Rigidbody2D : public Component {
public:
    GLINT_COMPONENT(Rigidbody2D);
    GLINT_SETTINGS(bodyType, mass, gravityScale, linearDrag, angularDrag, freezeRotation, isBullet, simulated)
    static constexpr bool kRunsInEditMode = true;

    // --- settings ---
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;  // the shapes give the distribution, this the total
    float gravityScale = 1.0f;  // times the project's gravity
    float linearDrag = 0.0f;    // Box2D's linear damping, per second
    float angularDrag = 0.05f;  // and angular damping
    bool freezeRotation = false;  // contacts and torques never turn it
    bool isBullet = false;  // continuous collision against other moving bodies too
    bool simulated = true;  // false: out of the world (no contacts, no motion) until set again

    ~Rigidbody2D() override;

    Vec2 velocity();  // m/s
    // m/s; ignored on a static body, refused (told once, the velocity kept) when not finite.
    void setVelocity(Vec2 v);
    float angularVelocity();  // degrees per second, counter-clockwise positive
    void setAngularVelocity(float degreesPerSecond);
    Vec2 position();   // the body's world position, as of the last step or set
    float rotation();  // degrees
    // A force lasts one physics step: call it from OnPhysicsStep to keep pushing.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);  // N*m; dynamic bodies only
    // Moves the body to the point during the next step (kinematic bodies sweep, others jump).
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);  // the same for its rotation
    void Sleep();    // Box2D stops simulating it until something touches or wakes it
    void WakeUp();
    bool IsAwake();  // false without a body
    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    RigidbodyType2D getBodyType() const { return bodyType; }
    // The setters take effect in the world at once (the setting changes even without one).
    void setBodyType(RigidbodyType2D type);
    void setSimulated(bool s);
    void setMass(float m);  // kg; outside limits.h's range refused (told once) and the last mass kept
    void setGravityScale(float g);

    void OnEnable() override;   // joins the world
    // Mass above 0 and drags and gravity scale within limits.h's ranges.
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;
    void OnDisable() override;  // leaves the world

private:
    friend class PhysicsWorld;
    b2Body* Body();  // builds pending physics state first; nullptr without a world

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    uint64_t syncedVersion_ = 0;
    float syncedX_ = 0, syncedY_ = 0, syncedAngle_ = 0;  // the pose last exchanged with the transform
    bool hasMove_ = false, hasMoveRotation_ = false;
    Vec2 movePosition_;
    float moveRotation_ = 0;
    Vec2 velocityBeforeMove_;
    float angularBeforeMove_ = 0;
    bool massDirty_ = false;
    // Refused run-time values, each told once (platform/scene/refusal.h).
    bool toldMass_ = false, toldInertia_ = false, toldPosition_ = false, toldVelocity_ = false;
};

}  // namespace glint
