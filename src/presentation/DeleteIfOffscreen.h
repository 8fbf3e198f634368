#pragma once
// Returns its object to the pool once it leaves a box in world units (strictly outside: a
// position on an edge is inside). A coin is first taken off the game manager's list of coins
// lying in the field.

#include "host/Behaviour.h"

class DeleteIfOffscreen : public host::BehaviourOf<DeleteIfOffscreen> {
public:
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    bool isCoin = false;

protected:
    void Update() override;
};
