/*
 * Events change the fed state as they arrive through Apply, while the frame reads a separate
 * latched copy. BeginFrame copies one to the other, clears the fed edges but keeps what is held,
 * and then works out which actions went down from the fresh copy. The last device and the
 * controller family skip the latch and change at once. Observers hear of an event after it has
 * been applied.
 */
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

// A release with nothing held makes no up edge. A press and release between two frames leaves both
// edges set and held false, so the tap is still seen.
template <size_t N, typename E>
void Release(std::array<bool, N>& held, std::array<bool, N>& up, E e) {
    const auto i = static_cast<size_t>(e);
    if (held[i]) up[i] = true;
    held[i] = false;
}

}  // namespace

namespace {

/// How far the stick must lean to count as a menu direction, and how far back to let it go.
constexpr float kStickPush = 0.5f;
constexpr float kStickRelease = 0.3f;
// Smaller leans still set the axis but do not make the controller the last device.
constexpr float kStickDevice = 0.25f;

int StickDirection(float v, int was) {
    if (v <= -kStickPush) return -1;
    if (v >= kStickPush) return 1;
    if (v > -kStickRelease && v < kStickRelease) return 0;
    return was;
}

}  // namespace

float Input::GetAxis(Axis a) const {
    if (!Has(a)) return 0.0f;
    const Action plus = a == Axis::Vertical ? Action::SteerUp : Action::Right;
    const Action minus = a == Axis::Vertical ? Action::SteerDown : Action::Left;
    const bool up = GetAction(plus);
    const bool down = GetAction(minus);
    // Held actions override the stick; both directions held give 1 - 1 = 0, whatever the stick
    // says.
    if (up || down) return (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
    return axes_[Index(a)];
}

bool Input::GetAction(Action a) const {
    if (!Has(a)) return false;
    for (int s = 0; s < InputBindings::kSlots; ++s)
        if (GetKey(bindings_.key(a, s)) || GetButton(bindings_.pad(a, s))) return true;
    return false;
}

// Walks the fed state, not the latched one, so a key pressed since the last latch is let go too.
// The releases show in the next frame.
void Input::ReleaseAll() {
    for (size_t k = 0; k < kKeys; ++k)
        if (fedKeys_.held[k]) Feed(InputEvent::KeyUp(static_cast<Key>(k)));
    for (size_t b = 0; b < kButtons; ++b)
        if (fedButtons_.held[b]) Feed(InputEvent::ButtonUp(static_cast<PadButton>(b)));
    for (size_t a = 0; a < kAxes; ++a)
        if (fedAxes_[a] != 0.0f) Feed(InputEvent::AxisValue(static_cast<Axis>(a), 0.0f));
    for (int p = 0; p < kPointers; ++p) {
        const PointerState& ps = fedPointers_[static_cast<size_t>(p)];
        // Released at its last place, so letting go does not count as a move.
        if (ps.held) Feed(InputEvent::Pointer(InputEvent::Type::PointerUp, p, ps.x, ps.y));
    }
}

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
    // A copy, so that observers receive the clamped axis value that was stored. Events that name
    // nothing valid return before the observers are told.
    InputEvent e = given;
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp:
            if (!Has(e.key)) return;
            if (e.type == T::KeyDown) Press(fedKeys_.held, fedKeys_.down, e.key);
            else Release(fedKeys_.held, fedKeys_.up, e.key);
            lastDevice_ = InputDevice::Keyboard;
            break;
        case T::ButtonDown:
        case T::ButtonUp:
            if (!Has(e.button)) return;
            if (e.type == T::ButtonDown) Press(fedButtons_.held, fedButtons_.down, e.button);
            else Release(fedButtons_.held, fedButtons_.up, e.button);
            lastDevice_ = InputDevice::Controller;
            break;
        case T::AxisValue:
            if (!Has(e.axis)) return;
            e.value = std::clamp(e.value, -1.0f, 1.0f);
            fedAxes_[Index(e.axis)] = e.value;
            if (e.value > kStickDevice || e.value < -kStickDevice) lastDevice_ = InputDevice::Controller;
            break;
        case T::FocusLost: fedFocusLost_ = true; break;
        case T::Controller:
            if (!Has(e.family)) return;
            padFamily_ = e.family;
            lastDevice_ = InputDevice::Controller;
            break;
        case T::PointerDown:
        case T::PointerMove:
        case T::PointerUp: {
            if (e.pointer < 0 || e.pointer >= kPointers) return;
            PointerState& p = fedPointers_[static_cast<size_t>(e.pointer)];
            // The edges compare with the old held flag, so they are set before it changes.
            if (e.type == T::PointerDown && !p.held) p.down = true;
            if (e.type == T::PointerUp && p.held) p.up = true;
            if (e.type == T::PointerDown) p.held = true;
            if (e.type == T::PointerUp) p.held = false;
            // Must run before the new place is stored. The first place reported has nothing to
            // compare with and is no move.
            if (p.placed && (p.x != e.x || p.y != e.y)) p.moved = true;
            p.placed = true;
            p.x = e.x;
            p.y = e.y;
            // There are only two devices, and pointers count with the keyboard.
            lastDevice_ = InputDevice::Keyboard;
            break;
        }
        default: return;
    }
    const int64_t frame = feedFrame();
    // Observers must not add or remove observers from this call: the loop runs over the list
    // itself.
    for (InputObserver* o : observers_) o->OnInputEvent(frame, e);
}

