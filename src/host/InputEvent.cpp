/*
 * Turns an input event into one line of text and back, with the name tables at the top serving
 * both directions. FormatInputEvent picks a layout by event type and fetches names through NameOf;
 * ParseInputEvent splits the line into words, lets the first word choose the branch, and resolves
 * names through FromName. Nothing is remembered between calls. A new event type needs both a case
 * in the formatter and a branch in the parser, or its text can't be read back.
 */
#include "host/InputEvent.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace host {

namespace {

// NameOf and FromName take the position here as the enumerator's number, so the order must match
// Key. The asserts below catch a missing entry, since a short list leaves empty views at the end,
// but two swapped names would still compile.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "Space", "Backspace", "Escape", "Return", "Up", "Down", "Left", "Right", "W", "S", "A", "D",
    "B", "C", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "T", "U", "V", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Tab", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "F11", "F3"};
constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kButtonNames = {
    "A",      "B",      "X",        "Y",         "Back",        "Start",       "LeftShoulder",
    "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight", "LeftTrigger", "RightTrigger"};
constexpr std::array<std::string_view, static_cast<size_t>(Axis::Count)> kAxisNames = {"Vertical", "Horizontal"};
constexpr std::array<std::string_view, static_cast<size_t>(PadFamily::Count)> kFamilyNames = {
    "Generic", "Xbox", "PlayStation", "Nintendo"};

// Every enumerator needs a name: an empty entry means one was added without its name.
template <size_t N>
constexpr bool AllNamed(const std::array<std::string_view, N>& names) {
    for (std::string_view n : names)
        if (n.empty()) return false;
    return true;
}
static_assert(AllNamed(kKeyNames), "every Key needs a name in kKeyNames");
static_assert(AllNamed(kButtonNames), "every PadButton needs a name in kButtonNames");
static_assert(AllNamed(kAxisNames), "every Axis needs a name in kAxisNames");
static_assert(AllNamed(kFamilyNames), "every PadFamily needs a name in kFamilyNames");

template <typename E, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E e) {
    // A negative value turns into a huge index, so the one comparison below covers both ends of
    // the range. Count equals N and gives "?" as well.
    const auto i = static_cast<size_t>(e);
    return i < N ? names[i] : std::string_view("?");
}

template <typename E, size_t N>
bool FromName(const std::array<std::string_view, N>& names, std::string_view name, E& out) {
    // Compares whole names, case included. `out` is written only on a match, and "?" is in no
    // table, so the text of a nameless value doesn't parse.
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// Splits on spaces and tabs; at most `max` words, the count of words found (max + 1 if more).
template <size_t M>
size_t Words(std::string_view text, std::array<std::string_view, M>& words) {
    size_t n = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
        // Reached only once a further word has been found, so trailing blanks after M words do no
        // harm. With M = 5, a sixth word returns 6, which matches no form.
        if (n == M) return M + 1;
        words[n++] = text.substr(i, j - i);
        i = j;
    }
    return n;
}

bool ParseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character it can't use, so the end check refuses "0.5x". It
    // also reads "inf" and "nan", which isfinite turns away.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

std::string_view KeyName(Key k) { return NameOf(kKeyNames, k); }
std::string_view PadButtonName(PadButton b) { return NameOf(kButtonNames, b); }
std::string_view AxisName(Axis a) { return NameOf(kAxisNames, a); }
bool KeyFromName(std::string_view name, Key& out) { return FromName(kKeyNames, name, out); }
bool PadButtonFromName(std::string_view name, PadButton& out) { return FromName(kButtonNames, name, out); }
bool AxisFromName(std::string_view name, Axis& out) { return FromName(kAxisNames, name, out); }
std::string_view PadFamilyName(PadFamily f) { return NameOf(kFamilyNames, f); }
bool PadFamilyFromName(std::string_view name, PadFamily& out) { return FromName(kFamilyNames, name, out); }

size_t FormatInputEvent(const InputEvent& e, char* out, size_t size) {
    if (!out || size == 0) return 0;
    int n = 0;
    // printf wants the `%.*s` length as an int, and the length is passed because a string_view
    // need not end in a null character.
    const auto name = [](std::string_view v) { return static_cast<int>(v.size()); };
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp: {
            const std::string_view k = KeyName(e.key);
            n = std::snprintf(out, size, "key %s %.*s", e.type == T::KeyDown ? "down" : "up", name(k), k.data());
            break;
        }
        case T::ButtonDown:
        case T::ButtonUp: {
            const std::string_view b = PadButtonName(e.button);
            n = std::snprintf(out, size, "button %s %.*s", e.type == T::ButtonDown ? "down" : "up", name(b), b.data());
            break;
        }
        case T::AxisValue: {
            const std::string_view a = AxisName(e.axis);
            // Nine significant digits are what a 32-bit float needs to survive the trip through
            // text; with fewer, neighbouring values could merge.
            n = std::snprintf(out, size, "axis %.*s %.9g", name(a), a.data(), static_cast<double>(e.value));
            break;
        }
        case T::PointerDown:
        case T::PointerMove:
        case T::PointerUp: {
            const char* what = e.type == T::PointerDown ? "down" : e.type == T::PointerMove ? "move" : "up";
            n = std::snprintf(out, size, "pointer %s %d %.9g %.9g", what, e.pointer, static_cast<double>(e.x),
                              static_cast<double>(e.y));
            break;
        }
        case T::FocusLost: n = std::snprintf(out, size, "focus lost"); break;
        case T::Controller: {
            const std::string_view f = PadFamilyName(e.family);
            n = std::snprintf(out, size, "controller %.*s", name(f), f.data());
            break;
        }
    }
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    // snprintf returns the length the full text would have had, so n at or above size means it was
    // cut. With size 8, "focus lost" gives n = 10, the buffer holds "focus l" and the result is 7.
    return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}

