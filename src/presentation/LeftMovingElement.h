#pragma once
// Slides its object toward world −x by world speed × `speedMultiplier` each frame, whatever its
// rotation, for ever. A fresh one does not move until it is given a pace.

#include "host/Behaviour.h"

class LeftMovingElement : public host::BehaviourOf<LeftMovingElement> {
public:
    float speedMultiplier = 0.0f;

protected:
    void Update() override;
};
