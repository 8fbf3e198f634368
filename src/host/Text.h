#pragma once
// A text widget. Setting the text it already shows changes nothing and allocates nothing, so
// behaviours may set a text every frame.

#include <string>
#include <string_view>

#include "host/Color.h"
#include "host/Component.h"

namespace host {

enum class TextAlign { Left, Center, Right };

class Text : public Cloneable<Text> {
public:
    /// Room every text keeps from the start: a caption, a count or a notice of up to this many
    /// bytes is set without allocating.
    static constexpr size_t kReservedRoom = 64;

    Text() { text_.reserve(kReservedRoom); }
    Text(const Text& o) : Cloneable(o), fontSize(o.fontSize), color(o.color), align(o.align), text_(o.text_) {
        text_.reserve(kReservedRoom);
    }

    int fontSize = 24;
    Color color = Color::White();
    TextAlign align = TextAlign::Left;

    const std::string& text() const { return text_; }
    void SetText(std::string_view t) {
        if (t != text_) text_.assign(t);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text_;
};

}  // namespace host
