/*
 * Measures the sprite's box on demand, and lists the renderer with its world from OnEnable until
 * OnDisable.
 */
#include "host/SpriteRenderer.h"

#include <cmath>

#include "host/World.h"

namespace host {

Bounds SpriteRenderer::bounds() const {
    const Transform& t = transform();
    const Vec2 size = sprite ? sprite->worldSize() : Vec2{};
    const Vec3 s = t.lossyScale();
    // Extents are half sizes, and fabs keeps them non-negative under a mirroring scale: width 2 at
    // scale -3 gives 3.
    return {t.position(), {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, 0.0f}};
}

void SpriteRenderer::OnEnable() { world().spriteRenderers().Add(this); }
void SpriteRenderer::OnDisable() { world().spriteRenderers().Remove(this); }

}  // namespace host
