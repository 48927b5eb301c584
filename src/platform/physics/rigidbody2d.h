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

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
template <>
struct EnumNames<RigidbodyType2D> {
    static constexpr bool defined = true;
    static constexpr const char* names[] = {"Dynamic", "Kinematic", "Static"};
};

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    GLINT_COMPONENT(Rigidbody2D);
    GLINT_SETTINGS(bodyType, mass, gravityScale, linearDrag, angularDrag, freezeRotation, isBullet, simulated)
    static constexpr bool kRunsInEditMode = true;

    // --- settings ---
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;  // the shapes give the distribution, this the total
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    bool isBullet = false;  // continuous collision against other moving bodies too
    bool simulated = true;

    ~Rigidbody2D() override;

    Vec2 velocity();
    void setVelocity(Vec2 v);
    float angularVelocity();  // degrees per second, counter-clockwise positive
    void setAngularVelocity(float degreesPerSecond);
    Vec2 position();
    float rotation();  // degrees
    // A force lasts one physics step: call it from OnPhysicsStep to keep pushing.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to the point during the next step (kinematic bodies sweep, others jump).
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);
    void Sleep();
    void WakeUp();
    bool IsAwake();
    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    RigidbodyType2D getBodyType() const { return bodyType; }
    void setBodyType(RigidbodyType2D type);
    void setSimulated(bool s);
    void setMass(float m);
    void setGravityScale(float g);

    void OnEnable() override;
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;
    void OnDisable() override;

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
