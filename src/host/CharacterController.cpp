/*
 * Moves an object by a horizontal velocity while gravity builds up its fall speed, until it lands
 * on a flat ground height; the vertical part of the given velocity is ignored.
 */
#include "host/CharacterController.h"

#include "host/World.h"

namespace host {

void CharacterController::SimpleMove(Vec3 v) {
    const float dt = world().time().deltaTime();
    Vec3 p = transform().position();
    fallSpeed_ += gravity * dt;
    p.x += v.x * dt;
    p.z += v.z * dt;
    p.y -= fallSpeed_ * dt;
    grounded_ = p.y <= groundHeight;
    if (grounded_) {
        p.y = groundHeight;
        fallSpeed_ = 0.0f;
    }
    velocity_ = {v.x, grounded_ ? 0.0f : -fallSpeed_, v.z};
    transform().SetPosition(p);
}

}  // namespace host
