/*
 * Looks up controller buttons and keys in constant tables indexed by enum value and turns the
 * entries into text markup. PadGlyph is the bounds-checked way into the button table, and the pad
 * markup for every family and button is built through it on the first request. The prompt
 * functions then hand out views into function-local statics that are not changed afterwards, so
 * callers may keep the views. AddGlyphSprites walks the same tables, which keeps the registered
 * sprites in step with the ids the markup names.
 */
#include "app/ui/Glyphs.h"

#include <array>
#include <string>

#include "host/SpriteLibrary.h"
#include "host/TextMarkup.h"

namespace {

using host::PadButton;
using host::PadFamily;

constexpr size_t kButtons = static_cast<size_t>(PadButton::Count);
constexpr size_t kFamilies = static_cast<size_t>(PadFamily::Count);
using FamilyGlyphs = std::array<Glyph, kButtons>;

// By PadButton: A B X Y Back Start LeftShoulder RightShoulder DpadUp DpadDown DpadLeft DpadRight
// LeftTrigger RightTrigger. The d-pad's pictures are shared; a generic pad has pictures of its
// face buttons by place and names for the rest.
#define DPAD {"ui_glyph_dpad_up", "D-pad up"}, {"ui_glyph_dpad_down", "D-pad down"}, \
             {"ui_glyph_dpad_left", "D-pad left"}, {"ui_glyph_dpad_right", "D-pad right"}
// Rows are found by casting PadFamily and columns by casting PadButton, so both must follow the
// order of their enums. DPAD fills four columns, 8 to 11, in every row. A row with too few entries
// still compiles: its tail becomes empty glyphs, which show as "-".
constexpr std::array<FamilyGlyphs, kFamilies> kGlyphs = {{
    // Generic
    {{{"ui_glyph_pad_south", "A"}, {"ui_glyph_pad_east", "B"}, {"ui_glyph_pad_west", "X"},
      {"ui_glyph_pad_north", "Y"}, {"", "Back"}, {"", "Start"}, {"", "LB"}, {"", "RB"}, DPAD, {"", "LT"},
      {"", "RT"}}},
    // Xbox
    {{{"ui_glyph_xbox_a", "A"}, {"ui_glyph_xbox_b", "B"}, {"ui_glyph_xbox_x", "X"}, {"ui_glyph_xbox_y", "Y"},
      {"ui_glyph_xbox_view", "View"}, {"ui_glyph_xbox_menu", "Menu"}, {"ui_glyph_xbox_lb", "LB"},
      {"ui_glyph_xbox_rb", "RB"}, DPAD, {"ui_glyph_xbox_lt", "LT"}, {"ui_glyph_xbox_rt", "RT"}}},
    // PlayStation
    {{{"ui_glyph_ps_cross", "Cross"}, {"ui_glyph_ps_circle", "Circle"}, {"ui_glyph_ps_square", "Square"},
      {"ui_glyph_ps_triangle", "Triangle"}, {"ui_glyph_ps_share", "Share"}, {"ui_glyph_ps_options", "Options"},
      {"ui_glyph_ps_l1", "L1"}, {"ui_glyph_ps_r1", "R1"}, DPAD, {"ui_glyph_ps_l2", "L2"}, {"ui_glyph_ps_r2", "R2"}}},
    // Nintendo: the face buttons' letters sit swapped against Xbox's (B at the bottom, A right).
    {{{"ui_glyph_nin_b", "B"}, {"ui_glyph_nin_a", "A"}, {"ui_glyph_nin_y", "Y"}, {"ui_glyph_nin_x", "X"},
      {"ui_glyph_nin_minus", "Minus"}, {"ui_glyph_nin_plus", "Plus"}, {"ui_glyph_nin_l", "L"},
      {"ui_glyph_nin_r", "R"}, DPAD, {"ui_glyph_nin_zl", "ZL"}, {"ui_glyph_nin_zr", "ZR"}}},
}};
#undef DPAD

constexpr Glyph kDpad{"ui_glyph_dpad", "D-pad"};
constexpr Glyph kStick{"ui_glyph_stick", "Left stick"};
// Caps: the plain one under a generic pad's names, and two key caps for short and long names.
constexpr std::string_view kPadCap = "ui_glyph_pad_cap";
constexpr std::string_view kKeyCap = "ui_key_cap";
constexpr std::string_view kKeyCapWide = "ui_key_cap_wide";

// Indexed by casting host::Key, so the order must match that enum. The check below catches a
// missing name but not two names that are swapped.
constexpr std::array<std::string_view, static_cast<size_t>(host::Key::Count)> kCapNames = {
    "Space", "Backspace", "Esc", "Enter", "\u2191", "\u2193", "\u2190", "\u2192", "W", "S", "A", "D",
    "B", "C", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "T", "U", "V", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Tab", "Shift", "R Shift", "Ctrl", "R Ctrl", "Alt", "AltGr", "F11", "F3"};

constexpr bool AllCapsNamed() {
    // A key added to the enum without a name here leaves a value-initialised, empty view at the
    // end of the array, and that stops the build.
    for (std::string_view n : kCapNames)
        if (n.empty()) return false;
    return true;
}
static_assert(AllCapsNamed(), "every Key needs a cap name in kCapNames");

// Names count letters, not bytes: an arrow is one letter in three bytes of UTF-8.
size_t Letters(std::string_view s) {
    size_t n = 0;
    // UTF-8 continuation bytes have 10 as their top bits and are skipped. The up arrow is E2 86
    // 91: E2 counts, 86 and 91 do not, giving 1.
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xc0u) != 0x80u;
    return n;
}

}  // namespace

