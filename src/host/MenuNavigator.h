#pragma once
// Moves the focus between the widgets of one screen and works them, with any device alone:
// - keyboard or controller: the menu directions (steer up and down, menu left and right, the
//   d-pad or the stick) move the focus to the nearest widget in that direction; left and right
//   move a focused slider instead; menu confirm clicks a button or flips a toggle; menu back
//   raises onBack;
// - mouse or touch: moving the mouse onto a widget focuses it (a pointer that rests where it is
//   moves nothing), pressing clicks a button or flips a toggle, pressing or dragging on a slider
//   sets it where the pointer is.
// One navigator per screen, on the screen's root object; only enabled navigators on active
// screens act, so the front end disables the navigator of a screen covered by a dialog. A
// navigator ignores the frame in which it was enabled (the press that opened its screen is not
// taken again by it) and takes no choice, by confirm or by a pointer's press, for kChoiceDelay
// seconds after it: a confirm pressed again or mashed as a screen opens is not a choice on it.
// The focus a screen opens on is its first choice (FocusFirst).

#include <vector>

#include "host/Behaviour.h"
#include "host/Event.h"

namespace host {

class Selectable;

class MenuNavigator : public BehaviourOf<MenuNavigator> {
public:
    /// The screen's widgets in reading order (non-owning; they live on the screen's objects).
    std::vector<Selectable*> items;
    /// A slider moves by this share of its range per left or right press.
    float sliderStep = 0.1f;
    /// Seconds of real time (a paused game counts them too) after the navigator is enabled in
    /// which neither a confirm nor a pointer's press chooses.
    static constexpr float kChoiceDelay = 0.3f;
    /// The widget the screen opens on (one of the items); null: the first in reading order.
    Selectable* firstChoice = nullptr;
    /// Raised by menu back.
    Event<> onBack;

    Selectable* focused() const;
    /// Gives the focus to `s` (one of the items), taking it from the others.
    void Focus(Selectable* s);
    /// Gives the focus to the first choice: `firstChoice` when it can be used, else the usable
    /// item first in reading order (the topmost, then the leftmost; items order breaks ties).
    void FocusFirst();
    /// Whether a choice would be taken now (kChoiceDelay has passed since the navigator was
    /// enabled).
    bool choosing() const;
    /// Moves the focus as a direction press would: dx, dy in {−1, 0, 1}, y down.
    void Move(int dx, int dy);
    /// Works the focused widget as menu confirm would.
    void Confirm();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Pointer();
    Selectable* At(float x, float y) const;
    void FocusFirstIfNone();

    long long enabledFrame_ = -1;
    float enabledAt_ = 0.0f;
    Selectable* dragging_ = nullptr;
    int dragPointer_ = 0;
};

}  // namespace host
