#include "host/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/World.h"

namespace host {

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    emitted_ += count;
    lastBurst_ = count;
    ++bursts_;
    world().particles().Spawn(*this, transform().position().xy(), count);
}

float ParticleField::Random() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleField::Spawn(const ParticleSystem& s, Vec2 at, int count) {
    constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i < count; ++i) {
        Particle& p = particles_[next_];
        next_ = (next_ + 1) % kCapacity;
        if (!p.alive()) ++alive_;
        const float heading = (s.direction + (Random() - 0.5f) * s.spread) * kRad;
        const float speed = s.speedMin + (s.speedMax - s.speedMin) * Random();
        const Vec2 dir{std::cos(heading), std::sin(heading)};
        p.position = at + dir * (s.radius * Random());
        p.velocity = dir * speed;
        p.age = 0.0f;
        p.life = std::max(0.01f, s.lifeMin + (s.lifeMax - s.lifeMin) * Random());
        p.angle = s.alignToVelocity ? heading / kRad : Random() * 360.0f;
        p.spin = (Random() * 2.0f - 1.0f) * s.spin;
        p.sizeStart = s.sizeStart;
        p.sizeEnd = s.sizeEnd;
        p.colorStart = s.colorStart;
        p.colorEnd = s.colorEnd;
        p.drag = std::max(0.0f, s.drag);
        p.sprite = s.sprite;
        p.additive = s.additive;
        p.align = s.alignToVelocity;
    }
}

void ParticleField::Advance(float seconds) {
    if (alive_ == 0 || !(seconds > 0.0f)) return;
    for (Particle& p : particles_) {
        if (!p.alive()) continue;
        p.age += seconds;
        if (p.age >= p.life) {
            p.life = 0.0f;
            --alive_;
            continue;
        }
        p.velocity = p.velocity * std::max(0.0f, 1.0f - p.drag * seconds);
        p.position = p.position + p.velocity * seconds;
        p.angle += p.spin * seconds;
    }
}

void ParticleField::Clear() {
    for (Particle& p : particles_) p.life = 0.0f;
    alive_ = 0;
}

}  // namespace host
