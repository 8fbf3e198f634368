#pragma once
// The player's homing rocket: from standstill on each activation it speeds up linearly and turns,
// without a rate limit, about the depth axis toward its target. The target is kept when the rocket
// goes back to the pool, so a rocket taken again homes on its old target unless given a new one.

#include "host/Behaviour.h"

namespace host {
class Transform;
}

class Missile : public host::BehaviourOf<Missile> {
public:
    bool isMoving = false;
    /// Acceleration in units per second per second.
    float speedIncrement = 1.0f;
    /// Current speed in units per second.
    float speedIncrease = 0.0f;
    /// What the rocket homes on; set by the ship, never cleared.
    host::Transform* target = nullptr;

    /// The same as the activation step.
    void Setup();

protected:
    void OnEnable() override;
    void Update() override;
};
