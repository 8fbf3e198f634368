// The game manager's daily-challenge steps. Only the display refresh the ship's run end calls is
// here so far; drawing, binding and the chest come with the daily challenges.
#include "core/GameManager.h"

void GameManager::SetupDailyDisplay() {}
