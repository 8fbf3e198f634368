/*
 * Works out the circle in its body's frame, taking sizes without sign so a mirrored object keeps a
 * positive radius.
 */
#include "host/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace host {

Collider2D::Shape CircleCollider2D::ShapeIn(const Frame& f) const {
    Shape s;
    s.kind = Shape::Kind::Circle;
    s.center = CenterIn(f);
    s.radius = std::max(std::fabs(radius) * std::max(std::fabs(f.scale.x), std::fabs(f.scale.y)), kMinExtent);
    return s;
}

}  // namespace host
