#include "host/Input.h"

#include <algorithm>

namespace host {

float Input::GetAxis(std::string_view name) const {
    if (name == "Vertical") return vertical_;
    if (name == "Horizontal") return horizontal_;
    return 0.0f;
}

void Input::PressKey(Key k) {
    if (k == Key::Count) return;
    if (!held_[Index(k)]) pending_[Index(k)] = true;
    held_[Index(k)] = true;
}

void Input::ReleaseKey(Key k) {
    if (k == Key::Count) return;
    held_[Index(k)] = false;
}

void Input::SetAxis(std::string_view name, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    if (name == "Vertical") vertical_ = value;
    else if (name == "Horizontal") horizontal_ = value;
}

void Input::BeginFrame() {
    down_ = pending_;
    pending_.fill(false);
}

}  // namespace host
