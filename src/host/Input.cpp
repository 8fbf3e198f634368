#include "host/Input.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

/// How far the stick must lean to count as a menu direction, and how far back to let it go.
constexpr float kStickPush = 0.5f;
constexpr float kStickRelease = 0.3f;
constexpr float kDeadZone = 0.15f;

int StickDirection(float v, int was) {
    if (v <= -kStickPush) return -1;
    if (v >= kStickPush) return 1;
    if (std::fabs(v) < kStickRelease) return 0;
    return was;
}

float DeadZone(float v) { return std::fabs(v) < kDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

}  // namespace

float Input::KeyAxis(Action positive, Action negative) const {
    float v = 0.0f;
    for (int s = 0; s < InputBindings::kSlots; ++s) {
        if (GetKey(bindings_.key(positive, s)) || GetPad(bindings_.pad(positive, s))) v = 1.0f;
        if (GetKey(bindings_.key(negative, s)) || GetPad(bindings_.pad(negative, s))) v -= 1.0f;
    }
    return std::clamp(v, -1.0f, 1.0f);
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Vertical") {
        if (const float keys = KeyAxis(Action::SteerUp, Action::SteerDown); keys != 0.0f) return keys;
        return vertical_ != 0.0f ? vertical_ : -DeadZone(stickY_);
    }
    if (name == "Horizontal") {
        if (const float keys = KeyAxis(Action::Right, Action::Left); keys != 0.0f) return keys;
        return horizontal_ != 0.0f ? horizontal_ : DeadZone(stickX_);
    }
    return 0.0f;
}

bool Input::GetAction(Action a) const {
    if (a >= Action::Count) return false;
    for (int s = 0; s < InputBindings::kSlots; ++s)
        if (GetKey(bindings_.key(a, s)) || GetPad(bindings_.pad(a, s))) return true;
    return false;
}

void Input::PressKey(Key k) {
    if (k >= Key::Count) return;
    if (!held_[Index(k)]) pending_[Index(k)] = true;
    held_[Index(k)] = true;
    lastDevice_ = InputDevice::Keyboard;
}

void Input::ReleaseKey(Key k) {
    if (k >= Key::Count) return;
    held_[Index(k)] = false;
}

void Input::PressPad(PadButton b) {
    if (b >= PadButton::Count) return;
    if (!padHeld_[PadIndex(b)]) padPending_[PadIndex(b)] = true;
    padHeld_[PadIndex(b)] = true;
    lastDevice_ = InputDevice::Controller;
}

void Input::ReleasePad(PadButton b) {
    if (b >= PadButton::Count) return;
    padHeld_[PadIndex(b)] = false;
}

void Input::SetPadStick(float x, float y) {
    stickX_ = std::isnan(x) ? 0.0f : std::clamp(x, -1.0f, 1.0f);
    stickY_ = std::isnan(y) ? 0.0f : std::clamp(y, -1.0f, 1.0f);
    if (DeadZone(stickX_) != 0.0f || DeadZone(stickY_) != 0.0f) lastDevice_ = InputDevice::Controller;
    const int dx = StickDirection(stickX_, stickDirX_);
    const int dy = StickDirection(stickY_, stickDirY_);
    if (dx != 0 && dx != stickDirX_) stickPushX_ = dx;
    if (dy != 0 && dy != stickDirY_) stickPushY_ = dy;
    stickDirX_ = dx;
    stickDirY_ = dy;
}

void Input::SetAxis(std::string_view name, float value) {
    value = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
    if (name == "Vertical") vertical_ = value;
    else if (name == "Horizontal") horizontal_ = value;
}

void Input::PointerDown(float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
    if (!pointerHeld_) pointerDownPending_ = true;
    pointerHeld_ = true;
    lastDevice_ = InputDevice::Keyboard;
}

void Input::PointerMove(float x, float y) {
    if (x == pointerX_ && y == pointerY_) return;
    pointerX_ = x;
    pointerY_ = y;
    pointerMovedPending_ = true;
}

void Input::PointerUp(float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
    if (pointerHeld_) pointerUpPending_ = true;
    pointerHeld_ = false;
}

void Input::ReleaseAll() {
    held_.fill(false);
    padHeld_.fill(false);
    if (pointerHeld_) pointerUpPending_ = true;
    pointerHeld_ = false;
    SetPadStick(0.0f, 0.0f);
}

void Input::BeginFrame() {
    down_ = pending_;
    pending_.fill(false);
    padDown_ = padPending_;
    padPending_.fill(false);
    pointerDownFrame_ = pointerDownPending_;
    pointerUpFrame_ = pointerUpPending_;
    pointerMovedFrame_ = pointerMovedPending_;
    pointerDownPending_ = pointerUpPending_ = pointerMovedPending_ = false;
    focusLostFrame_ = focusLostPending_;
    focusLostPending_ = false;
    for (size_t a = 0; a < kActions; ++a) {
        const auto action = static_cast<Action>(a);
        bool d = false;
        for (int s = 0; s < InputBindings::kSlots; ++s)
            d = d || GetKeyDown(bindings_.key(action, s)) || GetPadDown(bindings_.pad(action, s));
        actionDown_[a] = d;
    }
    // The stick leaning past half way moves the menu focus like the d-pad.
    if (stickPushY_ < 0) actionDown_[ActionIndex(Action::SteerUp)] = true;
    if (stickPushY_ > 0) actionDown_[ActionIndex(Action::SteerDown)] = true;
    if (stickPushX_ < 0) actionDown_[ActionIndex(Action::Left)] = true;
    if (stickPushX_ > 0) actionDown_[ActionIndex(Action::Right)] = true;
    stickPushX_ = stickPushY_ = 0;
}

}  // namespace host
