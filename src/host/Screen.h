#pragma once
// The screen the game is shown on: its size in pixels and its orientation.

namespace host {

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, AutoRotation };

struct Screen {
    int width = 1280;
    int height = 720;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
};

}  // namespace host
