#pragma once
// Slides its object left along its own axes by world speed × `speedMultiplier` each frame, for
// ever (a fixed step per frame).

#include "host/Behaviour.h"

class BackgroundConveyor;

class BackgroundPan : public host::BehaviourOf<BackgroundPan> {
public:
    /// Not used by the pan.
    BackgroundConveyor* bgConveyor = nullptr;
    float speedMultiplier = 1.0f;

protected:
    void Update() override;
};
