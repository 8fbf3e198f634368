#include "player/Missile.h"

#include "host/World.h"

void Missile::Setup() {
    isMoving = true;
    speedIncrease = 0.0f;
}

void Missile::OnEnable() { Setup(); }

void Missile::Update() {
    if (!isMoving) return;
    host::Transform& t = transform();
    // Heading: the look rotation toward the target, kept to a turn about the depth axis.
    if (target) {
        const host::Vec3 d = target->position() - t.position();
        const host::Vec3 up = t.TransformDirection(host::Vec3::Up());
        const host::Quaternion q = host::Quaternion::LookRotation(d, up);
        t.SetRotation(host::Quaternion{0.0f, 0.0f, q.z, q.w}.Normalized());
    } else {
        t.SetRotation(host::Quaternion::Identity());
    }
    // Speed, then the move along the rocket's own x axis.
    const float dt = world().time().deltaTime();
    speedIncrease += dt * speedIncrement;
    t.SetPosition(t.position() + t.TransformDirection(host::Vec3::Right()) * (speedIncrease * dt));
}
