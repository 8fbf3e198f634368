#pragma once
// Deactivates its object once more than `whenToDisable` seconds of game time have passed since its
// last activation; the clock stops at the deactivation.
// No shipped scene places it (the pool's effects keep their own lifetimes); it is meant for a
// one-shot pop-up or flash that hides itself after its animation.

#include "host/Behaviour.h"

class DisableAfterAnimation : public host::BehaviourOf<DisableAfterAnimation> {
public:
    float whenToDisable = 0.0f;
    /// Seconds since the last activation.
    float timer = 0.0f;
    /// The lifetime is running.
    bool counting = false;

protected:
    void OnEnable() override {
        timer = 0.0f;
        counting = true;
    }
    void Update() override;
};
