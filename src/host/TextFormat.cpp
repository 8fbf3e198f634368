#include "host/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace host {

NumberText TextFormat::Int(int64_t v) {
    NumberText t;
    const int n = std::snprintf(t.buf_, sizeof t.buf_, "%lld", static_cast<long long>(v));
    t.len_ = n > 0 ? static_cast<unsigned>(n) : 0;
    return t;
}

NumberText TextFormat::Float(float v) {
    NumberText t;
    if (std::isnan(v)) {
        std::memcpy(t.buf_, "NaN", 3);
        t.len_ = 3;
        return t;
    }
    if (std::isinf(v)) {
        const char* s = v > 0 ? "Infinity" : "-Infinity";
        t.len_ = static_cast<unsigned>(std::strlen(s));
        std::memcpy(t.buf_, s, t.len_);
        return t;
    }
    // C's %g switches to the exponent form exactly when the exponent is below −4 or at least the
    // precision, which is the general format's rule; only the spelling of the exponent differs.
    char raw[40];
    const int n = std::snprintf(raw, sizeof raw, "%.7g", static_cast<double>(v));
    unsigned out = 0;
    for (int i = 0; i < n && out + 1 < sizeof t.buf_; ++i) {
        const char c = raw[i];
        if (c == 'e') {
            t.buf_[out++] = 'E';
            const char sign = raw[i + 1];
            t.buf_[out++] = sign;
            // Exponent digits: at least two.
            const char* digits = raw + i + 2;
            const size_t nd = std::strlen(digits);
            if (nd < 2) t.buf_[out++] = '0';
            for (size_t k = 0; k < nd && out + 1 < sizeof t.buf_; ++k) t.buf_[out++] = digits[k];
            break;
        }
        t.buf_[out++] = (c == ',') ? '.' : c;
    }
    t.len_ = out;
    return t;
}

NumberText TextFormat::Fixed(float v, int decimals) {
    NumberText t;
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    // Up to 6 decimals a float times the power of ten is exact in a double, so rounding it to a
    // whole number (ties to even, as printf rounds) gives printf's digits without printf. The
    // per-frame distance read-out takes this road.
    static constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    if (decimals <= 6 && std::isfinite(v) && std::fabs(v) < 1.0e9f) {
        const double scaled = std::nearbyint(std::fabs(static_cast<double>(v)) * kPowers[decimals]);
        auto whole = static_cast<uint64_t>(scaled);
        char digits[24];
        int nd = 0;
        do {
            digits[nd++] = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole > 0 || nd <= decimals);
        unsigned out = 0;
        if (std::signbit(v)) t.buf_[out++] = '-';
        for (int i = nd - 1; i >= 0; --i) {
            t.buf_[out++] = digits[i];
            if (i == decimals && decimals > 0) t.buf_[out++] = '.';
        }
        t.len_ = out;
        return t;
    }
    const int n = std::snprintf(t.buf_, sizeof t.buf_, "%.*f", decimals, static_cast<double>(v));
    t.len_ = n > 0 ? static_cast<unsigned>(n < static_cast<int>(sizeof t.buf_) ? n : sizeof t.buf_ - 1) : 0;
    for (unsigned i = 0; i < t.len_; ++i)
        if (t.buf_[i] == ',') t.buf_[i] = '.';
    return t;
}

}  // namespace host
