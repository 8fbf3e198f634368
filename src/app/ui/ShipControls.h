#pragma once
// The player's hands on the ship during a run: the fire control fires on every frame while it is
// held (Space or J, a controller's A or right trigger, the mouse's left button or a finger on the
// right half of the screen; the gun's cooldown limits the rate to one laser per cooldown), and the
// steering reaches the ship through its joystick entry: a finger or the mouse pressed on the left
// half becomes a stick drawn where it went down (SetJoystick while it is held, ResetJoystick when
// it is let go); otherwise the keys' and the controller stick's "Vertical" axis is reported the
// same way, so a touch never leaves the keyboard without effect.
//
// It acts only while a run is under way and not paused. Pointers are non-owning references into
// the scene set by the assembly.

#include "host/Behaviour.h"

namespace host {
class Image;
class RectTransform;
}  // namespace host

class FrontEnd;
class PlayerShip;

class ShipControls : public host::BehaviourOf<ShipControls> {
public:
    PlayerShip* ship = nullptr;
    FrontEnd* front = nullptr;
    /// The touch stick as drawn: its base where the finger went down and the knob under the finger.
    host::Image* stickBase = nullptr;
    host::Image* stickKnob = nullptr;
    /// Canvas pixels of travel for a full stick.
    float stickTravel = 90.0f;

    /// Whether the fire control is held this frame.
    bool firing() const { return firing_; }
    /// The pointer that holds the stick, or −1.
    int stickPointer() const { return stickPointer_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Release();
    void Place(host::Image* image, float x, float y, bool shown);

    int stickPointer_ = -1;
    int firePointer_ = -1;
    float originX_ = 0.0f;
    float originY_ = 0.0f;
    bool firing_ = false;
    bool joystickHeld_ = false;
};
