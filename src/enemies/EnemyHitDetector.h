#pragma once
// The trigger area of an enemy ship, on a child of the ship: passes the player's laser, rocket and
// rocket-blast hits on to the ship.

#include "host/Behaviour.h"

class EnemyEntity;

class EnemyHitDetector : public host::BehaviourOf<EnemyHitDetector> {
public:
    /// The ship whose collider child this is (editor value).
    EnemyEntity* enemyScript = nullptr;

    void RemapReferences(const host::CloneMap& map) override;

protected:
    void OnTriggerEnter2D(host::Collider2D& other) override;
};
