#pragma once
// Marks a widget (a button, toggle or slider on the same object) as one the player can move the
// focus to with the keyboard or a controller and point at with the mouse or a finger. The focus
// itself is kept by a MenuNavigator (host/MenuNavigator.h); the front end draws a frame around the
// focused widget. Registered with the world while enabled so the front end finds it without a
// search.

#include "host/Component.h"

namespace host {

class Button;
class Slider;
class Toggle;

class Selectable : public Cloneable<Selectable> {
public:
    /// Set by the navigator: the widget has the focus (drawn with a frame).
    bool focused = false;

    Button* button() const;
    Toggle* toggle() const;
    Slider* slider() const;
    /// Interactable, and its object active in the scene.
    bool usable() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace host
