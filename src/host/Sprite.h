#pragma once
// An image the front end can draw: an id (the art's name), its size in pixels, its pixels per
// world unit, and a fallback colour the front end uses while the art has no pixels yet.

#include <string>

#include "host/Color.h"
#include "host/Vec2.h"

namespace host {

struct Sprite {
    std::string id;
    int widthPx = 100;
    int heightPx = 100;
    float pixelsPerUnit = 100.0f;
    Color fallback = Color::White();

    /// The drawn size in world units at scale 1.
    Vec2 worldSize() const {
        const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
        return {static_cast<float>(widthPx) / ppu, static_cast<float>(heightPx) / ppu};
    }
};

}  // namespace host
