#include "player/PlayerShip.h"

void PlayerShip::SetupShip() {}

void PlayerShip::Die() {}
