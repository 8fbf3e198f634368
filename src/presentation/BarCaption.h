#pragma once
// Captions of the results bars, written into a small buffer so a caption rewritten every frame
// allocates nothing: "3/12", "40u/345u", or a number alone.

#include <string_view>

namespace host {
class Text;
}

namespace bar_caption {

/// `value` as a whole number, `middle`, `total` in the general float format, `suffix`: "40u/345u".
void Write(host::Text* text, int value, std::string_view middle, float total, std::string_view suffix);
/// `value`, `unit`, "/", `total`, `unit`, both whole numbers: "0u/345u".
void Write(host::Text* text, int value, std::string_view unit, int total);
/// A whole number alone.
void Write(host::Text* text, int value);

}  // namespace bar_caption
