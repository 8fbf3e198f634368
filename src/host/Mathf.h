#pragma once
// Scalar helpers shared by the game: clamped interpolation and its inverse.

#include <algorithm>

namespace host {

struct Mathf {
    static constexpr float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
    static constexpr float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
    /// a + (b − a) × t with t clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    /// (v − a) / (b − a) clamped to [0, 1]; 0 when a equals b.
    static constexpr float InverseLerp(float a, float b, float v) {
        return a == b ? 0.0f : Clamp01((v - a) / (b - a));
    }
};

}  // namespace host
