#pragma once
// An asteroid: a rock that drifts left under a one-time push with a random tilt and spin. Every
// laser hit costs it one hit point and spins it a little; at zero it breaks, a large one into three
// medium pieces, a medium one into two small ones, a small one into nothing. One that leaves the
// field is returned, or, if the spawner placed it as a wave member, broken without an explosion
// so its wave can end. Every break counts for the "asteroid" daily challenges.
//
// `rBody` and `anim` are references to components of the asteroid's own object (editor values or
// looked up), remapped when the template is copied.

#include "host/Behaviour.h"
#include "host/Vec2.h"

namespace host {
class Animator;
class Rigidbody2D;
}  // namespace host

class Asteroid : public host::BehaviourOf<Asteroid> {
public:
    enum class ASTEROIDSIZE : int32_t { small = 0, medium = 1, large = 2 };

    ASTEROIDSIZE size = ASTEROIDSIZE::medium;
    /// The asteroid's body; looked up on the object at the first configuration when empty.
    host::Rigidbody2D* rBody = nullptr;
    /// Drift direction of the last configuration.
    host::Vec2 direction{};
    /// Strength of the drift push.
    float force = 0.0f;
    /// Pieces a break makes, set by size.
    int howManyPiecesDoesItBreakInto = 0;
    /// Hit points, set by size.
    int hp = 30;
    /// Placed by the spawner as a wave member; false for every piece.
    bool fatherAsteroid = false;
    /// The member's flag in its wave's Dead list.
    int myNumber = 0;
    /// Gets the trigger "dmg" on every hit.
    host::Animator* anim = nullptr;
    /// The current break happens because the asteroid left the field: no explosion.
    bool explodingBecauseWentOffScreen = false;

    /// Configuration: size values and scale, then a drift push and a spin added to whatever
    /// motion the body already has.
    void UpdateInfo();
    /// One hit; `howmuch` has no effect (god mode breaks it at once).
    void TakeDamage(int howmuch);
    /// Explosion, the wave flag of a tracked asteroid, the pieces, the return of a small one, and
    /// the "asteroid" dailies.
    void Break();

    void RemapReferences(const host::CloneMap& map) override;

protected:
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(host::Collider2D& other) override;
};
