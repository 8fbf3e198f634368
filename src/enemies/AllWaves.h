#pragma once
// The wave pools: a data record edited by designers, holding non-owning pointers to shared `Wave`
// records (the same wave may sit in several pools). The draws take the index from the world's one
// source of chance, over 0 <= i < n - 1: while a pool holds two or more waves its last one is never
// drawn, and a pool of one always gives that one.

#include <string>
#include <vector>

namespace host {
class Chance;
}

struct Wave;

struct AllWaves {
    std::vector<Wave*> waveList;
    std::vector<Wave*> easyList;
    std::vector<Wave*> hardList;
    std::vector<Wave*> bossList;

    /// Each gives null for an empty pool (data the loader refuses).
    Wave* GetRandomWave(host::Chance& chance) const;
    Wave* GetRandomEasyWave(host::Chance& chance) const;
    Wave* GetRandomHardWave(host::Chance& chance) const;
    Wave* GetRandomBossWave(host::Chance& chance) const;

    /// Checks what the spawner draws from: the easy, hard and boss pools each hold at least one
    /// wave, none is missing, and every wave passes Wave::Validate (so does every wave present in
    /// `waveList`, which the spawner does not draw from and may be empty). On failure `error` names
    /// the pool and, where one is at fault, the wave.
    static bool Validate(const AllWaves& waves, std::string& error);
};
