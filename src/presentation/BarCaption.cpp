/*
 * Builds each caption on the stack and hands it to the text element in one call. A null text
 * element is skipped before any formatting.
 */
#include "presentation/BarCaption.h"

#include <algorithm>
#include <cstring>

#include "host/Text.h"
#include "host/TextFormat.h"

namespace bar_caption {

namespace {

/// Appends pieces into a fixed buffer, cutting what does not fit.
class Line {
public:
    Line& operator<<(std::string_view piece) {
        // The length never exceeds the buffer, so the subtraction cannot wrap: with 125 bytes
        // held, a 10-byte piece adds its first 3.
        const size_t n = std::min(piece.size(), sizeof(buf_) - len_);
        std::memcpy(buf_ + len_, piece.data(), n);
        len_ += n;
        return *this;
    }
    // The view points into this object and has no terminating zero, so use it only while the line
    // lives.
    std::string_view view() const { return {buf_, len_}; }

private:
    char buf_[128] = {};
    size_t len_ = 0;
};

}  // namespace

void Write(host::Text* text, int value, std::string_view middle, float total, std::string_view suffix) {
    if (!text) return;
    Line line;
    line << host::TextFormat::Int(value) << middle << host::TextFormat::Float(total) << suffix;
    text->SetText(line.view());
}

void Write(host::Text* text, int value, std::string_view unit, int total) {
    if (!text) return;
    Line line;
    line << host::TextFormat::Int(value) << unit << "/" << host::TextFormat::Int(total) << unit;
    text->SetText(line.view());
}

void Write(host::Text* text, int value) {
    if (text) text->SetText(host::TextFormat::Int(value));
}

}  // namespace bar_caption
