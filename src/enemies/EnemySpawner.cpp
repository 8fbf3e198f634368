#include "enemies/EnemySpawner.h"

void EnemySpawner::DestroyAllEnemies() {}

void EnemySpawner::SetAllDead(bool, int) {}

void EnemySpawner::WaveCheck() {}
