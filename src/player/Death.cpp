/*
 * Dresses the wreck in its ship's graphics and throws its parts about each time it is activated.
 */
#include "player/Death.h"

#include "host/CloneMap.h"
#include "host/Rigidbody2D.h"
#include "host/SpriteRenderer.h"
#include "host/World.h"
#include "player/PlayerShip.h"
#include "player/PlayerShipData.h"

// Covers the wreck's own body, gun and parts; pShip is not remapped here.
void Death::RemapReferences(const host::CloneMap& map) {
    map(body);
    map(gun);
    map.RemapAll(parts);
}

void Death::OnEnable() {
    // 1. The ship's own body and gun.
    const PlayerShipData* d = pShip ? pShip->pShipData : nullptr;
    if (body) body->sprite = d ? d->bodyGraphic : nullptr;
    if (gun) gun->sprite = d ? d->gunGraphic : nullptr;
    // 2. A push and a spin for every part, where it now is.
    host::Chance& rng = world().chance();
    for (host::Rigidbody2D* part : parts) {
        // All three numbers are drawn before the null check, so an empty slot uses up as much of
        // the random sequence as a filled one.
        const int fx = rng.Range(-forceLimit, forceLimit);
        const int fy = rng.Range(-forceLimit, forceLimit);
        const int t = rng.Range(-torqueLimit, torqueLimit);
        if (!part) continue;
        part->AddForce({static_cast<float>(fx), static_cast<float>(fy)});
        part->AddTorque(static_cast<float>(t));
    }
}
