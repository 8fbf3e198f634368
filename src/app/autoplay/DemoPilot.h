#pragma once
// Flies the player's ship without a player (headless runs, `--autopilot`): it steers through the
// game's input (the "Vertical" axis) toward the nearest ship or asteroid ahead and keeps the fire key pressed
// while one is roughly in line. It reads only the scene and the ship's input, never game state.

#include "host/Behaviour.h"

class EnemySpawner;
class PlayerShip;

class DemoPilot : public host::BehaviourOf<DemoPilot> {
public:
    // Non-owning references into the scene, set by the scene assembly.
    PlayerShip* ship = nullptr;
    EnemySpawner* spawner = nullptr;

protected:
    void Update() override;

private:
    void Steer(float vertical);
    float steering_ = 0.0f;
};
