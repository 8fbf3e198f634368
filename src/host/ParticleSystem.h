#pragma once
// A particle effect that can be told to emit a number of particles at once. The host keeps the
// count; a front end draws a burst for each emission.

#include <cstdint>

#include "host/Component.h"

namespace host {

class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    void Emit(int count) {
        if (count <= 0) return;
        emitted_ += count;
        lastBurst_ = count;
        ++bursts_;
    }
    int64_t emitted() const { return emitted_; }
    int lastBurst() const { return lastBurst_; }
    int64_t bursts() const { return bursts_; }

private:
    int64_t emitted_ = 0;
    int64_t bursts_ = 0;
    int lastBurst_ = 0;
};

}  // namespace host
