#pragma once
// The canvas every screen is laid out on and the world's view through it: 1280×720 pixels
// (landscape 16:9, scaled to the window) showing 18 world units from top to bottom, centred on the
// world's origin. Widgets place themselves in canvas pixels; the renderer and world-anchored
// widgets convert with kPixelsPerUnit.

namespace host::canvas {

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;
/// World units from the centre of the view to its top edge.
inline constexpr float kHalfHeightUnits = 9.0f;
/// Canvas pixels per world unit.
inline constexpr float kPixelsPerUnit = static_cast<float>(kHeight) / (2.0f * kHalfHeightUnits);

/// No text is laid out or drawn smaller than this, in canvas pixels.
inline constexpr int kMinTextPixels = 12;
/// The smallest window: the canvas scales to fit the window (letterboxed), so at this size, three
/// quarters of the canvas, the smallest text is still 9 pixels on the screen.
inline constexpr int kMinWindowWidth = 960;
inline constexpr int kMinWindowHeight = 540;
static_assert(kMinTextPixels * kMinWindowWidth >= 9 * kWidth && kMinTextPixels * kMinWindowHeight >= 9 * kHeight);

/// Whether a window of w × h (a size kept from an earlier run) may be used: not smaller than the
/// smallest window either way.
constexpr bool WindowSizeUsable(int w, int h) { return w >= kMinWindowWidth && h >= kMinWindowHeight; }

}  // namespace host::canvas
