/*
 * Keeps a body's motion in two places: the component's own fields, and the Box2D body while it is
 * simulated as dynamic. The getters choose between them through movedByPhysics(), and the setters
 * write the field first and then Box2D when it is in charge. Forces and torques only add up here
 * until a physics step uses them.
 */
#include "host/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <numbers>

#include "host/GameObject.h"
#include "host/PhysicsWorld2D.h"
#include "host/World.h"

namespace host {

namespace {
constexpr float kRad2Deg = 180.0f / std::numbers::pi_v<float>;
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
}  // namespace

// Reads the source through its getters, so a simulated dynamic body hands over its live Box2D
// velocity and not the older field. Waiting forces and the collider list are not copied.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Cloneable(o),
      bodyType(o.bodyType),
      gravityScale(o.gravityScale),
      mass(o.mass),
      linearDrag(o.linearDrag),
      angularDrag(o.angularDrag),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {
    colliders_.reserve(kColliderRoom);
}

Rigidbody2D::Rigidbody2D() { colliders_.reserve(kColliderRoom); }

// Tests the type last applied to the Box2D body, so changing bodyType does not move the velocity's
// source until that change is applied.
bool Rigidbody2D::movedByPhysics() const { return body_ && applied_.bodyType == RigidbodyType2D::Dynamic; }

Vec2 Rigidbody2D::velocity() const {
    if (!movedByPhysics()) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (bodyType == RigidbodyType2D::Static) return;
    velocity_ = v;
    if (movedByPhysics()) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return movedByPhysics() ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (bodyType == RigidbodyType2D::Static) return;
    angularVelocity_ = degreesPerSecond;
    if (movedByPhysics()) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::AddForce(Vec2 force) {
    if (bodyType != RigidbodyType2D::Dynamic) return;
    force_ += force;
}

void Rigidbody2D::AddTorque(float torque) {
    if (bodyType != RigidbodyType2D::Dynamic) return;
    torque_ += torque;
}

Vec2 Rigidbody2D::position() const {
    if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
    const Vec3 p = transform().position();
    return {p.x, p.y};
}

// The Box2D angle is not wrapped, while EulerAngles() gives [0, 360): a quarter turn clockwise can
// read −90 in the world and 270 outside it.
float Rigidbody2D::rotation() const {
    if (body_) return body_->GetAngle() * kRad2Deg;
    return transform().rotation().EulerAngles().z;
}

void Rigidbody2D::OnEnable() { world().physics().Enlist(*this); }
void Rigidbody2D::OnDisable() { world().physics().Withdraw(*this); }
void Rigidbody2D::OnDestroy() { world().physics().Forget(*this); }

}  // namespace host
