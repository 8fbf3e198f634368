#pragma once
// Feeds the world's input from SDL2 events: every key of the keyboard that the game knows, any
// number of game controllers (plugged in or out while the game runs: buttons, the left stick, the
// triggers as buttons), the mouse and touches (in canvas pixels). What the keys mean is the
// bindings' business (host/InputBindings.h); this only reports what the devices did.

#include <SDL.h>

#include <array>

namespace host {

class Input;

class SdlInputSource {
public:
    SdlInputSource() = default;
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    /// Opens the controllers already plugged in (later ones arrive as events).
    void OpenControllers();
    /// Feeds one event to `input`. `renderer` maps window pixels to canvas pixels (may be null).
    void Handle(const SDL_Event& e, Input& input, SDL_Renderer* renderer);
    int controllers() const;

private:
    void Add(int deviceIndex);
    void Remove(SDL_JoystickID id, Input& input);

    std::array<SDL_GameController*, 8> pads_{};
    bool leftTrigger_ = false;
    bool rightTrigger_ = false;
    float stickX_ = 0.0f;
    float stickY_ = 0.0f;
};

}  // namespace host
