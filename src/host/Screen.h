#pragma once
// The screen the game is shown on: its size in pixels and its orientation.

#include "host/Canvas.h"

namespace host {

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, AutoRotation };

struct Screen {
    int width = canvas::kWidth;
    int height = canvas::kHeight;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    /// The display's refresh rate in frames per second (60 when it is not known, and headless);
    /// the window loop keeps it current.
    int refreshRate = 60;

    /// Whether the view may shake (the player's setting, stored under kShakeSettingKey).
    bool shakeEnabled = true;
    static constexpr const char* kShakeSettingKey = "screenShake";
    /// A shake asked of the front end and not yet taken: its strength (world units) and length.
    float shakeStrength = 0.0f;
    float shakeSeconds = 0.0f;
    /// Whether the mouse cursor shows over the window. The game hides it while it is played with
    /// the keys or a controller; the front end applies it before each picture.
    bool cursorVisible = true;
    /// Asks the front end to shake the view for a moment (the stronger and longer ask wins);
    /// nothing when shaking is turned off.
    void Shake(float strength, float seconds) {
        if (!shakeEnabled || !(strength > 0.0f) || !(seconds > 0.0f)) return;
        shakeStrength = strength > shakeStrength ? strength : shakeStrength;
        shakeSeconds = seconds > shakeSeconds ? seconds : shakeSeconds;
    }
};

}  // namespace host
