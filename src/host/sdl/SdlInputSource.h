#pragma once
// Feeds the world's input from SDL2 events, through Input::Feed: every key the game knows, any
// number of game controllers (plugged in or out while the game runs: buttons, the left stick as
// the "Vertical" and "Horizontal" axes, the triggers as buttons past half way), the mouse
// (pointer 0) and up to three fingers (pointers 1 to 3), in canvas pixels. What the keys and
// buttons mean is the bindings' business (host/InputBindings.h); this only reports what the
// devices did. The controller in use is the one last plugged in or pressed: when it is of another
// family than the one before, a "controller FAMILY" event goes ahead of its button.

#include <SDL.h>

#include <array>

#include "host/InputEvent.h"

namespace host {

class Input;

class SdlInputSource {
public:
    SdlInputSource() { fingers_.fill(kNoFinger); }
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    /// Opens the controllers already plugged in (later ones arrive as events).
    void OpenControllers();
    /// Feeds one event to `input`. `renderer` maps window pixels to canvas pixels (may be null).
    void Handle(const SDL_Event& e, Input& input, SDL_Renderer* renderer);
    int controllers() const;
    /// The family of a controller of this SDL_GameControllerType.
    static PadFamily FamilyOfType(int sdlControllerType);

private:
    /// Opens the controller (if it is not open yet); its slot, or −1 when none is free.
    int Add(int deviceIndex);
    void Remove(SDL_JoystickID id, Input& input);
    /// The slot of the open controller with this instance id, or −1.
    int Slot(SDL_JoystickID id) const;
    /// The controller in `slot` is in use: feeds its family when it differs from the one last
    /// fed (or `always`). Nothing for slot −1.
    void Use(int slot, Input& input, bool always);
    /// The pointer number of a finger (1 and up), taking a free one when `take`; −1 if none.
    int FingerSlot(SDL_FingerID id, bool take);

    std::array<SDL_GameController*, 8> pads_{};
    std::array<PadFamily, 8> families_{};
    PadFamily inUse_ = PadFamily::Generic;
    bool reported_ = false;
    bool leftTrigger_ = false;
    bool rightTrigger_ = false;
    static constexpr SDL_FingerID kNoFinger = -1;
    std::array<SDL_FingerID, kPointers - 1> fingers_{};
};

}  // namespace host
