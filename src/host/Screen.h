#pragma once
// The screen the game is shown on: its size in pixels and its orientation.

#include "host/Canvas.h"

namespace host {

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, AutoRotation };

struct Screen {
    int width = canvas::kWidth;
    int height = canvas::kHeight;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
};

}  // namespace host
