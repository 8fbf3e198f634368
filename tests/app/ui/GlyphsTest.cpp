// The pictures and names the prompts show: for each controller family the face buttons by place
// (Nintendo's letters swapped against Xbox's), every button with a picture or a name of its own,
// key caps sized to their names, and the markup that falls back to names without art.
#include "app/ui/Glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/SpriteLibrary.h"
#include "host/TextMarkup.h"

namespace {

using host::Key;
using host::PadButton;
using host::PadFamily;

// Checks how a pad family and a button become a sprite id and a name through PadGlyph, and how the
// prompt functions wrap that result in [[img:...]] or [[cap:...]] markup. A fixed table pins
// chosen buttons, then loops over this family list and the values below PadButton::Count look for
// missing and repeated names. The last test fills a host::SpriteLibrary and measures the pictures
// PadGlyph names, which ties the ids to real sprites. The tests share no state but this list, so a
// new family is covered by the loops once it is added here.
constexpr PadFamily kFamilies[] = {PadFamily::Generic, PadFamily::Xbox, PadFamily::PlayStation, PadFamily::Nintendo};

TEST(GlyphsTest, EachFamilyShowsItsOwnButtonsByPlace) {
    struct Row {
        PadFamily family;
        PadButton button;
        const char* sprite;
        const char* name;
    };
    // An empty sprite means the family has no picture for that button and the name has to serve
    // alone.
    const Row rows[] = {
        {PadFamily::Xbox, PadButton::A, "ui_glyph_xbox_a", "A"},
        {PadFamily::Xbox, PadButton::B, "ui_glyph_xbox_b", "B"},
        {PadFamily::Xbox, PadButton::X, "ui_glyph_xbox_x", "X"},
        {PadFamily::Xbox, PadButton::Y, "ui_glyph_xbox_y", "Y"},
        {PadFamily::Xbox, PadButton::Start, "ui_glyph_xbox_menu", "Menu"},
        {PadFamily::Xbox, PadButton::Back, "ui_glyph_xbox_view", "View"},
        {PadFamily::Xbox, PadButton::RightTrigger, "ui_glyph_xbox_rt", "RT"},
        {PadFamily::PlayStation, PadButton::A, "ui_glyph_ps_cross", "Cross"},
        {PadFamily::PlayStation, PadButton::B, "ui_glyph_ps_circle", "Circle"},
        {PadFamily::PlayStation, PadButton::X, "ui_glyph_ps_square", "Square"},
        {PadFamily::PlayStation, PadButton::Y, "ui_glyph_ps_triangle", "Triangle"},
        {PadFamily::PlayStation, PadButton::Start, "ui_glyph_ps_options", "Options"},
        {PadFamily::PlayStation, PadButton::LeftShoulder, "ui_glyph_ps_l1", "L1"},
        {PadFamily::PlayStation, PadButton::RightTrigger, "ui_glyph_ps_r2", "R2"},
        // Nintendo prints B on the bottom button and A on the right one, Y left and X on top.
        {PadFamily::Nintendo, PadButton::A, "ui_glyph_nin_b", "B"},
        {PadFamily::Nintendo, PadButton::B, "ui_glyph_nin_a", "A"},
        {PadFamily::Nintendo, PadButton::X, "ui_glyph_nin_y", "Y"},
        {PadFamily::Nintendo, PadButton::Y, "ui_glyph_nin_x", "X"},
        {PadFamily::Nintendo, PadButton::Start, "ui_glyph_nin_plus", "Plus"},
        {PadFamily::Nintendo, PadButton::Back, "ui_glyph_nin_minus", "Minus"},
        {PadFamily::Nintendo, PadButton::LeftTrigger, "ui_glyph_nin_zl", "ZL"},
        // A pad of no known family: its face buttons by place, the rest by name.
        {PadFamily::Generic, PadButton::A, "ui_glyph_pad_south", "A"},
        {PadFamily::Generic, PadButton::B, "ui_glyph_pad_east", "B"},
        {PadFamily::Generic, PadButton::X, "ui_glyph_pad_west", "X"},
        {PadFamily::Generic, PadButton::Y, "ui_glyph_pad_north", "Y"},
        {PadFamily::Generic, PadButton::Start, "", "Start"},
        {PadFamily::Generic, PadButton::RightShoulder, "", "RB"},
    };
    // Picture and name are compared together as one Glyph, so a row fails if the sprite is right
    // but the name is still the other family's letter, as with Nintendo's swapped A and B.
    for (const Row& r : rows)
        EXPECT_EQ(PadGlyph(r.family, r.button), (Glyph{r.sprite, r.name}))
            << host::PadFamilyName(r.family) << " " << host::PadButtonName(r.button);
    // The d-pad looks the same on every family.
    for (PadFamily f : kFamilies) EXPECT_EQ(PadGlyph(f, PadButton::DpadUp), (Glyph{"ui_glyph_dpad_up", "D-pad up"}));
}

TEST(GlyphsTest, EveryButtonOfEveryFamilyHasAPictureOrNameOfItsOwn) {
    for (PadFamily f : kFamilies) {
        // New sets for each family, since names need to differ only within one: Xbox and Nintendo
        // both have a button that reads A. The sets hold views, so the text behind a Glyph has to
        // outlive the loop pass that inserts it.
        std::set<std::string_view> sprites, names;
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
            const Glyph g = PadGlyph(f, static_cast<PadButton>(b));
            const auto where = std::string(host::PadFamilyName(f)) + " " + std::string(host::PadButtonName(static_cast<PadButton>(b)));
            EXPECT_FALSE(g.name.empty()) << where;
            EXPECT_TRUE(names.insert(g.name).second) << where << ": another button of the family reads " << g.name;
            // Buttons without a picture are left out, or Generic's Start and RightShoulder, both
            // with an empty sprite, would count as sharing one.
            if (!g.sprite.empty()) {
                EXPECT_TRUE(sprites.insert(g.sprite).second) << where << " shares its picture";
            }
        }
    }
    // Count is one past the last real value. Passed as the button or as the family it gives an
    // empty Glyph, which the prompts below turn into a dash.
    EXPECT_EQ(PadGlyph(PadFamily::Xbox, PadButton::Count), Glyph{});
    EXPECT_EQ(PadGlyph(PadFamily::Count, PadButton::A), Glyph{});
}

