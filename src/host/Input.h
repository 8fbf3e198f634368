#pragma once
// What the game reads of the player's input during a frame: keys, controller buttons, the named
// axes "Vertical" and "Horizontal" in [−1, 1], and pointers (mouse, fingers) on the canvas.
//
// Every source hands its events to Feed, the one way in: the SDL reader, an input script, a
// replay and the autoplayer alike. Events fed between frames (or during one) count for the next
// frame: the world latches everything fed so far at the start of each frame, so what a frame
// reads is fixed by the events fed before it began, whoever fed them and in which order the
// behaviours run. Observers see every event with the number of the frame it counts for, which
// is all a recording needs to play a run back exactly.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/InputBindings.h"
#include "host/InputEvent.h"

namespace host {

/// Told of every event fed to an Input. Owned by whoever adds it; remove it before it goes.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    /// `frame` is the frame the event counts for, numbered as GameTime::frameCount (from 1).
    virtual void OnInputEvent(int64_t frame, const InputEvent& event) = 0;
};

/// Which kind of device the player used last: the prompts show its glyphs.
enum class InputDevice { Keyboard, Controller };

class Input {
public:
    Input() { observers_.reserve(4); }

    // Reading, during a frame.
    /// Whether the key went down since the previous frame (a tap between frames counts).
    bool GetKeyDown(Key k) const { return Has(k) && keys_.down[Index(k)]; }
    /// Whether the key went up since the previous frame.
    bool GetKeyUp(Key k) const { return Has(k) && keys_.up[Index(k)]; }
    /// Whether the key is held.
    bool GetKey(Key k) const { return Has(k) && keys_.held[Index(k)]; }
    bool GetButtonDown(PadButton b) const { return Has(b) && buttons_.down[Index(b)]; }
    bool GetButtonUp(PadButton b) const { return Has(b) && buttons_.up[Index(b)]; }
    bool GetButton(PadButton b) const { return Has(b) && buttons_.held[Index(b)]; }
    /// "Vertical" or "Horizontal" in [−1, 1]; any other name reads 0. Held steer keys (or menu
    /// left and right) of the bindings give ±1; otherwise the value fed (a stick, a script).
    float GetAxis(std::string_view name) const;
    float GetAxis(Axis a) const;

    struct PointerState {
        bool held = false;
        bool down = false;  ///< went down since the previous frame
        bool up = false;    ///< went up since the previous frame
        /// Went to another place since the previous frame. The first place a pointer reports (the
        /// mouse where it rests as the window opens) is no move.
        bool moved = false;
        bool placed = false;  ///< has reported a place
        float x = 0.0f;     ///< canvas pixels, x to the right
        float y = 0.0f;     ///< canvas pixels, y downward
    };
    /// Pointer `id` (0 the mouse, 1 and up fingers); a pointer out of range reads as never held.
    const PointerState& pointer(int id) const;

    // Actions, through the player's bindings (see InputBindings.h).
    /// Whether one of the action's keys or buttons went down since the previous frame; for the
    /// menu directions, the stick leaning past half way counts too.
    bool GetActionDown(Action a) const { return Has(a) && actionDown_[Index(a)]; }
    /// Whether one of the action's keys or buttons is held.
    bool GetAction(Action a) const;
    InputBindings& bindings() { return bindings_; }
    const InputBindings& bindings() const { return bindings_; }
    /// The window lost the focus or was minimised since the previous frame.
    bool focusLost() const { return focusLost_; }
    /// The device of the last key, button, stick or pointer event fed (a controller event counts
    /// as the controller's).
    InputDevice lastDevice() const { return lastDevice_; }
    /// The family of the controller in use: the one last plugged in or pressed (Generic until a
    /// controller says otherwise). Changes as soon as the event is fed, like lastDevice.
    PadFamily padFamily() const { return padFamily_; }
    /// Lets go of every held key, button and pointer, through Feed (a window without the focus
    /// gets no key-up events).
    void ReleaseAll();

    // Feeding, between frames or during one (counts for the next frame).
    /// The one way in: every source feeds its events here. Values out of range are clamped
    /// (axes to [−1, 1]); events naming no key, button, axis or pointer are ignored.
    void Feed(const InputEvent& e) {
        if (!exclusive_) Apply(e);
        else if (dropped_) dropped_->OnInputEvent(feedFrame(), e);
    }
    void PressKey(Key k) { Feed(InputEvent::KeyDown(k)); }  ///< goes down and stays held
    void ReleaseKey(Key k) { Feed(InputEvent::KeyUp(k)); }
    void TapKey(Key k) { PressKey(k); ReleaseKey(k); }
    /// Axis value from the source, clamped to [−1, 1]; an unknown name is ignored.
    void SetAxis(std::string_view name, float value);

    /// While exclusive, Feed drops every event and only FeedExclusive reaches the game: a replay
    /// or the autoplayer in a window is not disturbed by the keyboard. Dropped events are not
    /// observed.
    void SetExclusive(bool exclusive) { exclusive_ = exclusive; }
    /// While exclusive, `observer` is told of every event Feed drops (a replay's viewer reads the
    /// person's keys there). Not owned; null stops it.
    void SetDroppedObserver(InputObserver* observer) { dropped_ = observer; }
    bool exclusive() const { return exclusive_; }
    void FeedExclusive(const InputEvent& e) { Apply(e); }

    /// The frame the events fed now count for (GameTime::frameCount of that frame).
    int64_t feedFrame() const { return latched_ + 1; }

    /// `observer` is told of every event fed from now on. Not owned.
    void AddObserver(InputObserver* observer);
    void RemoveObserver(InputObserver* observer);

    /// Latches what was fed since the last frame. Called by the world at the start of a frame.
    void BeginFrame();

private:
    template <size_t N>
    struct Switches {
        std::array<bool, N> held{};
        std::array<bool, N> down{};
        std::array<bool, N> up{};
    };
    template <typename E>
    static constexpr size_t Index(E e) { return static_cast<size_t>(e); }
    template <typename E>
    static constexpr bool Has(E e) { return Index(e) < Index(E::Count); }
    template <size_t N>
    static void Latch(Switches<N>& now, Switches<N>& fed);
    void Apply(const InputEvent& e);

    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static constexpr size_t kButtons = static_cast<size_t>(PadButton::Count);
    static constexpr size_t kAxes = static_cast<size_t>(Axis::Count);

    // What the frame reads, and what has been fed for the next frame.
    Switches<kKeys> keys_, fedKeys_;
    Switches<kButtons> buttons_, fedButtons_;
    std::array<float, kAxes> axes_{}, fedAxes_{};
    std::array<PointerState, kPointers> pointers_{}, fedPointers_{};
    int64_t latched_ = 0;
    bool exclusive_ = false;
    InputObserver* dropped_ = nullptr;
    std::vector<InputObserver*> observers_;

    static constexpr size_t kActions = static_cast<size_t>(Action::Count);
    InputBindings bindings_;
    std::array<bool, kActions> actionDown_{};
    bool focusLost_ = false;
    bool fedFocusLost_ = false;
    InputDevice lastDevice_ = InputDevice::Keyboard;
    PadFamily padFamily_ = PadFamily::Generic;
    // The stick as menu directions: where it leaned at the last latch (−1, 0, 1 on each axis).
    int stickDirX_ = 0;
    int stickDirY_ = 0;
};

}  // namespace host
