#pragma once
// The player's ship. Placeholder: only the operations the game manager calls exist so far; the
// full ship (movement, firing, shield and hull, coin pick-up, death) replaces it.

#include "host/Behaviour.h"

class PlayerShip : public host::BehaviourOf<PlayerShip> {
public:
    /// Rebuilds the ship from its definition and fills hull and shield.
    void SetupShip();
    /// Breaks the ship apart and ends the run two seconds of game time later.
    void Die();
};