TEST(GlyphsTest, PromptsShowPicturesCapsAndNamesInTheirPlace) {
    // The part after the bar is the name, carried along so that text shown without art still reads
    // properly.
    EXPECT_EQ(PadPrompt(PadFamily::PlayStation, PadButton::A), "[[img:ui_glyph_ps_cross|Cross]]");
    // With no picture for this button, its name is written on a blank pad cap instead.
    EXPECT_EQ(PadPrompt(PadFamily::Generic, PadButton::Start), "[[cap:ui_glyph_pad_cap|Start]]");
    EXPECT_EQ(PadPrompt(PadFamily::Xbox, PadButton::Count), "-") << "an unbound slot";
    // A label differs from a prompt in repeating the name after the picture, for places that show
    // both.
    EXPECT_EQ(PadLabel(PadFamily::Nintendo, PadButton::A), "[[img:ui_glyph_nin_b|B]] B");
    // PlainText replaces the whole markup by its name: "[[img:ui_glyph_nin_a|A]]: back" becomes
    // "A: back".
    EXPECT_EQ(host::PlainText(std::string(PadPrompt(PadFamily::Nintendo, PadButton::B)) + ": back"), "A: back")
        << "read without art, the name stands in";
    // Key caps: a square cap for a letter or an arrow, a wide one for a word.
    EXPECT_EQ(KeyPrompt(Key::M), "[[cap:ui_key_cap|M]]");
    // The arrow takes three bytes in UTF-8, as many as "F11", yet gets the square cap. The choice
    // of cap therefore has to go by characters, not by bytes.
    EXPECT_EQ(KeyPrompt(Key::Up), "[[cap:ui_key_cap|\u2191]]");
    EXPECT_EQ(KeyPrompt(Key::F3), "[[cap:ui_key_cap|F3]]");
    // Two characters (F3) still fit the square cap, while three (F11, Esc) take the wide one.
    EXPECT_EQ(KeyPrompt(Key::F11), "[[cap:ui_key_cap_wide|F11]]");
    EXPECT_EQ(KeyPrompt(Key::Escape), "[[cap:ui_key_cap_wide|Esc]]");
    EXPECT_EQ(KeyPrompt(Key::Return), "[[cap:ui_key_cap_wide|Enter]]");
    EXPECT_EQ(KeyPrompt(Key::Count), "-");
    EXPECT_EQ(KeyCapName(Key::Count), "-");
    // An unknown family ends in the same dash as an unknown button, because both give an empty
    // Glyph.
    EXPECT_EQ(PadPrompt(PadFamily::Count, PadButton::A), "-");
    EXPECT_EQ(DpadPrompt(), "[[img:ui_glyph_dpad|D-pad]]");
    // Runs through the whole Key enum, so a key added without a cap name shows up here: a bare "-"
    // holds no markup and HasPictures would be false.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        EXPECT_TRUE(host::HasPictures(KeyPrompt(static_cast<Key>(k)))) << host::KeyName(static_cast<Key>(k));
}

TEST(GlyphsTest, EveryPictureAndCapIsASpriteOfItsShape) {
    host::SpriteLibrary sprites;
    // The library starts empty, so the sprites have to be added before the first lookup.
    AddGlyphSprites(sprites);
    // Without its sprite a picture would show its name in a window too.
    auto shape = [&](std::string_view id) {
        const host::Sprite* s = sprites.Find(id);
        // A missing sprite gives 0, which matches none of the ratios expected below, so it fails
        // the comparison instead of dereferencing null. The casts matter too: in whole numbers 88
        // / 64 would be 1, the same as a square.
        return s ? static_cast<float>(s->widthPx) / static_cast<float>(s->heightPx) : 0.0f;
    };
    for (PadFamily f : kFamilies)
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
            const auto button = static_cast<PadButton>(b);
            const Glyph g = PadGlyph(f, button);
            if (g.sprite.empty()) continue;
            // Shoulders and triggers are drawn wider than the round and d-pad buttons: 88 by 64, a
            // ratio of 1.375.
            const bool wide = button == PadButton::LeftShoulder || button == PadButton::RightShoulder ||
                              button == PadButton::LeftTrigger || button == PadButton::RightTrigger;
            EXPECT_FLOAT_EQ(shape(g.sprite), wide ? 88.0f / 64.0f : 1.0f) << g.sprite;
        }
    // These ids are not reached through the button loop above or are shared by many prompts, so
    // they are measured by name.
    EXPECT_FLOAT_EQ(shape("ui_glyph_dpad"), 1.0f);
    EXPECT_FLOAT_EQ(shape("ui_glyph_stick"), 1.0f);
    EXPECT_FLOAT_EQ(shape("ui_key_cap"), 1.0f);
    EXPECT_FLOAT_EQ(shape("ui_key_cap_wide"), 2.5f);
    EXPECT_FLOAT_EQ(shape("ui_glyph_pad_cap"), 1.5f);
}

}  // namespace
