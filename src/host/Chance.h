#pragma once
// The game's one source of chance: a seedable PCG32 generator whose draws are the same on every
// machine and compiler (no standard-library distributions, whose results differ between
// implementations). Every random draw of the game goes through the world's Chance.

#include <cstdint>

namespace host {

class Chance {
public:
    explicit Chance(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    /// A float between a and b, both ends included (a > b is allowed and mirrors the range).
    float Range(float a, float b);
    /// A whole number in [a, b): a included, b excluded; equal bounds give a. When b < a the
    /// range is mirrored to (b, a].
    int Range(int a, int b);
    /// A float in [0, 1], both ends included.
    float Value();
    /// The raw next 32 bits.
    uint32_t NextU32();

private:
    uint32_t Below(uint32_t n);  // uniform in [0, n), n > 0, without modulo bias

    uint64_t seed_ = 0;
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace host
