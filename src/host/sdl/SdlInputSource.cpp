/*
 * Turns SDL events into InputEvents and feeds them to Input. Handle is the way in: it maps keys
 * and buttons through small tables, scales axes and converts pointer positions, dropping what the
 * game has no name for. Controllers sit in a fixed set of slots and are found again by SDL's
 * instance id, while fingers hold pointer numbers from touch to lift. A family is fed through Use
 * ahead of the input that caused it, so a listener knows the device before its button arrives.
 * Trigger state and the family in use are kept between events, so only changes are passed on.
 */
#include "host/sdl/SdlInputSource.h"

#include <algorithm>
#include <cmath>

#include "host/Canvas.h"
#include "host/Input.h"

namespace host {

namespace {

bool MapKey(SDL_Keycode k, Key& out) {
    if (k >= SDLK_a && k <= SDLK_z) {
        // Indexed by the distance from SDLK_a, so the table must stay in alphabetical order
        // without gaps: SDLK_c gives index 2, Key::C.
        static constexpr Key kLetters[] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                                           Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                                           Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
        out = kLetters[k - SDLK_a];
        return true;
    }
    if (k >= SDLK_0 && k <= SDLK_9) {
        // Relies on the digit keys following Num0 one by one in Key: SDLK_7 becomes Num0 + 7.
        out = static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
        return true;
    }
    switch (k) {
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_BACKSPACE: out = Key::Backspace; return true;
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = Key::Return; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_TAB: out = Key::Tab; return true;
        case SDLK_LSHIFT: out = Key::LeftShift; return true;
        case SDLK_RSHIFT: out = Key::RightShift; return true;
        case SDLK_LCTRL: out = Key::LeftCtrl; return true;
        case SDLK_RCTRL: out = Key::RightCtrl; return true;
        case SDLK_LALT: out = Key::LeftAlt; return true;
        case SDLK_RALT: out = Key::RightAlt; return true;
        case SDLK_F11: out = Key::F11; return true;
        case SDLK_F3: out = Key::F3; return true;
        // `out` is left unset here, so a caller may read it only after a true result.
        default: return false;
    }
}

bool MapButton(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
        default: return false;
    }
}

// Scales a raw axis to [-1, 1] with small values flattened to 0: 4000 gives about 0.12 and becomes
// 0, while 16384 gives about 0.5 and passes. The clamp is for -32768, which divides to slightly
// below -1. Values past the dead zone are not stretched, so the output steps from 0 to about 0.15.
float StickValue(Sint16 raw) {
    const float v = static_cast<float>(raw) / 32767.0f;
    return std::fabs(v) < 0.15f ? 0.0f : std::clamp(v, -1.0f, 1.0f);  // dead zone
}

// Compared with the scaled axis value, so a trigger counts as pressed from raw 16384 upward; 16383
// falls just short.
constexpr float kTriggerPress = 0.5f;

// A finger's window fraction as a canvas pixel, through the letterbox.
void FingerToCanvas(SDL_Renderer* renderer, const SDL_TouchFingerEvent& f, float& x, float& y) {
    // SDL gives finger positions as fractions of the window, so its size is needed to get window
    // pixels. The canvas size stands in when the window is not found.
    SDL_Window* window = SDL_GetWindowFromID(f.windowID);
    int w = canvas::kWidth;
    int h = canvas::kHeight;
    if (window) SDL_GetWindowSize(window, &w, &h);
    if (renderer) {
        SDL_RenderWindowToLogical(renderer, static_cast<int>(f.x * static_cast<float>(w)),
                                  static_cast<int>(f.y * static_cast<float>(h)), &x, &y);
        return;
    }
    // Without a renderer there is no letterbox to undo, so the fraction applies to the canvas
    // itself: (0.5, 0.5) is its centre.
    x = f.x * static_cast<float>(canvas::kWidth);
    y = f.y * static_cast<float>(canvas::kHeight);
}

}  // namespace

PadFamily SdlInputSource::FamilyOfType(int sdlControllerType) {
    switch (sdlControllerType) {
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE: return PadFamily::Xbox;
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5: return PadFamily::PlayStation;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
#if SDL_VERSION_ATLEAST(2, 24, 0)
        // The Joy-Con types are named only by SDL headers from 2.24 on, so without the version
        // test older ones would not compile.
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
#endif
            return PadFamily::Nintendo;
        default: return PadFamily::Generic;  // unknown, virtual, Luna, Stadia, Shield
    }
}

SdlInputSource::~SdlInputSource() {
    for (SDL_GameController* p : pads_)
        if (p) SDL_GameControllerClose(p);
}

// Only fills the slots and feeds nothing. The family goes out when Handle gets the device's added
// event, for which Add returns the slot already open here.
void SdlInputSource::OpenControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) Add(i);
}

// Counts the filled slots, since removal leaves holes and the array's size never changes.
int SdlInputSource::controllers() const {
    return static_cast<int>(std::count_if(pads_.begin(), pads_.end(), [](auto* p) { return p != nullptr; }));
}

// A device index can change as devices come and go, so it serves only to open the pad; the
// instance id identifies it from then on.
int SdlInputSource::Add(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad that is already open keeps its slot. Opening it again would take a second slot for the
    // same device.
    if (const int open = Slot(id); open >= 0) return open;
    for (size_t i = 0; i < pads_.size(); ++i)
        if (!pads_[i]) {
            pads_[i] = SDL_GameControllerOpen(deviceIndex);
            // The slot still holds null after a failed open, so it stays free for the next
            // controller.
            if (!pads_[i]) return -1;
            families_[i] = FamilyOfType(SDL_GameControllerGetType(pads_[i]));
            return static_cast<int>(i);
        }
    return -1;
}

