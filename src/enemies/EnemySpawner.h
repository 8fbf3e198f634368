#pragma once
// The wave spawner. Placeholder: only the members the game manager's run set-up touches exist so
// far; the full spawner replaces it.

#include <vector>

#include "host/Behaviour.h"

namespace host {
class GameObject;
}

struct Wave;

class EnemySpawner : public host::BehaviourOf<EnemySpawner> {
public:
    /// Every ship and asteroid spawned for the waves.
    std::vector<host::GameObject*> enemiesToDisable;
    /// The current wave list.
    std::vector<Wave*> enemyWaves;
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
    /// Ends the playing wave when every member spawned so far is gone.
    void WaveCheck();
};
