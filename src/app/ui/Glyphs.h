#pragma once
// What the prompts and the settings screen show for a controller button or a key: the picture of
// the button on the family of controller in use (its art in data/art/ui/glyphs, named in
// art.json), with the name printed on it standing in where the art is missing, and a key's name
// on a key cap. The game's buttons are places on the pad (A is the bottom face button), so the
// family decides the picture: Xbox's A, PlayStation's Cross, Nintendo's B.

#include <string_view>

#include "host/InputEvent.h"

namespace host {
class SpriteLibrary;
}

/// A button's picture and the name printed on it.
struct Glyph {
    std::string_view sprite;  ///< the art's sprite id; empty when the family has no picture for it
    std::string_view name;    ///< "A", "Cross", "ZR", "Start"

    bool operator==(const Glyph&) const = default;
};

/// The picture and name of `button` on a controller of `family`; an empty glyph for
/// PadButton::Count or a value out of range.
Glyph PadGlyph(host::PadFamily family, host::PadButton button);

// The markup below is made once and kept for the program's life: prompts composed of it allocate
// nothing.

/// Text markup (host/TextMarkup.h) for a button: its picture, its name on a plain cap when the
/// family has no picture, "-" for no button.
std::string_view PadPrompt(host::PadFamily family, host::PadButton button);
/// The same with the name written after the picture (the settings screen's controller column).
std::string_view PadLabel(host::PadFamily family, host::PadButton button);
/// The d-pad's and the left stick's pictures.
std::string_view DpadPrompt();
std::string_view StickPrompt();
/// The name a key cap shows ("Esc", "Enter", "↑", "Space"); "-" for no key.
std::string_view KeyCapName(host::Key key);
/// Text markup for a key: its name on a key cap (a wider cap for a longer name), "-" for no key.
std::string_view KeyPrompt(host::Key key);

/// Adds the sprite of every glyph and cap to the library (art.json gives them their art), so a
/// window draws them from the first frame they are shown.
void AddGlyphSprites(host::SpriteLibrary& sprites);
