#pragma once
// Feeds the world's input from SDL2 events: the keyboard (Space fires, Backspace, arrows or W/S
// steer the "Vertical" axis, A/D or left/right the "Horizontal" axis), a game controller (left stick,
// A fires) and touch or mouse (a drag on the left half of the window steers like a joystick, a
// press on the right half fires). Escape or closing the window asks to quit.

#include <SDL.h>

#include <array>

#include "host/InputEvent.h"

namespace host {

class World;

class SdlInputSource {
public:
    SdlInputSource() { fingers_.fill(kNoFinger); }
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    /// Handles every pending event. Returns false once the player asked to quit.
    bool Poll(World& world);
    /// The touch or mouse stick's position, −1 to 1 on each axis, while it is held.
    bool stickHeld() const { return stickHeld_; }
    float stickX() const { return stickX_; }
    float stickY() const { return stickY_; }

private:
    void UpdateAxes(World& world);
    void Pointer(World& world, bool down, float nx, float ny);
    /// Feeds a pointer event at window fraction (nx, ny) as canvas pixels; id −1 feeds nothing.
    static void FeedPointer(World& world, InputEvent::Type type, int id, float nx, float ny);
    /// The pointer number of a finger (1 and up), taking a free one when `take`; −1 if none.
    int FingerSlot(SDL_FingerID id, bool take);

    SDL_GameController* controller_ = nullptr;
    bool up_ = false, down_ = false, left_ = false, right_ = false;
    float padX_ = 0.0f, padY_ = 0.0f;
    bool stickHeld_ = false;
    float stickOriginY_ = 0.0f, stickOriginX_ = 0.0f;
    float stickX_ = 0.0f, stickY_ = 0.0f;
    static constexpr SDL_FingerID kNoFinger = -1;
    std::array<SDL_FingerID, kPointers - 1> fingers_{};
};

}  // namespace host
