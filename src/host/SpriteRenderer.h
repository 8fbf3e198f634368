#pragma once
// Draws a sprite at its object's place: sprite, colour tint, sorting order (higher draws on top),
// and the bounds it covers in the world.

#include "host/Color.h"
#include "host/Component.h"
#include "host/Sprite.h"
#include "host/Vec3.h"

namespace host {

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
};

class SpriteRenderer : public Cloneable<SpriteRenderer> {
public:
    /// The drawn image (owned by the world's sprite library), or null for nothing.
    Sprite* sprite = nullptr;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;

    /// The world-space box the sprite covers (its object's position, rotation ignored).
    Bounds bounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace host