Glyph PadGlyph(PadFamily family, PadButton button) {
    const auto f = static_cast<size_t>(family);
    const auto b = static_cast<size_t>(button);
    // A negative value cast to size_t becomes huge, so this one comparison covers both ends of the
    // range.
    if (f >= kFamilies || b >= kButtons) return {};
    return kGlyphs[f][b];
}

namespace {

std::string MakePadPrompt(const Glyph& g) {
    // Tested before the sprite: an empty glyph has no sprite either and would otherwise come out
    // as a cap with nothing on it.
    if (g.name.empty()) return "-";
    return g.sprite.empty() ? host::CapMarkup(kPadCap, g.name) : host::PictureMarkup(g.sprite, g.name);
}

std::string MakePadLabel(const Glyph& g) {
    // The cap already carries the name, so adding it again would double it: a generic pad's Start
    // stays one cap, while Xbox's A becomes the picture followed by "A".
    if (g.sprite.empty()) return MakePadPrompt(g);
    return host::PictureMarkup(g.sprite, g.name) + " " + std::string(g.name);
}

// Every button's markup by family, with one more slot for "no button".
struct PadMarkup {
    std::array<std::array<std::string, kButtons + 1>, kFamilies> prompt, label;
    PadMarkup() {
        for (size_t f = 0; f < kFamilies; ++f)
            for (size_t b = 0; b <= kButtons; ++b) {
                // At b == kButtons PadGlyph returns an empty glyph, which is how the extra slot
                // gets its "-".
                const Glyph g = PadGlyph(static_cast<PadFamily>(f), static_cast<PadButton>(b));
                prompt[f][b] = MakePadPrompt(g);
                label[f][b] = MakePadLabel(g);
            }
    }
};

const PadMarkup& Pads() {
    // Built on the first call and kept until the program ends; the views returned by PadPrompt and
    // PadLabel point into it.
    static const PadMarkup kMarkup;
    return kMarkup;
}

size_t ButtonSlot(PadButton button) {
    const auto b = static_cast<size_t>(button);
    // Folds Count and anything beyond it onto the extra slot, so the callers can index without a
    // check of their own.
    return b < kButtons ? b : kButtons;
}

}  // namespace

std::string_view PadPrompt(PadFamily family, PadButton button) {
    const auto f = static_cast<size_t>(family);
    // The family has no spare row as the buttons have a spare slot, so it is checked here before
    // indexing.
    return f < kFamilies ? std::string_view(Pads().prompt[f][ButtonSlot(button)]) : std::string_view("-");
}

std::string_view PadLabel(PadFamily family, PadButton button) {
    const auto f = static_cast<size_t>(family);
    return f < kFamilies ? std::string_view(Pads().label[f][ButtonSlot(button)]) : std::string_view("-");
}

std::string_view DpadPrompt() {
    static const std::string kMarkup = host::PictureMarkup(kDpad.sprite, kDpad.name);
    return kMarkup;
}

std::string_view StickPrompt() {
    static const std::string kMarkup = host::PictureMarkup(kStick.sprite, kStick.name);
    return kMarkup;
}

std::string_view KeyCapName(host::Key key) {
    const auto k = static_cast<size_t>(key);
    return k < kCapNames.size() ? kCapNames[k] : std::string_view("-");
}

std::string_view KeyPrompt(host::Key key) {
    static const auto kMarkup = [] {
        std::array<std::string, kCapNames.size()> out;
        // Up to two letters fit the narrow cap: "F3" and the arrows get it, "Esc" and "F11" the
        // wide one. Counting bytes would put the three-byte arrows on the wide cap.
        for (size_t k = 0; k < kCapNames.size(); ++k)
            out[k] = host::CapMarkup(Letters(kCapNames[k]) <= 2 ? kKeyCap : kKeyCapWide, kCapNames[k]);
        return out;
    }();
    const auto k = static_cast<size_t>(key);
    return k < kMarkup.size() ? std::string_view(kMarkup[k]) : std::string_view("-");
}

void AddGlyphSprites(host::SpriteLibrary& sprites) {
    auto add = [&](std::string_view id, int w, int h) {
        // Generic pads have empty ids, which are skipped, and an id already in the library is left
        // as it is. The d-pad pictures come up once per family but are therefore added only once.
        if (!id.empty() && !sprites.Find(id)) sprites.Add({std::string(id), w, h, 100.0f, {0.85f, 0.88f, 0.95f, 1.0f}});
    };
    for (const FamilyGlyphs& family : kGlyphs)
        for (size_t b = 0; b < kButtons; ++b) {
            const auto button = static_cast<PadButton>(b);
            // Shoulders and triggers are wider than they are tall.
            const bool wide = button == PadButton::LeftShoulder || button == PadButton::RightShoulder ||
                              button == PadButton::LeftTrigger || button == PadButton::RightTrigger;
            add(family[b].sprite, wide ? 88 : 64, 64);
        }
    add(kDpad.sprite, 64, 64);
    add(kStick.sprite, 64, 64);
    add(kPadCap, 96, 64);
    add(kKeyCap, 64, 64);
    add(kKeyCapWide, 160, 64);
}
