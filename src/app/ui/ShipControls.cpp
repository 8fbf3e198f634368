/*
 * Turns pointers, keys and the controller into steering and fire calls on the ship, once per
 * frame. Update first checks that a run is on, then assigns pointers to the two controls, then
 * steers, then fires. Which pointer holds which control is remembered between frames, so two
 * fingers can steer and fire at once. Release drops all of that state when the run stops or the
 * component is disabled.
 */
#include "app/ui/ShipControls.h"

#include <algorithm>

#include "app/ui/FrontEnd.h"
#include "host/Canvas.h"
#include "host/GameObject.h"
#include "host/Image.h"
#include "host/RectTransform.h"
#include "host/World.h"
#include "player/PlayerShip.h"

// Takes the centre of the image and sets its corner: 100 wide at x 300 starts at 250.
void ShipControls::Place(host::Image* image, float x, float y, bool shown) {
    if (!image) return;
    if (auto* rt = image->GetComponent<host::RectTransform>()) {
        rt->x = x - rt->width * 0.5f;
        rt->y = y - rt->height * 0.5f;
    }
    if (image->gameObject().activeSelf() != shown) image->gameObject().SetActive(shown);
}

// Runs on every frame without a run; joystickHeld_ keeps it from resetting the ship's joystick
// each time.
void ShipControls::Release() {
    if (joystickHeld_ && ship) ship->ResetJoystick();
    joystickHeld_ = false;
    stickPointer_ = firePointer_ = -1;
    firing_ = false;
    Place(stickBase, 0.0f, 0.0f, false);
    Place(stickKnob, 0.0f, 0.0f, false);
}

void ShipControls::OnDisable() { Release(); }

void ShipControls::Update() {
    const bool running = front && front->phase() == FrontEnd::Phase::Running && ship &&
                         ship->gameObject().activeInHierarchy();
    if (!running) {
        Release();
        return;
    }
    const host::Input& in = world().input();
    const float half = static_cast<float>(host::canvas::kWidth) * 0.5f;
    // Pointers: a press on the left half takes the stick, on the right half the fire control.
    for (int id = 0; id < host::kPointers; ++id) {
        const host::Input::PointerState& p = in.pointer(id);
        if (p.down) {
            // The side counts at the press alone, so a finger that slides across the middle keeps
            // its control. A second press on a taken side is ignored.
            if (p.x < half && stickPointer_ < 0) {
                stickPointer_ = id;
                originX_ = p.x;
                originY_ = p.y;
            } else if (p.x >= half && firePointer_ < 0) {
                firePointer_ = id;
            }
        }
        if (!p.held) {
            if (stickPointer_ == id) stickPointer_ = -1;
            if (firePointer_ == id) firePointer_ = -1;
        }
    }
    if (stickPointer_ >= 0) {
        const host::Input::PointerState& p = in.pointer(stickPointer_);
        // Canvas y grows downwards, hence the swapped subtraction: pressed at 200 and moved to
        // 155, a travel of 90 gives 0.5 up.
        const float dy = std::clamp((originY_ - p.y) / stickTravel, -1.0f, 1.0f);
        const float dx = std::clamp((p.x - originX_) / stickTravel, -1.0f, 1.0f);
        ship->SetJoystick({dx, dy});
        joystickHeld_ = true;
        Place(stickBase, originX_, originY_, true);
        Place(stickKnob, originX_ + dx * stickTravel, originY_ - dy * stickTravel, true);
    } else {
        if (joystickHeld_) ship->ResetJoystick();
        joystickHeld_ = false;
        Place(stickBase, 0.0f, 0.0f, false);
        Place(stickKnob, 0.0f, 0.0f, false);
        // Keys and the controller's stick, reported like the joystick so both always steer.
        if (ship->gettingTouchPosition) ship->SetJoystick({0.0f, in.GetAxis("Vertical")});
    }
    // Read after the pointer loop, so a new press fires in the same frame.
    firing_ = in.GetAction(host::Action::Fire) || firePointer_ >= 0;
    if (firing_) ship->Fire();
}
