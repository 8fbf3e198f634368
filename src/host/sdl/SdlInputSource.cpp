#include "host/sdl/SdlInputSource.h"

#include <algorithm>

#include "host/Input.h"

namespace host {

namespace {

bool MapKey(SDL_Keycode k, Key& out) {
    if (k >= SDLK_a && k <= SDLK_z) {
        static constexpr Key kLetters[] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                                           Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                                           Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
        out = kLetters[k - SDLK_a];
        return true;
    }
    if (k >= SDLK_0 && k <= SDLK_9) {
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
        default: return false;
    }
}

float AxisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

constexpr float kTriggerPress = 0.5f;

void ToCanvas(SDL_Renderer* renderer, SDL_Window* window, float nx, float ny, float& x, float& y) {
    int w = 1280;
    int h = 720;
    if (window) SDL_GetWindowSize(window, &w, &h);
    if (renderer) {
        SDL_RenderWindowToLogical(renderer, static_cast<int>(nx * static_cast<float>(w)),
                                  static_cast<int>(ny * static_cast<float>(h)), &x, &y);
        return;
    }
    x = nx * 1280.0f;
    y = ny * 720.0f;
}

}  // namespace

SdlInputSource::~SdlInputSource() {
    for (SDL_GameController*& p : pads_)
        if (p) SDL_GameControllerClose(p);
}

void SdlInputSource::OpenControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) Add(i);
}

int SdlInputSource::controllers() const {
    return static_cast<int>(std::count_if(pads_.begin(), pads_.end(), [](auto* p) { return p != nullptr; }));
}

void SdlInputSource::Add(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* p : pads_)
        if (p && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) return;  // already open
    for (SDL_GameController*& p : pads_)
        if (!p) {
            p = SDL_GameControllerOpen(deviceIndex);
            return;
        }
}

void SdlInputSource::Remove(SDL_JoystickID id, Input& input) {
    for (SDL_GameController*& p : pads_)
        if (p && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) {
            SDL_GameControllerClose(p);
            p = nullptr;
        }
    // Whatever the pulled controller held is let go.
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) input.ReleasePad(static_cast<PadButton>(b));
    leftTrigger_ = rightTrigger_ = false;
    stickX_ = stickY_ = 0.0f;
    input.SetPadStick(0.0f, 0.0f);
}

void SdlInputSource::Handle(const SDL_Event& e, Input& input, SDL_Renderer* renderer) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            Key k;
            if (!MapKey(e.key.keysym.sym, k)) break;
            if (e.type == SDL_KEYDOWN) input.PressKey(k);
            else input.ReleaseKey(k);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: Add(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: Remove(e.cdevice.which, input); break;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = AxisValue(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = v;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = v;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                input.SetPadStick(stickX_, stickY_);
            auto trigger = [&](bool& held, PadButton b) {
                const bool now = v >= kTriggerPress;
                if (now == held) return;
                held = now;
                if (now) input.PressPad(b);
                else input.ReleasePad(b);
            };
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) trigger(leftTrigger_, PadButton::LeftTrigger);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) trigger(rightTrigger_, PadButton::RightTrigger);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button < static_cast<int>(PadButton::LeftTrigger)) {
                const auto b = static_cast<PadButton>(e.cbutton.button);
                if (e.type == SDL_CONTROLLERBUTTONDOWN) input.PressPad(b);
                else input.ReleasePad(b);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            float x = 0.0f;
            float y = 0.0f;
            ToCanvas(renderer, SDL_GetWindowFromID(e.tfinger.windowID), e.tfinger.x, e.tfinger.y, x, y);
            if (e.type == SDL_FINGERDOWN) input.PointerDown(x, y);
            else if (e.type == SDL_FINGERUP) input.PointerUp(x, y);
            else input.PointerMove(x, y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches already came as finger events; with a logical size set, SDL reports mouse
            // positions in canvas pixels.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) input.PointerDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            else input.PointerUp(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.PointerMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        default: break;
    }
}

}  // namespace host
