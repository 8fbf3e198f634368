#pragma once
// The result of a 2D ray cast: the first collider hit, where, and which object it belongs to.
// Empty (false) when nothing was hit.

#include "host/Collider2D.h"
#include "host/GameObject.h"
#include "host/Rigidbody2D.h"
#include "host/Vec2.h"

namespace host {

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    /// The rigid body the collider belongs to, or null for a static collider.
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point{};
    /// The surface normal at the point; the reverse of the ray for a ray that starts inside.
    Vec2 normal{};
    float distance = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
    /// The object hit: the rigid body's object, or the collider's own object when it has none.
    GameObject* gameObject() const {
        if (rigidbody) return &rigidbody->gameObject();
        return collider ? &collider->gameObject() : nullptr;
    }
};

}  // namespace host
