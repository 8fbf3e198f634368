/*
 * Each enabling draws a new random pitch, so a pooled shot can sound different on every reuse.
 * Each frame then moves the shot and checks its position.
 */
#include "player/Projectile.h"

#include "core/PoolingSystemExtensions.h"
#include "host/AudioSource.h"
#include "host/CloneMap.h"
#include "host/SpriteRenderer.h"
#include "host/World.h"

void Projectile::ChangeSprite(host::Sprite* s) {
    if (spriteRend) spriteRend->sprite = s;
}

void Projectile::RemapReferences(const host::CloneMap& map) {
    map(aSource);
    map(spriteRend);
}

void Projectile::OnEnable() {
    const float pitch = world().chance().Range(minPitch, maxPitch);
    if (aSource) aSource->pitch = pitch;
}

void Projectile::Update() {
    // A fixed step per frame: the shot's speed on screen follows the frame rate.
    transform().Translate({projectileSpeed, 0.0f, 0.0f});
    const float x = transform().position().x;
    // The limit is symmetric: with 10, a shot at 10.2 or at -10.2 goes back to the pool, while one
    // at exactly 10 flies on.
    const auto limit = static_cast<float>(rightLimit);
    if (x > limit || x < -limit) PoolingSystemExtensions::DestroyAPS(&gameObject());
}
