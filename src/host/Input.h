#pragma once
// Keys that went down this frame and the named axes "Vertical" and "Horizontal" in [−1, 1].
// A source (the app's keyboard, controller and touch reader, or a test script) feeds it between
// frames; the world latches what was fed at the start of each frame.

#include <array>
#include <string_view>

namespace host {

enum class Key { Space, Backspace, Escape, Return, Up, Down, Left, Right, W, S, A, D, Count };

class Input {
public:
    // Reading, during a frame.
    /// Whether the key went down during this frame.
    bool GetKeyDown(Key k) const { return down_[Index(k)]; }
    /// Whether the key is held.
    bool GetKey(Key k) const { return held_[Index(k)]; }
    /// "Vertical" or "Horizontal" in [−1, 1]; any other name reads 0.
    float GetAxis(std::string_view name) const;

    // Feeding, between frames.
    void PressKey(Key k);    ///< goes down (counts for the next frame) and stays held
    void ReleaseKey(Key k);
    void TapKey(Key k) { PressKey(k); ReleaseKey(k); }
    /// Axis value from the source, clamped to [−1, 1].
    void SetAxis(std::string_view name, float value);

    /// Latches the keys fed since the last frame. Called by the world at the start of a frame.
    void BeginFrame();

private:
    static constexpr size_t Index(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> pending_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> held_{};
    float vertical_ = 0.0f;
    float horizontal_ = 0.0f;
};

}  // namespace host
