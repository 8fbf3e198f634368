/*
 * Places a collider's offset in its body's frame, compares shapes within a tolerance, and ties the
 * lifecycle hooks to the physics world: enabling enlists the collider, disabling withdraws it and
 * destroying has it forgotten.
 */
#include "host/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "host/GameObject.h"
#include "host/PhysicsWorld2D.h"
#include "host/Rigidbody2D.h"
#include "host/World.h"

namespace host {

namespace {
bool Near(float a, float b, float eps) { return std::fabs(a - b) <= eps; }
bool Near(Vec2 a, Vec2 b, float eps) { return Near(a.x, b.x, eps) && Near(a.y, b.y, eps); }
}  // namespace

bool Collider2D::Shape::NearlyEquals(const Shape& o, float eps) const {
    return kind == o.kind && Near(center, o.center, eps) && Near(halfSize, o.halfSize, eps) &&
           Near(angle, o.angle, eps) && Near(radius, o.radius, eps);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody2D>(); }

Vec2 Collider2D::CenterIn(const Frame& f) const {
    // Scaling comes before turning: offset (1, 0) at scale (2, 2) and a quarter turn lands at (0,
    // 2) from the frame's position.
    const Vec2 local{offset.x * f.scale.x, offset.y * f.scale.y};
    const float c = std::cos(f.angle);
    const float s = std::sin(f.angle);
    return {f.position.x + c * local.x - s * local.y, f.position.y + s * local.x + c * local.y};
}

void Collider2D::OnEnable() { world().physics().Enlist(*this); }
void Collider2D::OnDisable() { world().physics().Withdraw(*this); }
void Collider2D::OnDestroy() { world().physics().Forget(*this); }

}  // namespace host
