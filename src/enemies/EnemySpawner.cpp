#include "enemies/EnemySpawner.h"

void EnemySpawner::DestroyAllEnemies() {}