std::string FormatInputEvent(const InputEvent& e) {
    // The longest form is a pointer line with two nine-digit floats, which fits in 96 bytes, so
    // nothing is cut.
    char buf[96];
    const size_t n = FormatInputEvent(e, buf, sizeof buf);
    return std::string(buf, n);
}

bool ParseInputEvent(std::string_view text, InputEvent& out, std::string& error) {
    // Five words make the longest form, a pointer line. The views point into `text`, so Quoted
    // copies them before they go into `error`.
    std::array<std::string_view, 5> w;
    const size_t n = Words(text, w);
    if (n == 0) {
        error = "no event";
        return false;
    }
    using T = InputEvent::Type;
    const std::string_view kind = w[0];
    // Runs before a branch reads w[1] onward, as words that were not found are empty views. "key
    // down" has two words where three are wanted, so the error shows the whole form.
    const auto wantWords = [&](size_t count, const char* form) {
        if (n == count) return true;
        error = Quoted(kind) + " takes the form \"" + form + "\"";
        return false;
    };
    const auto downUp = [&](T down, T up, T& t) {
        if (w[1] == "down") t = down;
        else if (w[1] == "up") t = up;
        else {
            error = Quoted(kind) + " is followed by down or up, not " + Quoted(w[1]);
            return false;
        }
        return true;
    };
    // Filled locally and copied to `out` at the very end, so a failure leaves `out` as it was.
    // Fields a branch doesn't set keep their defaults, which makes "key down Space" compare equal
    // to InputEvent::KeyDown(Key::Space).
    InputEvent e;
    if (kind == "key") {
        if (!wantWords(3, "key down|up NAME") || !downUp(T::KeyDown, T::KeyUp, e.type)) return false;
        if (!KeyFromName(w[2], e.key)) {
            error = "unknown key " + Quoted(w[2]);
            return false;
        }
    } else if (kind == "button") {
        if (!wantWords(3, "button down|up NAME") || !downUp(T::ButtonDown, T::ButtonUp, e.type)) return false;
        if (!PadButtonFromName(w[2], e.button)) {
            error = "unknown controller button " + Quoted(w[2]);
            return false;
        }
    } else if (kind == "axis") {
        if (!wantWords(3, "axis NAME VALUE")) return false;
        e.type = T::AxisValue;
        if (!AxisFromName(w[1], e.axis)) {
            error = "unknown axis " + Quoted(w[1]);
            return false;
        }
        if (!ParseFloat(w[2], e.value)) {
            error = "axis value " + Quoted(w[2]) + " is not a number";
            return false;
        }
        if (e.value < -1.0f || e.value > 1.0f) {
            error = "axis value " + Quoted(w[2]) + " lies outside -1 to 1";
            return false;
        }
    } else if (kind == "pointer") {
        if (!wantWords(5, "pointer down|move|up ID X Y")) return false;
        if (w[1] == "down") e.type = T::PointerDown;
        else if (w[1] == "move") e.type = T::PointerMove;
        else if (w[1] == "up") e.type = T::PointerUp;
        else {
            error = "\"pointer\" is followed by down, move or up, not " + Quoted(w[1]);
            return false;
        }
        const auto [end, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), e.pointer);
        // The end check refuses "1x", and the range check keeps the number below kPointers: with
        // kPointers at 4, "4" fails with "is not 0 to 3".
        if (ec != std::errc() || end != w[2].data() + w[2].size() || e.pointer < 0 || e.pointer >= kPointers) {
            error = "pointer number " + Quoted(w[2]) + " is not 0 to " + std::to_string(kPointers - 1);
            return false;
        }
        // The numbers must be finite but are not held to the canvas, so a position outside it is
        // accepted.
        if (!ParseFloat(w[3], e.x) || !ParseFloat(w[4], e.y)) {
            error = "pointer position " + Quoted(std::string(w[3]) + " " + std::string(w[4])) + " is not two numbers";
            return false;
        }
    } else if (kind == "focus") {
        if (!wantWords(2, "focus lost")) return false;
        if (w[1] != "lost") {
            error = "\"focus\" is followed by lost, not " + Quoted(w[1]);
            return false;
        }
        e.type = T::FocusLost;
    } else if (kind == "controller") {
        if (!wantWords(2, "controller FAMILY")) return false;
        e.type = T::Controller;
        if (!PadFamilyFromName(w[1], e.family)) {
            error = "unknown controller family " + Quoted(w[1]) + " (Xbox, PlayStation, Nintendo or Generic)";
            return false;
        }
    } else {
        error = "unknown event " + Quoted(kind) + " (key, button, axis, pointer, focus or controller)";
        return false;
    }
    out = e;
    return true;
}

}  // namespace host
