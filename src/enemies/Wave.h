#pragma once
// One wave: a data record edited by designers. Each member has a template key (a key containing
// "asteroid" spawns an asteroid, any other an enemy ship), a behaviour name (ships only) and a
// spawn time in seconds after the wave's start. `Dead` is the one piece of run-time state in the
// record: a flag per member spawned so far, shared by every place the wave occurs in a list.

#include <string>
#include <string_view>
#include <vector>

struct Wave {
    /// The record's name (shown by the spawner's wave-name text).
    std::string name;
    std::vector<std::string> enemyTypes;
    std::vector<std::string> enemyBehavors;
    std::vector<float> intervals;
    std::vector<bool> Dead;

    /// The record was loaded: its run-time flags start empty.
    void OnEnable() { Dead.clear(); }

    /// Whether the member key names an asteroid (exact, case-sensitive substring "asteroid").
    static bool IsAsteroidKey(std::string_view key) { return key.find("asteroid") != std::string_view::npos; }

    /// Checks the limits the spawner relies on: an interval for every member and a behaviour at
    /// the position of every ship member. On failure `error` names the wave and the list, and the
    /// loader refuses the record.
    static bool Validate(const Wave& wave, std::string& error);
};
