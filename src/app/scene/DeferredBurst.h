#pragma once
// Holds back the enable bursts of its object's particle systems by one frame step, so that they
// start from where the object is moved right after it appears (the ship's wreck is shown first and
// then moved to the ship). Visual only.
//
// `bursts` point at components of the same object, with the count each emits (their own enable
// burst is left at 0); remapped on copies.

#include <utility>
#include <vector>

#include "host/Behaviour.h"

namespace host {
class ParticleSystem;
}

class DeferredBurst : public host::BehaviourOf<DeferredBurst> {
public:
    std::vector<std::pair<host::ParticleSystem*, int>> bursts;

    void RemapReferences(const host::CloneMap& map) override;

protected:
    void OnEnable() override { pending_ = true; }
    void Update() override;

private:
    bool pending_ = false;
};
