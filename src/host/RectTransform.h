#pragma once
// A widget's rectangle on the screen canvas: its top-left corner and size in canvas pixels (the
// canvas is 1280×720, scaled to the window). Width and height can be read and set by the game.

#include "host/Component.h"

namespace host {

class RectTransform : public Cloneable<RectTransform> {
public:
    float x = 0.0f;
    float y = 0.0f;
    float width = 100.0f;
    float height = 30.0f;
    /// Drawing order on the canvas: higher layers are drawn over lower ones (a dialog over its
    /// screen); within a layer, images, then bars, then texts.
    int layer = 0;
};

}  // namespace host
