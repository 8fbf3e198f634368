/*
 * Starts bursts of particles and retires them when their time is up. Emit counts the burst and
 * hands the system's settings to the world's ParticleField, whose Spawn copies them into a fixed
 * ring of slots. Nothing moves a particle afterwards: Position and T work from its birth values
 * and the time given, and Update only frees slots.
 */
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
    world().particles().Spawn(*this, transform().position().xy(), count, world().time().time());
}

// A 32-bit xorshift: the seed must never be 0, which would stay 0 for good. The top 24 bits fit a
// float exactly, so the result stays below 1.
float ParticleField::Random() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

float ParticleField::Particle::T(double now) const {
    if (life <= 0.0f) return 1.0f;
    const float t = Age(now) / life;
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

Vec2 ParticleField::Particle::Position(double now) const {
    const float age = std::max(0.0f, Age(now));
    // Speed falls as e^(−drag·t); the distance covered is its integral.
    const float travel = drag > 1e-4f ? (1.0f - std::exp(-drag * age)) / drag : age;
    return origin + velocity * travel;
}

void ParticleField::Spawn(const ParticleSystem& s, Vec2 at, int count, double now) {
    constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i < count; ++i) {
        Particle& p = particles_[next_];
        next_ = (next_ + 1) % kCapacity;
        // Tested before the slot is overwritten: replacing a live particle leaves the count
        // unchanged.
        if (!p.alive()) ++alive_;
        const float heading = (s.direction + (Random() - 0.5f) * s.spread) * kRad;
        const float speed = (s.speedMin + (s.speedMax - s.speedMin) * Random()) * s.scale;
        const Vec2 dir{std::cos(heading), std::sin(heading)};
        p.origin = at + dir * (s.radius * s.scale * Random());
        p.velocity = dir * speed;
        p.birth = now;
        // The floor keeps life above 0, which would mark the slot as free.
        p.life = std::max(0.01f, s.lifeMin + (s.lifeMax - s.lifeMin) * Random());
        p.angle = s.alignToVelocity ? heading / kRad : Random() * 360.0f;
        p.spin = s.alignToVelocity ? 0.0f : (Random() * 2.0f - 1.0f) * s.spin;
        p.sizeStart = s.sizeStart * s.scale;
        p.sizeEnd = s.sizeEnd * s.scale;
        p.colorStart = s.colorStart;
        p.colorEnd = s.colorEnd;
        p.drag = std::max(0.0f, s.drag);
        p.sprite = s.sprite;
        p.additive = s.additive;
    }
}

void ParticleField::Update(double now) {
    if (alive_ == 0) return;
    for (Particle& p : particles_) {
        if (p.alive() && p.Age(now) >= p.life) {
            p.life = 0.0f;
            --alive_;
        }
    }
}

void ParticleField::Clear() {
    for (Particle& p : particles_) p.life = 0.0f;
    alive_ = 0;
}

}  // namespace host
