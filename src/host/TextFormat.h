#pragma once
// Numbers as the game writes them into texts: whole numbers plain; 32-bit floats in the general
// format with at most 7 significant digits ("12.5", "1.234568E+07"); "F2" fixed two decimals;
// booleans "True"/"False"; "." as the decimal separator whatever the machine's locale.
// Every form writes into a small fixed buffer, so formatting allocates nothing.

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

/// A formatted number held in place; converts to std::string_view.
class NumberText {
public:
    std::string_view view() const { return {buf_, len_}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

private:
    friend struct TextFormat;
    char buf_[48] = {};
    unsigned len_ = 0;
};

struct TextFormat {
    static NumberText Int(int64_t v);
    /// General format, 7 significant digits, no trailing zeros, exponent form "E+07" when the
    /// decimal exponent is below −5 or at least 7.
    static NumberText Float(float v);
    /// Fixed-point with exactly `decimals` digits after the point ("F2" is decimals 2).
    static NumberText Fixed(float v, int decimals = 2);
    static std::string_view Bool(bool b) { return b ? "True" : "False"; }
};

/// Appends several pieces into one string (a convenience for log lines, which are not per frame).
template <typename... Parts>
std::string Concat(const Parts&... parts) {
    std::string s;
    (s.append(std::string_view(parts)), ...);
    return s;
}

/// Writes several pieces into `out` in place of what it held: a kept buffer of enough capacity
/// allocates nothing.
template <typename... Parts>
std::string& ComposeInto(std::string& out, const Parts&... parts) {
    out.clear();
    (out.append(std::string_view(parts)), ...);
    return out;
}

}  // namespace host
