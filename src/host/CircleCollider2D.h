#pragma once
// A circle collider: `radius` in the object's local space (the larger of the x and y scales
// applies), centred on `offset`.

#include "host/Collider2D.h"

namespace host {

class CircleCollider2D : public Cloneable<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;

    Shape ShapeIn(const Frame& frame) const override;
    Vec2 extent() const override { return {radius, 0.0f}; }
};

}  // namespace host
