#pragma once
// What a behaviour's OnCollisionEnter2D / OnCollisionExit2D is told: the other collider and
// rigid body, and its own collider and rigid body in the contact.

#include "host/Collider2D.h"
#include "host/GameObject.h"
#include "host/Rigidbody2D.h"

namespace host {

struct Collision2D {
    /// The other collider.
    Collider2D* collider = nullptr;
    /// The other collider's rigid body, or null.
    Rigidbody2D* rigidbody = nullptr;
    /// The receiving side's own collider and rigid body.
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;

    /// The other object: its rigid body's object, or the other collider's own object.
    GameObject& gameObject() const { return rigidbody ? rigidbody->gameObject() : collider->gameObject(); }
    Transform& transform() const { return gameObject().transform(); }
};

}  // namespace host
