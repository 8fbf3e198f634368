#pragma once
// Deactivates its object (giving a pooled copy back) once more than `whenToSelfDestruct` seconds
// of game time have passed since its last activation.

#include "host/Behaviour.h"

class SelfDestruction : public host::BehaviourOf<SelfDestruction> {
public:
    /// Seconds since the last activation; left where it stands at the deactivation.
    float timer = 0.0f;
    float whenToSelfDestruct = 0.0f;

protected:
    void OnEnable() override { timer = 0.0f; }
    void Update() override;
};
