#include "host/sdl/SdlInputSource.h"

#include <algorithm>
#include <cmath>

#include "host/World.h"

namespace host {

namespace {

bool MapKey(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_BACKSPACE: out = Key::Backspace; return true;
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_RETURN: out = Key::Return; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_w: out = Key::W; return true;
        case SDLK_s: out = Key::S; return true;
        case SDLK_a: out = Key::A; return true;
        case SDLK_d: out = Key::D; return true;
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

float StickValue(Sint16 raw) {
    const float v = static_cast<float>(raw) / 32767.0f;
    return std::fabs(v) < 0.15f ? 0.0f : std::clamp(v, -1.0f, 1.0f);  // dead zone
}

constexpr float kStickTravel = 0.15f;  // fraction of the window height for a full stick
// Pointer events carry canvas pixels.
constexpr float kCanvasWidth = 1280.0f;
constexpr float kCanvasHeight = 720.0f;

}  // namespace

SdlInputSource::~SdlInputSource() {
    if (controller_) SDL_GameControllerClose(controller_);
}

void SdlInputSource::UpdateAxes(World& world) {
    float v = (up_ ? 1.0f : 0.0f) - (down_ ? 1.0f : 0.0f);
    float h = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
    if (v == 0.0f) v = -padY_;
    if (h == 0.0f) h = padX_;
    if (stickHeld_) {
        if (v == 0.0f) v = stickY_;
        if (h == 0.0f) h = stickX_;
    }
    world.input().Feed(InputEvent::AxisValue(Axis::Vertical, v));
    world.input().Feed(InputEvent::AxisValue(Axis::Horizontal, h));
}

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

void SdlInputSource::FeedPointer(World& world, InputEvent::Type type, int id, float nx, float ny) {
    if (id < 0) return;
    world.input().Feed(InputEvent::Pointer(type, id, nx * kCanvasWidth, ny * kCanvasHeight));
}

void SdlInputSource::Pointer(World& world, bool down, float nx, float ny) {
    if (down && nx >= 0.5f) {
        world.input().TapKey(Key::Space);
        return;
    }
    if (down) {
        stickHeld_ = true;
        stickOriginX_ = nx;
        stickOriginY_ = ny;
        stickX_ = stickY_ = 0.0f;
    } else {
        stickHeld_ = false;
        stickX_ = stickY_ = 0.0f;
    }
    UpdateAxes(world);
}

bool SdlInputSource::Poll(World& world) {
    bool keepGoing = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: keepGoing = false; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                const bool press = e.type == SDL_KEYDOWN;
                Key k;
                if (!MapKey(e.key.keysym.sym, k)) break;
                world.input().Feed(press ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
                if (k == Key::Escape && press) keepGoing = false;
                if (k == Key::Up || k == Key::W) up_ = press;
                if (k == Key::Down || k == Key::S) down_ = press;
                if (k == Key::Left || k == Key::A) left_ = press;
                if (k == Key::Right || k == Key::D) right_ = press;
                UpdateAxes(world);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (controller_ && SDL_GameControllerFromInstanceID(e.cdevice.which) == controller_) {
                    SDL_GameControllerClose(controller_);
                    controller_ = nullptr;
                    padX_ = padY_ = 0.0f;
                    UpdateAxes(world);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) padY_ = StickValue(e.caxis.value);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) padX_ = StickValue(e.caxis.value);
                UpdateAxes(world);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const bool press = e.type == SDL_CONTROLLERBUTTONDOWN;
                PadButton b;
                if (MapButton(e.cbutton.button, b))
                    world.input().Feed(press ? InputEvent::ButtonDown(b) : InputEvent::ButtonUp(b));
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
                    world.input().Feed(press ? InputEvent::KeyDown(Key::Space) : InputEvent::KeyUp(Key::Space));
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                    world.input().Feed(press ? InputEvent::KeyDown(Key::Backspace) : InputEvent::KeyUp(Key::Backspace));
                break;
            }
            case SDL_FINGERDOWN:
                FeedPointer(world, InputEvent::Type::PointerDown, FingerSlot(e.tfinger.fingerId, true), e.tfinger.x,
                            e.tfinger.y);
                Pointer(world, true, e.tfinger.x, e.tfinger.y);
                break;
            case SDL_FINGERUP: {
                const int slot = FingerSlot(e.tfinger.fingerId, false);
                FeedPointer(world, InputEvent::Type::PointerUp, slot, e.tfinger.x, e.tfinger.y);
                if (slot > 0) fingers_[static_cast<size_t>(slot - 1)] = kNoFinger;
                Pointer(world, false, e.tfinger.x, e.tfinger.y);
                break;
            }
            case SDL_FINGERMOTION:
                FeedPointer(world, InputEvent::Type::PointerMove, FingerSlot(e.tfinger.fingerId, false), e.tfinger.x,
                            e.tfinger.y);
                if (stickHeld_) {
                    stickY_ = std::clamp((stickOriginY_ - e.tfinger.y) / kStickTravel, -1.0f, 1.0f);
                    stickX_ = std::clamp((e.tfinger.x - stickOriginX_) / kStickTravel, -1.0f, 1.0f);
                    UpdateAxes(world);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                if (e.type == SDL_MOUSEMOTION ? e.motion.which == SDL_TOUCH_MOUSEID : e.button.which == SDL_TOUCH_MOUSEID)
                    break;  // touches already came as finger events
                SDL_Window* win = SDL_GetWindowFromID(e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID);
                int w = 1;
                int h = 1;
                if (win) SDL_GetWindowSize(win, &w, &h);
                const int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
                const int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
                const float nx = static_cast<float>(mx) / static_cast<float>(std::max(w, 1));
                const float ny = static_cast<float>(my) / static_cast<float>(std::max(h, 1));
                if (e.type == SDL_MOUSEMOTION)
                    FeedPointer(world, InputEvent::Type::PointerMove, 0, nx, ny);
                else if (e.button.button == SDL_BUTTON_LEFT)
                    FeedPointer(world,
                                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                                0, nx, ny);
                if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) Pointer(world, true, nx, ny);
                else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) Pointer(world, false, nx, ny);
                else if (e.type == SDL_MOUSEMOTION && stickHeld_) {
                    stickY_ = std::clamp((stickOriginY_ - ny) / kStickTravel, -1.0f, 1.0f);
                    stickX_ = std::clamp((nx - stickOriginX_) / kStickTravel, -1.0f, 1.0f);
                    UpdateAxes(world);
                }
                break;
            }
            default: break;
        }
    }
    return keepGoing;
}

}  // namespace host