int SdlInputSource::Slot(SDL_JoystickID id) const {
    for (size_t i = 0; i < pads_.size(); ++i)
        if (pads_[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == id) return static_cast<int>(i);
    return -1;
}

void SdlInputSource::Use(int slot, Input& input, bool always) {
    if (slot < 0) return;
    const PadFamily f = families_[static_cast<size_t>(slot)];
    // `reported_` lets the first family through even when it is Generic, the value `inUse_` starts
    // with.
    if (!always && f == inUse_ && reported_) return;
    inUse_ = f;
    reported_ = true;
    input.Feed(InputEvent::Controller(f));
}

// The slot is emptied before the search for another pad, so the pulled one cannot be picked again.
// The releases are fed even when the id has no slot.
void SdlInputSource::Remove(SDL_JoystickID id, Input& input) {
    if (const int slot = Slot(id); slot >= 0) {
        SDL_GameControllerClose(pads_[static_cast<size_t>(slot)]);
        pads_[static_cast<size_t>(slot)] = nullptr;
    }
    // Whatever the pulled controller held is let go.
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        if (input.GetButton(static_cast<PadButton>(b))) input.Feed(InputEvent::ButtonUp(static_cast<PadButton>(b)));
    // Cleared so that the next pull past half way counts as a change and feeds a new ButtonDown.
    leftTrigger_ = rightTrigger_ = false;
    input.Feed(InputEvent::AxisValue(Axis::Vertical, 0.0f));
    input.Feed(InputEvent::AxisValue(Axis::Horizontal, 0.0f));
    // With the last pad of the family in use gone, another one still plugged in is the one in use.
    int other = -1;
    for (size_t i = 0; i < pads_.size(); ++i) {
        if (!pads_[i]) continue;
        // Another pad of the same family remains, so the family last fed still holds and nothing
        // more is sent.
        if (families_[i] == inUse_) return;
        if (other < 0) other = static_cast<int>(i);
    }
    // With no pad left `other` is -1 and Use does nothing, so the last family stays in force.
    Use(other, input, false);
}

// Array index i stands for pointer i + 1, because pointer 0 is the mouse. Known fingers are looked
// up first, so a finger keeps its number for as long as it is down.
int SdlInputSource::FingerSlot(SDL_FingerID id, bool take) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == id) return static_cast<int>(i) + 1;
    if (!take) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == kNoFinger) {
            fingers_[i] = id;
            return static_cast<int>(i) + 1;
        }
    return -1;  // more fingers than pointers: this one is not tracked
}

void SdlInputSource::Handle(const SDL_Event& e, Input& input, SDL_Renderer* renderer) {
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL repeats key-down events while a key is held; only the first press is fed.
            if (e.key.repeat) break;
            Key k;
            if (MapKey(e.key.keysym.sym, k)) input.Feed(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
            break;
        }
        // A controller plugged in (or found at start) is the one in use: the prompts show its buttons.
        case SDL_CONTROLLERDEVICEADDED: Use(Add(e.cdevice.which), input, true); break;
        // Here `which` is an instance id, whereas in the added event above it is a device index.
        // The two must not be swapped.
        case SDL_CONTROLLERDEVICEREMOVED: Remove(e.cdevice.which, input); break;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = StickValue(e.caxis.value);
            // Runs for each axis, but only past the dead zone, so a resting stick's drift does not
            // make its pad the one in use.
            if (v != 0.0f) Use(Slot(e.caxis.which), input, false);
            // The game's "Vertical" axis points up; a controller's y points down.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) input.Feed(InputEvent::AxisValue(Axis::Vertical, -v));
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) input.Feed(InputEvent::AxisValue(Axis::Horizontal, v));
            // Axis events arrive throughout a pull, so a button event is fed only when the
            // threshold is crossed. Values of 0.3, 0.6, 0.8 and 0.4 give a press at 0.6 and a
            // release at 0.4.
            auto trigger = [&](bool& held, PadButton b) {
                const bool now = v >= kTriggerPress;
                if (now == held) return;
                held = now;
                input.Feed(now ? InputEvent::ButtonDown(b) : InputEvent::ButtonUp(b));
            };
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) trigger(leftTrigger_, PadButton::LeftTrigger);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) trigger(rightTrigger_, PadButton::RightTrigger);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            // Only a press changes the pad in use, not a release. It comes before the mapping
            // test, so a button the game has no name for still counts.
            if (e.type == SDL_CONTROLLERBUTTONDOWN) Use(Slot(e.cbutton.which), input, false);
            if (MapButton(e.cbutton.button, b))
                input.Feed(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::ButtonDown(b) : InputEvent::ButtonUp(b));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Only a touch-down may take a pointer. Moves and lifts of a finger that found none
            // free get -1 and are dropped.
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            float x = 0.0f;
            float y = 0.0f;
            FingerToCanvas(renderer, e.tfinger, x, y);
            const T type = e.type == SDL_FINGERDOWN ? T::PointerDown : e.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove;
            input.Feed(InputEvent::Pointer(type, slot, x, y));
            // Freed after the PointerUp is fed, so the lift carries the finger's own number and
            // the next touch can reuse it.
            if (e.type == SDL_FINGERUP) fingers_[static_cast<size_t>(slot - 1)] = kNoFinger;
            break;
        }
        // Touches already came as finger events; with the canvas's logical size set, SDL reports
        // mouse positions in canvas pixels.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input.Feed(InputEvent::Pointer(e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp, 0,
                                           static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.Feed(InputEvent::Pointer(T::PointerMove, 0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        default: break;
    }
}

}  // namespace host
