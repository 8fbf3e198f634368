#pragma once
// The ship's wreck: on each activation it shows the ship's body and gun and gives every part a
// random push and spin (whole numbers in [−limit, limit − 1]) as forces over the next physics
// step. It does nothing per frame and does not put its parts back.

#include <vector>

#include "host/Behaviour.h"

namespace host {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace host

class PlayerShip;

class Death : public host::BehaviourOf<Death> {
public:
    PlayerShip* pShip = nullptr;
    host::SpriteRenderer* body = nullptr;
    host::SpriteRenderer* gun = nullptr;
    std::vector<host::Rigidbody2D*> parts;
    int forceLimit = 0;
    int torqueLimit = 0;

    void RemapReferences(const host::CloneMap& map) override;

protected:
    void OnEnable() override;
};
