#pragma once
// Shakes the view for a moment whenever the ship it watches loses shield or hull (a hit of any
// kind); the screen's own setting can turn shaking off.

#include "host/Behaviour.h"

class PlayerShip;

class HitShake : public host::BehaviourOf<HitShake> {
public:
    PlayerShip* ship = nullptr;
    float strength = 0.18f;  // world units
    float seconds = 0.25f;

    void RemapReferences(const host::CloneMap& map) override;

protected:
    void Update() override;

private:
    float last_ = -1.0f;  // shield plus hull at the last frame (−1: not yet seen)
};
