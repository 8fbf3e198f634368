#pragma once
// A 64-bit fingerprint of the game's state, for checking that a replay plays out as recorded:
// the game manager's coins, score, run counters, distance, difficulty, ships and daily progress;
// the player's hull, shield and place; the spawner's wave and schedule; and every object of the
// world (pooled copies included) by whether it is active and, for objects with a collider (ships,
// shots, coins, asteroids), where it is. Two runs that read the same input from the same start
// give the same fingerprint frame by frame; the slightest difference in play shows in it.
//
// Also the fingerprint of the designer data: every .json file under a folder, by relative path and
// contents, so a replay recorded with other data can be refused.

#include <cstdint>
#include <string>
#include <string_view>

namespace host {
class World;
}

struct StateHash {
    /// The game state's fingerprint. Reads only; does not allocate.
    static uint64_t Of(host::World& world);
    /// The fingerprint of the designer data under `folder` (sorted by relative path). False with
    /// `error` when the folder cannot be read.
    static bool OfDataFolder(const std::string& folder, uint64_t& out, std::string& error);
    /// Sixteen lowercase hex digits, and back (false unless exactly that).
    static std::string Hex(uint64_t h);
    static bool FromHex(std::string_view text, uint64_t& out);
};

/// FNV-1a, 64 bits: small, fast and the same everywhere.
class Fnv1a {
public:
    void Bytes(const void* data, size_t size);
    void Text(std::string_view s) {
        U64(s.size());
        Bytes(s.data(), s.size());
    }
    void U64(uint64_t v) { Bytes(&v, sizeof v); }
    void I64(int64_t v) { Bytes(&v, sizeof v); }
    void Bool(bool b) { U64(b ? 1 : 0); }
    /// The float's bits, with −0 and +0 alike.
    void Float(float f);
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};
