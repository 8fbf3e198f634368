#pragma once
// The player's input as the game reads it during a frame: keys and controller buttons (held, and
// went down this frame), the pointer (mouse or touch, in canvas pixels), the named axes
// "Vertical" and "Horizontal" in [−1, 1], and the actions of the bindings (steer, fire, pause,
// menu confirm and back), which the player can remap.
//
// A source (the SDL reader, an input script, a test) feeds it between frames; the world latches
// what was fed at the start of each frame (BeginFrame), so a key pressed and released between two
// frames still counts as gone down in the next one.

#include <array>
#include <string_view>

#include "host/InputBindings.h"

namespace host {

/// Which kind of device the player used last: the prompts show its glyphs.
enum class InputDevice { Keyboard, Controller };

class Input {
public:
    // Reading, during a frame.
    /// Whether the key went down during this frame.
    bool GetKeyDown(Key k) const { return k < Key::Count && down_[Index(k)]; }
    /// Whether the key is held.
    bool GetKey(Key k) const { return k < Key::Count && held_[Index(k)]; }
    bool GetPadDown(PadButton b) const { return b < PadButton::Count && padDown_[PadIndex(b)]; }
    bool GetPad(PadButton b) const { return b < PadButton::Count && padHeld_[PadIndex(b)]; }
    /// "Vertical" or "Horizontal" in [−1, 1]; any other name reads 0. Held steer keys win, then
    /// the value a source set, then the controller's left stick.
    float GetAxis(std::string_view name) const;

    /// Whether one of the action's keys or buttons went down this frame (a controller stick
    /// pushed past half way counts as the d-pad for the menu directions).
    bool GetActionDown(Action a) const { return a < Action::Count && actionDown_[ActionIndex(a)]; }
    /// Whether one of the action's keys or buttons is held.
    bool GetAction(Action a) const;

    /// The pointer in canvas pixels (1280×720), whether it is held, and whether it went down or
    /// up during this frame.
    float pointerX() const { return pointerX_; }
    float pointerY() const { return pointerY_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerDown() const { return pointerDownFrame_; }
    bool pointerUp() const { return pointerUpFrame_; }
    /// The pointer moved during this frame (a mouse hover moves the menu focus).
    bool pointerMoved() const { return pointerMovedFrame_; }

    /// The window lost the focus or was minimised since the last frame.
    bool focusLost() const { return focusLostFrame_; }
    InputDevice lastDevice() const { return lastDevice_; }

    InputBindings& bindings() { return bindings_; }
    const InputBindings& bindings() const { return bindings_; }

    // Feeding, between frames.
    void PressKey(Key k);    ///< goes down (counts for the next frame) and stays held
    void ReleaseKey(Key k);
    void TapKey(Key k) { PressKey(k); ReleaseKey(k); }
    void PressPad(PadButton b);
    void ReleasePad(PadButton b);
    /// The controller's left stick, each axis in [−1, 1] (y down positive, as controllers report).
    void SetPadStick(float x, float y);
    /// Axis value from the source, clamped to [−1, 1].
    void SetAxis(std::string_view name, float value);
    /// The pointer went down, moved or went up at a canvas pixel.
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    void LoseFocus() { focusLostPending_ = true; }
    /// Forgets everything held (a window that lost the focus gets no key-up events).
    void ReleaseAll();

    /// Latches what was fed since the last frame. Called by the world at the start of a frame.
    void BeginFrame();

private:
    static constexpr size_t Index(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t PadIndex(PadButton b) { return static_cast<size_t>(b); }
    static constexpr size_t ActionIndex(Action a) { return static_cast<size_t>(a); }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static constexpr size_t kPads = static_cast<size_t>(PadButton::Count);
    static constexpr size_t kActions = static_cast<size_t>(Action::Count);
    float KeyAxis(Action positive, Action negative) const;

    std::array<bool, kKeys> pending_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> held_{};
    std::array<bool, kPads> padPending_{};
    std::array<bool, kPads> padDown_{};
    std::array<bool, kPads> padHeld_{};
    std::array<bool, kActions> actionDown_{};
    float vertical_ = 0.0f;
    float horizontal_ = 0.0f;
    float stickX_ = 0.0f;
    float stickY_ = 0.0f;
    // The stick as menu directions: −1, 0 or 1 on each axis, and the pending pushes.
    int stickDirX_ = 0;
    int stickDirY_ = 0;
    int stickPushX_ = 0;
    int stickPushY_ = 0;
    float pointerX_ = 0.0f;
    float pointerY_ = 0.0f;
    bool pointerHeld_ = false;
    bool pointerDownPending_ = false;
    bool pointerUpPending_ = false;
    bool pointerMovedPending_ = false;
    bool pointerDownFrame_ = false;
    bool pointerUpFrame_ = false;
    bool pointerMovedFrame_ = false;
    bool focusLostPending_ = false;
    bool focusLostFrame_ = false;
    InputDevice lastDevice_ = InputDevice::Keyboard;
    InputBindings bindings_;
};

}  // namespace host
