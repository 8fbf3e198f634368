#pragma once
// Moves a character on the ground plane from the "Horizontal" and "Vertical" input axes, through
// the character-movement component on the same object (found before the first frame).
// No shipped scene places it (the ship steers itself, PlayerShip); it is meant for a scene with a
// walking character.

#include "host/Behaviour.h"
#include "host/Vec3.h"

namespace host {
class CharacterController;
}

class CharController : public host::BehaviourOf<CharController> {
public:
    host::CharacterController* charController = nullptr;
    /// The last direction read from input.
    host::Vec3 direction{};
    /// Units per second.
    float speed = 0.0f;
    /// Declared; nothing reads it.
    float runSpeedMultiplier = 0.0f;

protected:
    void Start() override;
    void Update() override;
};
