#pragma once
// Particle effects. A ParticleSystem on an object describes a burst (how many particles, their
// art, speed, spread, life, size, colour and spin) and emits it when told to, when its object is
// enabled, or when the object's animator fires a named trigger. The particles themselves live in
// the world's ParticleField, so sparks and debris fly on after a pooled explosion has gone back to
// its pool. The field is visual only: it draws from its own random sequence (never the game's
// chance), and a particle's look is a function of game time, which a front end reads as it draws.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/Color.h"
#include "host/Component.h"
#include "host/Vec2.h"

namespace host {

struct Sprite;

class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    /// The particles' art (null: a square of their colour).
    Sprite* sprite = nullptr;
    /// Particles emitted each time the object becomes active and enabled.
    int burstOnEnable = 0;
    /// An animator trigger on the same object that emits `triggerBurst` particles ("" for none).
    std::string emitOnTrigger;
    int triggerBurst = 6;
    float speedMin = 1.0f, speedMax = 4.0f;  // world units per second
    float lifeMin = 0.3f, lifeMax = 0.8f;    // seconds
    float sizeStart = 0.2f, sizeEnd = 0.05f;  // world units, the art's larger side
    Color colorStart = Color::White();
    Color colorEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    float direction = 0.0f;  // degrees; the middle of the spread
    float spread = 360.0f;   // degrees
    float drag = 1.5f;       // speed lost per second, as a fraction
    float spin = 0.0f;       // most degrees per second either way
    /// Sparks point along their flight; otherwise particles start at a random angle.
    bool alignToVelocity = false;
    bool additive = true;
    /// How far from the object's centre particles start (world units).
    float radius = 0.0f;
    /// Scales the burst's sizes, speeds and starting radius (an explosion as big as what blew up).
    float scale = 1.0f;

    /// Emits `count` particles at the object's position.
    void Emit(int count);
    /// Called by the object's animator for each trigger.
    void OnTrigger(std::string_view name) {
        if (!emitOnTrigger.empty() && name == emitOnTrigger) Emit(triggerBurst);
    }
    int64_t emitted() const { return emitted_; }
    int lastBurst() const { return lastBurst_; }
    int64_t bursts() const { return bursts_; }

protected:
    void OnEnable() override {
        if (burstOnEnable > 0) Emit(burstOnEnable);
    }

private:
    int64_t emitted_ = 0;
    int64_t bursts_ = 0;
    int lastBurst_ = 0;
};

class ParticleField {
public:
    static constexpr size_t kCapacity = 1024;

    /// A particle is a function of time from its birth: it flies from where it started, slowing
    /// by its drag, turning by its spin, its size and colour moving from start to end over its
    /// life. So its look at any moment needs no stepping, and no burst piles up between pictures.
    struct Particle {
        Vec2 origin;
        Vec2 velocity;  // at birth
        double birth = 0.0;
        float life = 0.0f;  // 0: free
        float angle = 0.0f;  // degrees, at birth
        float spin = 0.0f;
        float sizeStart = 0.1f, sizeEnd = 0.1f;
        Color colorStart, colorEnd;
        float drag = 0.0f;
        const Sprite* sprite = nullptr;
        bool additive = true;

        bool alive() const { return life > 0.0f; }
        float Age(double now) const { return static_cast<float>(now - birth); }
        /// How far through its life, 0 to 1.
        float T(double now) const;
        Vec2 Position(double now) const;
        float Angle(double now) const { return angle + spin * Age(now); }
        float Size(double now) const { return sizeStart + (sizeEnd - sizeStart) * T(now); }
        Color Colour(double now) const { return Color::Lerp(colorStart, colorEnd, T(now)); }
    };

    /// Starts `count` particles of `system`'s kind at `at`, born at game time `now`; when the
    /// field is full the oldest give way. Allocates nothing.
    void Spawn(const ParticleSystem& system, Vec2 at, int count, double now);
    /// Retires every particle whose life is over at game time `now`.
    void Update(double now);
    const std::array<Particle, kCapacity>& particles() const { return particles_; }
    int alive() const { return alive_; }
    void Clear();

private:
    float Random();  // [0, 1)
    std::array<Particle, kCapacity> particles_{};
    size_t next_ = 0;
    int alive_ = 0;
    uint32_t seed_ = 0x2545f491u;
};

}  // namespace host
