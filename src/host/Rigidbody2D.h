#pragma once
// A 2D rigid body. The colliders on its object and on children without a nearer rigid body are
// its shapes. It takes part in the physics world while it is active and enabled; an object made
// inactive drops out and comes back where its transform then is; a dynamic body comes back at
// rest (a pooled object taken again does not carry the motion of its last use), a kinematic one
// with its own velocity.
//
// Body types:
// - Dynamic: moved by the physics step (gravity times gravityScale, forces, collisions); its
//   position and rotation are written to the transform after each step. Moving its transform
//   by hand places it there before the next step.
// - Kinematic: driven by its transform (and by its velocity, if one is set), placed there
//   before each step. Never pushed by a collision; pushes dynamic bodies as if of infinite mass.
//   Reports contacts with every other collider, whatever that one's kind.
// - Static: follows its transform like a collider without a rigid body.
//
// Forces and torques are continuous: what is added before a step acts over that step only
// (velocity changes by force / mass × step time), then it is gone.

#include <cstdint>
#include <vector>

#include "host/Component.h"
#include "host/Vec2.h"

class b2Body;

namespace host {

class Collider2D;
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Cloneable<Rigidbody2D> {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1.0f;
    /// Mass of a dynamic body; its shapes only spread it (rotational inertia).
    float mass = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;

    Rigidbody2D();
    /// Copies the settings and the velocity, not the place in the physics world.
    Rigidbody2D(const Rigidbody2D& o);

    /// Units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Adds a force (at the centre of mass) for the next physics step. Dynamic bodies only.
    void AddForce(Vec2 force);
    /// Adds a torque for the next physics step. Dynamic bodies only.
    void AddTorque(float torque);

    /// The body's world position and rotation (degrees) as of the last physics step, or its
    /// transform's while it is not in the physics world.
    Vec2 position() const;
    float rotation() const;
    /// Whether the body is in the physics world now.
    bool simulated() const { return body_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;

    /// In the world as a dynamic body: Box2D holds the velocity.
    bool movedByPhysics() const;

    /// The settings the Box2D body was last given, to notice changes of the public fields.
    struct Applied {
        RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
        float gravityScale = 1.0f;
        float mass = 1.0f;
        float linearDrag = 0.0f;
        float angularDrag = 0.0f;
        bool operator==(const Applied&) const = default;
    };

    b2Body* body_ = nullptr;
    Applied applied_{};
    Vec2 velocity_{};               // kept while out of the world; a kinematic body's own motion
    float angularVelocity_ = 0.0f;  // degrees per second, as velocity_
    Vec2 force_{};                  // waiting for the next step
    float torque_ = 0.0f;
    Vec2 writtenPosition_{};        // the pose last written to (or read from) the transform
    float writtenAngle_ = 0.0f;     // radians
    bool pending_ = false;
    uint16_t categories_ = 0;       // collision categories of its colliders, as of the last step
    uint64_t poseVersion_ = ~uint64_t{0};  // its transform's version when writtenPosition_ was read
    std::vector<Collider2D*> colliders_;   // its colliders in the world, in the order they joined
    static constexpr size_t kColliderRoom = 4;  // reserved, so that joining allocates nothing
};

}  // namespace host