void Input::AddObserver(InputObserver* observer) {
    // A null or already added observer is ignored, so each one hears an event once.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Input::RemoveObserver(InputObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

template <size_t N>
void Input::Latch(Switches<N>& now, Switches<N>& fed) {
    // Copies held and edges together, then clears only the fed edges: a key held over many frames
    // reads as down in the first alone.
    now = fed;
    fed.down.fill(false);
    fed.up.fill(false);
}

void Input::BeginFrame() {
    Latch(keys_, fedKeys_);
    Latch(buttons_, fedButtons_);
    axes_ = fedAxes_;
    pointers_ = fedPointers_;
    for (PointerState& p : fedPointers_) p.down = p.up = p.moved = false;
    focusLost_ = fedFocusLost_;
    fedFocusLost_ = false;
    // From here on, events count for the following frame: before the first latch feedFrame gives
    // 1, after it 2.
    ++latched_;
    // Reads the keys and buttons latched above, so it has to come after them. Every flag is
    // written afresh, which also drops last frame's stick presses.
    for (size_t a = 0; a < kActions; ++a) {
        const auto action = static_cast<Action>(a);
        bool d = false;
        for (int s = 0; s < InputBindings::kSlots; ++s)
            d = d || GetKeyDown(bindings_.key(action, s)) || GetButtonDown(bindings_.pad(action, s));
        actionDown_[a] = d;
    }
    // The stick leaning past half way moves the menu focus like the d-pad (once per lean).
    const float sx = axes_[Index(Axis::Horizontal)];
    const float sy = axes_[Index(Axis::Vertical)];  // up is positive, as the game reads it
    const int dx = StickDirection(sx, stickDirX_);
    const int dy = StickDirection(sy, stickDirY_);
    // Only a change of direction presses: leans of 0.6, 0.4, 0.2 and 0.6 in four frames press in
    // the first and the fourth. A swing straight from one side to the other presses the new side
    // at once.
    if (dx != stickDirX_ && dx < 0) actionDown_[Index(Action::Left)] = true;
    if (dx != stickDirX_ && dx > 0) actionDown_[Index(Action::Right)] = true;
    if (dy != stickDirY_ && dy > 0) actionDown_[Index(Action::SteerUp)] = true;
    if (dy != stickDirY_ && dy < 0) actionDown_[Index(Action::SteerDown)] = true;
    stickDirX_ = dx;
    stickDirY_ = dy;
}

}  // namespace host
