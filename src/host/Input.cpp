#include "host/Input.h"

#include <algorithm>

namespace host {

namespace {

template <size_t N, typename E>
void Press(std::array<bool, N>& held, std::array<bool, N>& down, E e) {
    const auto i = static_cast<size_t>(e);
    if (!held[i]) down[i] = true;  // a press while held (a repeat) is no new press
    held[i] = true;
}

template <size_t N, typename E>
void Release(std::array<bool, N>& held, std::array<bool, N>& up, E e) {
    const auto i = static_cast<size_t>(e);
    if (held[i]) up[i] = true;
    held[i] = false;
}

}  // namespace

float Input::GetAxis(std::string_view name) const {
    Axis a;
    return AxisFromName(name, a) ? GetAxis(a) : 0.0f;
}

const Input::PointerState& Input::pointer(int id) const {
    static const PointerState kNone{};
    return id >= 0 && id < kPointers ? pointers_[static_cast<size_t>(id)] : kNone;
}

void Input::SetAxis(std::string_view name, float value) {
    Axis a;
    if (AxisFromName(name, a)) Feed(InputEvent::AxisValue(a, value));
}

void Input::Apply(const InputEvent& given) {
    InputEvent e = given;
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp:
            if (!Has(e.key)) return;
            if (e.type == T::KeyDown) Press(fedKeys_.held, fedKeys_.down, e.key);
            else Release(fedKeys_.held, fedKeys_.up, e.key);
            break;
        case T::ButtonDown:
        case T::ButtonUp:
            if (!Has(e.button)) return;
            if (e.type == T::ButtonDown) Press(fedButtons_.held, fedButtons_.down, e.button);
            else Release(fedButtons_.held, fedButtons_.up, e.button);
            break;
        case T::AxisValue:
            if (!Has(e.axis)) return;
            e.value = std::clamp(e.value, -1.0f, 1.0f);
            fedAxes_[Index(e.axis)] = e.value;
            break;
        case T::PointerDown:
        case T::PointerMove:
        case T::PointerUp: {
            if (e.pointer < 0 || e.pointer >= kPointers) return;
            PointerState& p = fedPointers_[static_cast<size_t>(e.pointer)];
            if (e.type == T::PointerDown && !p.held) p.down = true;
            if (e.type == T::PointerUp && p.held) p.up = true;
            if (e.type == T::PointerDown) p.held = true;
            if (e.type == T::PointerUp) p.held = false;
            p.x = e.x;
            p.y = e.y;
            break;
        }
        default: return;
    }
    const int64_t frame = feedFrame();
    for (InputObserver* o : observers_) o->OnInputEvent(frame, e);
}

void Input::AddObserver(InputObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Input::RemoveObserver(InputObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

template <size_t N>
void Input::Latch(Switches<N>& now, Switches<N>& fed) {
    now = fed;
    fed.down.fill(false);
    fed.up.fill(false);
}

void Input::BeginFrame() {
    Latch(keys_, fedKeys_);
    Latch(buttons_, fedButtons_);
    axes_ = fedAxes_;
    pointers_ = fedPointers_;
    for (PointerState& p : fedPointers_) p.down = p.up = false;
    ++latched_;
}

}  // namespace host
