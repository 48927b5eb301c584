/*
 * Ties a scene component to its Box2D body: enabling hands it to the PhysicsWorld, disabling or
 * destroying takes it out again. Reads, velocity changes, forces and sleep calls go through
 * Body(), which may flush the world to get the body, and they cope with getting none. The property
 * setters at the end store the field first and touch Box2D only if a body already exists. Angles
 * and angular speeds are degrees here and radians in Box2D.
 */
#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/scene/log.h"
#include "platform/scene/refusal.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint {

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->RemoveBody(this);
}

void Rigidbody2D::OnEnable() {
    if (auto* w = runtime().GetSystem<PhysicsWorld>()) w->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveBody(this);
}

// Can still return null after the flush, so callers test the result.
b2Body* Rigidbody2D::Body() {
    if (!world_) return nullptr;
    if (!body_) world_->Flush();
    return body_;
}

Vec2 Rigidbody2D::velocity() {
    b2Body* b = Body();
    if (!b) return {};
    b2Vec2 v = b->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (b2Body* b = Body()) {
        if (bodyType == RigidbodyType2D::Static) return;
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            TellRefused(toldVelocity_,
                        "velocity (" + RefusedNumber(v.x) + ", " + RefusedNumber(v.y) + ") refused; it keeps its velocity",
                        DescribeComponent(this));
            return;
        }
        b->SetLinearVelocity({v.x, v.y});
        // A zero velocity leaves a sleeping body asleep.
        if (v.x != 0 || v.y != 0) b->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() {
    b2Body* b = Body();
    return b ? b->GetAngularVelocity() * mathf::kRad2Deg : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (b2Body* b = Body()) {
        if (bodyType == RigidbodyType2D::Static) return;
        b->SetAngularVelocity(degreesPerSecond * mathf::kDeg2Rad);
        if (degreesPerSecond != 0) b->SetAwake(true);
    }
}

Vec2 Rigidbody2D::position() {
    if (b2Body* b = Body()) return {b->GetPosition().x, b->GetPosition().y};
    return transform()->position().xy();
}

float Rigidbody2D::rotation() {
    // Box2D does not wrap its angle: one and a quarter turns read as 450, not 90.
    if (b2Body* b = Body()) return b->GetAngle() * mathf::kRad2Deg;
    return transform()->eulerAngles().z;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    b2Body* b = Body();
    if (!b || b->GetType() != b2_dynamicBody) return;
    if (!std::isfinite(force.x) || !std::isfinite(force.y)) {
        TellRefused(toldVelocity_, "force (" + RefusedNumber(force.x) + ", " + RefusedNumber(force.y) + ") refused",
                    DescribeComponent(this));
        return;
    }
    // A force acts over the coming step, an impulse at once: on a mass of 2, an impulse of 6 adds
    // 3 to the velocity, while a force of 6 over a 0.02 s step adds 0.06.
    if (mode == ForceMode2D::Force) b->ApplyForceToCenter({force.x, force.y}, true);
    else b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* b = Body();
    if (!b || b->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Force) b->ApplyTorque(torque, true);
    else b->ApplyAngularImpulse(torque, true);
}

// Only records the target, so position() still reads the old place right after; a second call
// replaces the first target.
void Rigidbody2D::MovePosition(Vec2 p) {
    if (!Body()) return;
    hasMove_ = true;
    movePosition_ = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!Body()) return;
    hasMoveRotation_ = true;
    moveRotation_ = degrees;
}

void Rigidbody2D::Sleep() {
    if (b2Body* b = Body()) b->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = Body()) b->SetAwake(true);
}

bool Rigidbody2D::IsAwake() {
    b2Body* b = Body();
    return b && b->IsAwake();
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    bodyType = type;
    // Tests body_ rather than calling Body(), so setting a property never forces a flush.
    if (body_ && world_) world_->ApplyBodySettings(this);
}

void Rigidbody2D::setSimulated(bool s) {
    simulated = s;
    if (body_ && world_) world_->ApplyBodySettings(this);
}

void Rigidbody2D::setMass(float m) {
    mass = m;
    if (body_ && world_) world_->ApplyMass(this);
}

void Rigidbody2D::setGravityScale(float g) {
    gravityScale = g;
    if (body_) body_->SetGravityScale(g);
}

}  // namespace glint
