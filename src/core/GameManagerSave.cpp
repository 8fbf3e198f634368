// The game manager's save file: writing and reading the save record, and wiping it.
#include "core/GameManager.h"

void GameManager::Save() {}

void GameManager::Load() {}

void GameManager::DeleteAllData() {}
