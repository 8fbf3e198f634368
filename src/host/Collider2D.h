#pragma once
// The base of the 2D colliders. A collider lies in the world's XY plane: its object's world
// position and its rotation about the depth axis place it, its object's world scale sizes it,
// and rotations about the other two axes are ignored.
//
// A collider belongs to the nearest Rigidbody2D on its own object or a parent; without one it is
// static. It takes part in the physics world while it is active and enabled (it joins at the
// next physics step or query, where its transform then is). Disabling it ends its contacts at
// once; enabling it again makes contacts that are still under way begin anew. A collider moved
// under another rigid body while enabled stays with its old one until it is next enabled.

#include <cstdint>

#include "host/Component.h"
#include "host/Vec2.h"

class b2Body;
class b2Fixture;

namespace host {

class Rigidbody2D;
class PhysicsWorld2D;

class Collider2D : public Component {
public:
    /// A trigger reports contacts (OnTriggerEnter2D/Exit2D) and never pushes or is pushed.
    bool isTrigger = false;
    /// Centre of the shape in the object's local space.
    Vec2 offset{};
    /// Collision filter: two colliders make contact only if each one's category has a bit in the
    /// other's mask. By default every collider is of category 1 and meets every category. Rays
    /// ignore the filter. A change takes effect at the next physics step.
    uint16_t categoryBits = 0x0001;
    uint16_t maskBits = 0xFFFF;

    /// The nearest Rigidbody2D on this object or a parent, or null (a static collider).
    Rigidbody2D* attachedRigidbody() const;
    /// Whether the collider is in the physics world now.
    bool simulated() const { return proxy_ >= 0; }

    /// Where a collider sits on its body: its position and angle (radians) in the body's frame,
    /// and its object's world scale.
    struct Frame {
        Vec2 position{};
        float angle = 0.0f;
        Vec2 scale{1.0f, 1.0f};
    };
    /// The shape in its body's frame, as Box2D is given it.
    struct Shape {
        enum class Kind : uint8_t { Box, Circle };
        Kind kind = Kind::Box;
        Vec2 center{};
        Vec2 halfSize{};  // boxes
        float angle = 0.0f;
        float radius = 0.0f;  // circles
        bool NearlyEquals(const Shape& o, float eps) const;
    };
    virtual Shape ShapeIn(const Frame& frame) const = 0;
    /// The size field that ShapeIn reads besides `offset` (a box's size; a circle's radius in x).
    virtual Vec2 extent() const = 0;
    /// Box2D cannot take shapes without area: smaller half sizes and radii are kept at this.
    static constexpr float kMinExtent = 0.001f;

protected:
    Collider2D() = default;
    /// Copies the settings, not the place in the physics world.
    Collider2D(const Collider2D& o)
        : Component(o), isTrigger(o.isTrigger), offset(o.offset), categoryBits(o.categoryBits), maskBits(o.maskBits) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// `offset` placed by the frame: scaled, turned and moved into the body's frame.
    Vec2 CenterIn(const Frame& frame) const;

private:
    friend class PhysicsWorld2D;
    int32_t proxy_ = -1;           // its handle in the trigger broad phase, while in the world
    uint32_t serial_ = 0;          // given once, when it first joins: orders its trigger pairs
    b2Fixture* fixture_ = nullptr; // solid colliders only: Box2D's fixture
    Rigidbody2D* body_ = nullptr;  // the rigid body it belongs to in the world
    b2Body* ownBody_ = nullptr;    // the static body of a solid collider without a rigid body
    bool lone_ = false;            // in the world without a rigid body
    Shape shape_{};                // what the fixture and the proxy were last built from
    bool sensor_ = false;          // the trigger flag it joined with
    uint64_t shapeVersion_ = ~uint64_t{0};  // its transform's version when shape_ was worked out
    Vec2 shapeScale_{};                     // its world scale then
    Vec2 shapeOffset_{};                    // and the fields it was worked out from
    Vec2 shapeExtent_{};
    uint16_t appliedCategory_ = 0x0001;  // the filter the fixture was last given
    uint16_t appliedMask_ = 0xFFFF;
    bool pending_ = false;         // waiting for the physics world to place it
};

}  // namespace host
