#pragma once
// The wave spawner. Placeholder: only the members the game manager's run set-up touches exist so
// far; the full spawner replaces it.

#include "host/Behaviour.h"

class EnemySpawner : public host::BehaviourOf<EnemySpawner> {
public:
    /// Index of the playing wave.
    int currentWave = 0;
    /// Spawning is running.
    bool counting = false;
    /// Seconds since the playing wave started.
    float timer = 0.0f;
    /// Position of the next member of the playing wave to spawn.
    int currentEnemy = 0;

    /// Returns every spawned enemy and asteroid to the pool and empties the list of them.
    void DestroyAllEnemies();
    /// Sets every dead flag of the waves from `startWave` on to `b`.
    void SetAllDead(bool b, int startWave);
};
