#pragma once
// A rectangle collider: `size` in the object's local space, centred on `offset`.

#include "host/Collider2D.h"

namespace host {

class BoxCollider2D : public Cloneable<BoxCollider2D, Collider2D> {
public:
    Vec2 size{1.0f, 1.0f};

    Shape ShapeIn(const Frame& frame) const override;
    Vec2 extent() const override { return size; }
};

}  // namespace host
