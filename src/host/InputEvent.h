#pragma once
// One input event as it reaches the game: a key, a controller button, an axis value or a pointer
// (mouse or finger). Every source (the SDL reader, an input script, a replay, the autoplayer)
// hands events to Input::Feed, so what the game saw can be recorded and played back exactly.
//
// Each event has a one-line text form, used by input scripts and replay files:
//   key down Space          key up Space
//   button down A           button up A
//   axis Vertical 0.5       (from -1 to 1; the reader refuses other values, Input clamps them)
//   pointer down 0 320 400  pointer move 0 330 380  pointer up 0 330 380
//   focus lost              (the window lost the focus or was minimised)
//   controller PlayStation  (the controller in use is of this family: Xbox, PlayStation,
//                           Nintendo or Generic; it was plugged in or pressed)
// Pointer lines carry the pointer's number (0 the mouse, 1 and up fingers, below kPointers) and
// its place on the 1280×720 canvas, x to the right and y downward. Names are case-sensitive.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

/// Keyboard keys the game knows. Add a key before Count and give it a name in InputEvent.cpp.
enum class Key {
    Space, Backspace, Escape, Return, Up, Down, Left, Right, W, S, A, D,
    B, C, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, T, U, V, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Tab, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, F11, F3,
    Count
};

/// Controller buttons, by their position on a standard pad.
enum class PadButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight,
    LeftTrigger, RightTrigger, Count
};

/// The families of controllers whose buttons are labelled alike, as SDL's controller types group
/// them. The game's PadButton names a position (A is the bottom face button on every family), so
/// the family decides what the player sees printed there: Nintendo's bottom button reads "B".
enum class PadFamily { Generic, Xbox, PlayStation, Nintendo, Count };

/// Named axes in [-1, 1].
enum class Axis { Vertical, Horizontal, Count };

/// Pointers tracked at once: the mouse and up to three fingers.
inline constexpr int kPointers = 4;

struct InputEvent {
    enum class Type : uint8_t {
        KeyDown, KeyUp, ButtonDown, ButtonUp, AxisValue, PointerDown, PointerMove, PointerUp, FocusLost,
        Controller
    };

    Type type = Type::KeyDown;
    Key key = Key::Count;               ///< KeyDown, KeyUp
    PadButton button = PadButton::Count;  ///< ButtonDown, ButtonUp
    Axis axis = Axis::Count;            ///< AxisValue
    float value = 0.0f;                 ///< AxisValue
    int pointer = 0;                    ///< Pointer*: 0 to kPointers − 1
    float x = 0.0f;                     ///< Pointer*: canvas pixels
    float y = 0.0f;
    PadFamily family = PadFamily::Generic;  ///< Controller

    static InputEvent KeyDown(Key k) { return {Type::KeyDown, k, PadButton::Count, Axis::Count, 0, 0, 0, 0}; }
    static InputEvent KeyUp(Key k) { return {Type::KeyUp, k, PadButton::Count, Axis::Count, 0, 0, 0, 0}; }
    static InputEvent ButtonDown(PadButton b) { return {Type::ButtonDown, Key::Count, b, Axis::Count, 0, 0, 0, 0}; }
    static InputEvent ButtonUp(PadButton b) { return {Type::ButtonUp, Key::Count, b, Axis::Count, 0, 0, 0, 0}; }
    static InputEvent AxisValue(Axis a, float v) {
        return {Type::AxisValue, Key::Count, PadButton::Count, a, v, 0, 0, 0};
    }
    static InputEvent Pointer(Type t, int id, float px, float py) {
        return {t, Key::Count, PadButton::Count, Axis::Count, 0, id, px, py};
    }
    static InputEvent FocusLost() { return {Type::FocusLost, Key::Count, PadButton::Count, Axis::Count, 0, 0, 0, 0}; }
    static InputEvent Controller(PadFamily f) {
        return {Type::Controller, Key::Count, PadButton::Count, Axis::Count, 0, 0, 0, 0, f};
    }

    bool operator==(const InputEvent&) const = default;
};

/// Names of keys, buttons and axes as the text form writes them ("Space", "A", "Vertical");
/// "?" for Count or a value out of range.
std::string_view KeyName(Key k);
std::string_view PadButtonName(PadButton b);
std::string_view AxisName(Axis a);
std::string_view PadFamilyName(PadFamily f);
/// The enumerator with this name; false when there is none.
bool KeyFromName(std::string_view name, Key& out);
bool PadButtonFromName(std::string_view name, PadButton& out);
bool AxisFromName(std::string_view name, Axis& out);
bool PadFamilyFromName(std::string_view name, PadFamily& out);

/// Writes the event's text form into `out` (at least 64 bytes are always enough) and returns
/// its length. Floats are written so they read back to the same value. Does not allocate.
size_t FormatInputEvent(const InputEvent& e, char* out, size_t size);
std::string FormatInputEvent(const InputEvent& e);
/// Reads one event's text form (words separated by spaces or tabs). On failure returns false
/// and says what is wrong in `error` (without a line number; the caller knows the line).
bool ParseInputEvent(std::string_view text, InputEvent& out, std::string& error);

}  // namespace host
