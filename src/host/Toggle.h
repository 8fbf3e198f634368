#pragma once
// A toggle widget: on or off, with an event when its state changes.

#include "host/Component.h"
#include "host/Event.h"

namespace host {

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
    Event<bool> onValueChanged;

private:
    bool on_ = false;
};

}  // namespace host
