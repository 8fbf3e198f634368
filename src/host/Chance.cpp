/*
 * Draws repeatable random numbers: Seed sets the state, NextU32 steps it, and the float and
 * whole-number draws are built on that. The sequence depends on the seed and on the order of
 * calls, so an added draw shifts those after it.
 */
#include "host/Chance.h"

namespace host {

void Chance::Seed(uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    // The generator needs an odd increment to reach its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

uint32_t Chance::NextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

uint32_t Chance::Below(uint32_t n) {
    // Lemire's multiply-and-reject: exact and identical everywhere.
    uint64_t m = static_cast<uint64_t>(NextU32()) * n;
    auto low = static_cast<uint32_t>(m);
    if (low < n) {
        // This is 2^32 mod n: for n = 6 it is 4, so low values 0 to 3 are drawn again.
        const uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * n;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32u);
}

float Chance::Value() {
    // 24 random bits over 2^24 − 1 steps: 0 and 1 are both reachable, each step exact in a float.
    return static_cast<float>(NextU32() >> 8u) / 16777215.0f;
}

float Chance::Range(float a, float b) {
    const float u = Value();
    // Returns b itself, as a + (b - a) may round to a neighbouring value.
    if (u >= 1.0f) return b;
    return a + (b - a) * u;
}

int Chance::Range(int a, int b) {
    if (a == b) return a;
    if (a < b) {
        // Subtracting in 64 bits avoids int overflow when the bounds lie far apart.
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
        return static_cast<int>(a + static_cast<int64_t>(Below(span)));
    }
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(a) - b);
    // Range(5, 2) has a span of 3 and gives 3, 4 or 5.
    return static_cast<int>(b + 1 + static_cast<int64_t>(Below(span)));
}

}  // namespace host
