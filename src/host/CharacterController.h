#pragma once
// Ground-plane character movement: moves its object at a velocity each frame, the host adding
// gravity that pulls it down to the ground height (y = groundHeight) where it rests.

#include "host/Component.h"
#include "host/Vec3.h"

namespace host {

class CharacterController : public Cloneable<CharacterController> {
public:
    float gravity = 9.81f;
    float groundHeight = 0.0f;

    /// Moves for this frame at `velocity` (units per second; its y is ignored, gravity acts).
    void SimpleMove(Vec3 velocity);
    bool isGrounded() const { return grounded_; }
    Vec3 velocity() const { return velocity_; }

private:
    float fallSpeed_ = 0.0f;
    bool grounded_ = false;
    Vec3 velocity_{};
};

}  // namespace host
