#pragma once
// A button widget: a click event and a clickable flag (a click on a button that is not clickable,
// or whose object is inactive, does nothing).

#include "host/Component.h"
#include "host/Event.h"
#include "host/GameObject.h"

namespace host {

class Button : public Cloneable<Button> {
public:
    bool interactable = true;
    /// The front end draws the face dimmed while the button cannot be pressed; unset for a face
    /// that shows a finished state in full (a chest already opened).
    bool dimWhenOff = true;
    Event<> onClick;

    /// A press by the player (or a test); returns whether the click was taken.
    bool Click() {
        if (!interactable || !isActiveAndEnabled()) return false;
        onClick.Invoke();
        return true;
    }
};

}  // namespace host
