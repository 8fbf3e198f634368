/*
 * Checks that a wave's parallel lists are long enough for its members, stopping at the first
 * shortfall and describing it in `error`.
 */
#include "enemies/Wave.h"

#include <cstdint>

#include "host/TextFormat.h"

bool Wave::Validate(const Wave& wave, std::string& error) {
    using host::TextFormat;
    const size_t members = wave.enemyTypes.size();
    if (wave.intervals.size() < members) {
        error = host::Concat("Wave \"", wave.name, "\": intervals has fewer entries (",
                             TextFormat::Int(int64_t(wave.intervals.size())), ") than members (",
                             TextFormat::Int(int64_t(members)), ").");
        return false;
    }
    for (size_t i = 0; i < members; ++i) {
        // Behaviours are matched by position, so only trailing asteroids may lack one: ship,
        // asteroid, ship with two behaviours fails at member 2.
        if (IsAsteroidKey(wave.enemyTypes[i]) || i < wave.enemyBehavors.size()) continue;
        error = host::Concat("Wave \"", wave.name, "\": enemyBehavors has no entry for ship member ",
                             TextFormat::Int(int64_t(i)), " (\"", wave.enemyTypes[i], "\").");
        return false;
    }
    return true;
}
