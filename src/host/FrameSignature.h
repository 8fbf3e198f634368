#pragma once
// A fingerprint of a picture as its drawing calls describe it, so that a window whose next
// picture would be the same as the one on screen need not draw it again. The drawers feed it
// what they would hand the renderer (positions in canvas pixels, colours, art, texts) in the order
// they draw; positions count in sixteenths of a pixel, so a drift far below what a pixel shows (a
// flame's flicker while the game's clock creeps during pause) leaves the fingerprint as it was.
// 64-bit FNV-1a; it allocates nothing.

#include <cmath>
#include <cstdint>
#include <string_view>

namespace host {

class FrameSignature {
public:
    void Reset() { hash_ = kOffset; }
    std::uint64_t value() const { return hash_; }

    void Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (v >> (8 * i)) & 0xffu;
            hash_ *= kPrime;
        }
    }
    void Add(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    /// A position or length in canvas pixels, to a sixteenth of a pixel.
    void AddPixels(float v) {
        // Far off the canvas (or not a number) counts as one place: nothing of it shows.
        const float q = std::isfinite(v) ? std::nearbyint(std::fmax(std::fmin(v, 1e9f), -1e9f) * 16.0f) : 0.0f;
        Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(q)));
    }
    void Add(std::string_view text) {
        Add(static_cast<std::uint64_t>(text.size()));
        for (const char c : text) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= kPrime;
        }
    }

private:
    static constexpr std::uint64_t kOffset = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash_ = kOffset;
};

}  // namespace host
