#include "app/scene/HitShake.h"

#include "host/CloneMap.h"
#include "host/World.h"
#include "player/PlayerShip.h"

void HitShake::RemapReferences(const host::CloneMap& map) { map.Remap(ship); }

void HitShake::Update() {
    if (!ship) return;
    const float now = ship->currentHealth + ship->currentShield;
    // A rise is a new run or a recharging shield; only a loss is a hit.
    if (last_ >= 0.0f && now < last_ - 1e-3f) world().screen().Shake(strength, seconds);
    last_ = now;
}
