#pragma once
// Sizes an explosion by the ship that blew up: as the explosion appears, it finds the enemy ship
// dying at its very place (still in flight at that moment, among the spawner's ships) and scales
// its own sprite and its particle bursts by that ship's size. Visual only: the explosion has no
// collider, and nothing here draws from the game's chance.
//
// It must come before the particle systems it scales on its object, so that it runs first when
// the object is enabled. `bursts` point at components of the same object (remapped on copies).

#include <array>
#include <vector>

#include "host/Behaviour.h"

namespace host {
class ParticleSystem;
}

class ExplosionScale : public host::BehaviourOf<ExplosionScale> {
public:
    /// The scale for a ship of each size, by EnemyEntity::SHIPSIZE (small, medium, large, huge).
    std::array<float, 4> bySize{1.0f, 1.0f, 1.0f, 1.0f};
    /// The particle systems to scale.
    std::vector<host::ParticleSystem*> bursts;

    /// The scale of the last appearance (1 when no dying ship stood there).
    float lastScale() const { return last_; }

    void RemapReferences(const host::CloneMap& map) override;

protected:
    void OnEnable() override;

private:
    float last_ = 1.0f;
};
