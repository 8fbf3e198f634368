#pragma once
// Colours as SDL's bytes, for the world renderer and the widget drawer. Private to the SDL backends.

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "host/Color.h"

namespace host {

/// A colour channel in [0, 1] as a byte.
inline Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
/// A colour as 0xRRGGBBAA, the key of a cached text's colour.
inline unsigned Pack(Color c) {
    return (unsigned{Channel(c.r)} << 24) | (unsigned{Channel(c.g)} << 16) | (unsigned{Channel(c.b)} << 8) |
           unsigned{Channel(c.a)};
}
inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

}  // namespace host
