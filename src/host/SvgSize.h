#pragma once
// The size an SVG picture gives itself, read from its root <svg> element without drawing it: its
// width and height (plain numbers or pixels), else its viewBox's width and height. The art
// loaders check it before anything is rasterised, so a picture that asks for a raster of
// petabytes, or one a pixel wide and a hundred thousand high, is refused by name at start-up.

#include <string>
#include <string_view>

namespace host {

struct SvgSize {
    /// The largest side a picture may give itself, in pixels (and the largest raster made of one).
    static constexpr float kMaxSide = 4096.0f;

    float width = 0.0f;
    float height = 0.0f;

    /// Reads the size of the picture `text`. False with `error` saying what is wrong: no <svg>
    /// element, a tag that does not close, a width, height or viewBox that is not a number of
    /// pixels, no size at all, or a side outside 1 to kMaxSide.
    static bool Read(std::string_view text, SvgSize& out, std::string& error);
};

}  // namespace host
