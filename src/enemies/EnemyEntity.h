#pragma once
// An enemy ship. Placeholder: only what the player's ship reads exists so far; the full enemy
// (guns, damage, death, actions) replaces it.

#include "host/Behaviour.h"

class EnemyEntity : public host::BehaviourOf<EnemyEntity> {
public:
    /// Damage the player's ship takes when it touches this ship.
    float damageTakenWhenTouch = 10.0f;
};
