#pragma once
// A toggle widget: on or off, with an event when its state changes.

#include "host/Component.h"
#include "host/Event.h"

namespace host {

struct Sprite;

class Toggle : public Cloneable<Toggle> {
public:
    bool isOn() const { return on_; }
    void SetIsOn(bool on) {
        if (on == on_) return;
        on_ = on;
        onValueChanged.Invoke(on_);
    }
    void SetIsOnWithoutNotify(bool on) { on_ = on; }

    bool interactable = true;
    /// How the front end draws its box: art for each state (owned by the world's sprite
    /// library), or null for a flat box with a tick.
    Sprite* onSprite = nullptr;
    Sprite* offSprite = nullptr;
    Event<bool> onValueChanged;

private:
    bool on_ = false;
};

}  // namespace host
