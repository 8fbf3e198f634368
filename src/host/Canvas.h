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

}  // namespace host::canvas
