#pragma once
// Plays whole runs as a player would, through the same input as a person (placeholder).

#include <cstdint>

namespace host {
class World;
}

class AutoPlayer {
public:
    AutoPlayer(int runs, uint64_t seed) : runs_(runs), seed_(seed) {}
    void Begin(host::World& world);
    void BeforeStep(host::World& world);
    bool AfterStep(host::World& world);
    void End(host::World& world);

private:
    int runs_ = 1;
    uint64_t seed_ = 1;
};
