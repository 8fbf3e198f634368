/*
 * Scales the box's size by the frame, ignoring the sign of a mirrored scale and keeping each half
 * extent at least kMinExtent.
 */
#include "host/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

namespace host {

Collider2D::Shape BoxCollider2D::ShapeIn(const Frame& f) const {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.center = CenterIn(f);
    s.halfSize = {std::max(std::fabs(size.x * f.scale.x) * 0.5f, kMinExtent),
                  std::max(std::fabs(size.y * f.scale.y) * 0.5f, kMinExtent)};
    s.angle = f.angle;
    return s;
}

}  // namespace host
