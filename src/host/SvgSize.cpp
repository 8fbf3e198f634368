/*
 * Finds the root tag by plain text search and walks its attributes one at a time, without an XML
 * parser. The walk only remembers the raw values of width, height and viewBox; they are turned
 * into numbers after the tag has closed, so attribute order does not matter. Width and height win
 * when both are given, otherwise the viewBox supplies both sides. Each failure sets the error and
 * returns before the caller's size is touched.
 */
#include "host/SvgSize.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace host {

namespace {

bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && Space(s.front())) s.remove_prefix(1);
    while (!s.empty() && Space(s.back())) s.remove_suffix(1);
    return s;
}

// Accepts the text only if the whole of it is one number: "12%" fails because "%" is left over.
// from_chars ignores the locale, so the decimal point is a dot on any machine, but it also reads
// "inf" and "nan", hence the finite check.
bool Number(std::string_view s, float& out) {
    s = Trim(s);
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// A length in pixels: "150" or "150px".
bool Pixels(std::string_view s, float& out) {
    s = Trim(s);
    // Number trims again, so "150 px" reads as 150 too.
    if (s.size() > 2 && s.substr(s.size() - 2) == "px") s.remove_suffix(2);
    return Number(s, out);
}

// "min-x min-y width height", separated by spaces and/or commas.
bool ViewBox(std::string_view s, float& w, float& h) {
    std::array<float, 4> v{};
    size_t n = 0;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (Space(s[i]) || s[i] == ',')) ++i;
        if (i >= s.size()) break;
        size_t j = i;
        while (j < s.size() && !Space(s[j]) && s[j] != ',') ++j;
        // The count is tested first, so a fifth number fails before v is indexed past its end. "0
        // 0 24,32" fills v with 0, 0, 24, 32 and gives 24 by 32.
        if (n == v.size() || !Number(s.substr(i, j - i), v[n])) return false;
        ++n;
        i = j;
    }
    // Catches too few numbers, including an empty viewBox.
    if (n != v.size()) return false;
    w = v[2];
    h = v[3];
    return true;
}

std::string Shown(std::string_view s) {
    constexpr size_t kLongest = 40;
    return "\"" + std::string(s.substr(0, kLongest)) + (s.size() > kLongest ? "...\"" : "\"");
}

std::string Side(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

bool SvgSize::Read(std::string_view text, SvgSize& out, std::string& error) {
    // The root element: "<svg" followed by a space, "/" or ">".
    size_t at = 0;
    while (true) {
        at = text.find("<svg", at);
        if (at == std::string_view::npos) {
            error = "holds no <svg> element";
            return false;
        }
        const size_t after = at + 4;
        // The character after the name decides, so a longer name such as "<svgfoo" is passed over
        // and the search goes on behind it.
        if (after < text.size() && (Space(text[after]) || text[after] == '>' || text[after] == '/')) break;
        at = after;
    }
    std::string_view width, height, viewBox;
    bool haveWidth = false, haveHeight = false, haveViewBox = false;
    size_t i = at + 4;
    // Each pass reads one attribute and leaves i just behind its closing quote. The bounds test
    // comes before each read of text[i], so a cut-off file ends in an error.
    while (true) {
        while (i < text.size() && Space(text[i])) ++i;
        if (i >= text.size()) {
            error = "its <svg> tag does not close";
            return false;
        }
        if (text[i] == '>' || text[i] == '/') break;
        // name = "value" (or 'value')
        const size_t nameStart = i;
        while (i < text.size() && !Space(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/') ++i;
        const std::string_view name = text.substr(nameStart, i - nameStart);
        while (i < text.size() && Space(text[i])) ++i;
        if (name.empty() || i >= text.size() || text[i] != '=') {
            error = "its <svg> tag does not read as attributes (at " + Shown(text.substr(nameStart, 20)) + ")";
            return false;
        }
        ++i;
        while (i < text.size() && Space(text[i])) ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) {
            error = "its <svg> tag does not read as attributes (at " + Shown(text.substr(nameStart, 20)) + ")";
            return false;
        }
        const char quote = text[i++];
        // Only the quote that opened the value closes it, so a ">", "/" or the other kind of quote
        // inside does not end the tag.
        const size_t close = text.find(quote, i);
        if (close == std::string_view::npos) {
            error = "its <svg> tag does not close";
            return false;
        }
        // A view into the text, not a copy. If a name is repeated, the last value wins.
        const std::string_view value = text.substr(i, close - i);
        i = close + 1;
        if (name == "width") {
            width = value;
            haveWidth = true;
        } else if (name == "height") {
            height = value;
            haveHeight = true;
        } else if (name == "viewBox") {
            viewBox = value;
            haveViewBox = true;
        }
    }
    SvgSize s;
    // A width that is present must be valid even if a viewBox could replace it: "100%" is an
    // error, not a fallback.
    if (haveWidth && !Pixels(width, s.width)) {
        error = "its width " + Shown(width) + " is not a number of pixels";
        return false;
    }
    if (haveHeight && !Pixels(height, s.height)) {
        error = "its height " + Shown(height) + " is not a number of pixels";
        return false;
    }
    // One side alone is not enough: width 150 with viewBox "0 0 24 32" gives 24 by 32, overwriting
    // the 150.
    if (!(haveWidth && haveHeight)) {
        if (!haveViewBox) {
            error = "gives itself no size (a width and a height, or a viewBox)";
            return false;
        }
        if (!ViewBox(viewBox, s.width, s.height)) {
            error = "its viewBox " + Shown(viewBox) + " is not four numbers";
            return false;
        }
    }
    // Both limits are allowed, so 1 and 4096 pass while 0.5 and 4097 fail.
    if (!(s.width >= 1.0f && s.width <= kMaxSide && s.height >= 1.0f && s.height <= kMaxSide)) {
        error = "its size " + Side(s.width) + "x" + Side(s.height) + " lies outside 1 to " + Side(kMaxSide) +
                " pixels a side";
        return false;
    }
    out = s;
    return true;
}

}  // namespace host
