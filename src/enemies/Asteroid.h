#pragma once
// An asteroid. Placeholder: only what the player's ship uses exists so far; the full asteroid
// (drift, spin, hits, breaking into pieces) replaces it.

#include "host/Behaviour.h"

class Asteroid : public host::BehaviourOf<Asteroid> {
public:
    enum class ASTEROIDSIZE { small = 0, medium = 1, large = 2 };
    ASTEROIDSIZE size = ASTEROIDSIZE::large;

    /// Breaks the asteroid into its pieces.
    void Break();
};
