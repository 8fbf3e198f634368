// The canvas widgets on screen, drawn by SDL's software renderer (no display): an image's art
// stretched or in its own proportions, a bar's track and fill as art up to its value, a toggle's
// art for each state, and the flat look of each when it has no art; pictures inside a text at the
// line's height where its alignment puts them, a key cap with its name on it, and the name of a
// picture without art in its place.
#include "host/sdl/SdlWidgetDrawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "host/GameObject.h"
#include "host/Image.h"
#include "host/RectTransform.h"
#include "host/Selectable.h"
#include "host/Slider.h"
#include "host/Sprite.h"
#include "host/SpriteLibrary.h"
#include "host/Text.h"
#include "host/TextMarkup.h"
#include "host/Toggle.h"
#include "host/sdl/SdlRenderer.h"
#include "support/SoftwareCanvas.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::TempDir;

class SdlWidgetDrawerTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        ASSERT_NE(canvas_.renderer, nullptr) << SDL_GetError();
        renderer_.Attach(canvas_.renderer);
        drawer_.Attach(canvas_.renderer);
        // The drawer gets its pictures from the renderer. Both are attached to the same SDL
        // renderer, because a texture can only be drawn by the one that made it.
        drawer_.UseArt(&renderer_);
    }
    /// A sprite whose art is one flat colour filling a `w`×`h` picture.
    host::Sprite* Art(const std::string& id, const char* colour, int w = 40, int h = 40) {
        // The file is named after the id, so each sprite in a test needs an id of its own; a
        // second one with the same id would overwrite the first one's picture.
        const std::string file = dir_.path() + "/" + id + ".svg";
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                            << "\" viewBox=\"0 0 " << w << " " << h << "\"><rect x=\"0\" y=\"0\" width=\"" << w
                            << "\" height=\"" << h << "\" fill=\"" << colour << "\"/></svg>";
        host::Sprite s{id, w, h, 100.0f, host::Color::White()};
        s.file = file;
        // This points at the library's own copy, not at the local `s`, so widgets can go on using
        // it after the return.
        return &world().sprites().Add(s);
    }
    host::GameObject& Widget(const std::string& name, float x, float y, float w, float h) {
        host::GameObject& o = world().CreateObject(name);
        auto& rt = o.AddComponent<host::RectTransform>();
        rt.x = x;
        rt.y = y;
        rt.width = w;
        rt.height = h;
        return o;
    }
    void Draw() {
        // The canvas is wiped by hand, since the tests draw several times on it and what an
        // earlier picture left would otherwise be measured too.
        SDL_SetRenderDrawColor(canvas_.renderer, 0, 0, 0, 255);
        SDL_RenderClear(canvas_.renderer);
        drawer_.Draw(world());
    }
    // Declared before the two that attach to it, and so destroyed after them.
    testing_support::SoftwareCanvas canvas_;
    host::SdlRenderer renderer_;
    host::SdlWidgetDrawer drawer_;
    TempDir dir_;
};

TEST_F(SdlWidgetDrawerTest, AnImageStretchesItsArtOrKeepsItsProportions) {
    host::Sprite* wide = Art("wide", "#ff0000", 80, 40);  // twice as wide as high
    auto& stretched = Widget("stretched", 100, 100, 200, 200).AddComponent<host::Image>();
    stretched.sprite = wide;
    // The 80 by 40 art grows 2.5 times to 200 by 100. Centred in a box from y 100 to 300 it covers
    // 150 to 250, so rows 120 and 280 are empty while row 200 is filled from edge to edge.
    auto& kept = Widget("kept", 500, 100, 200, 200).AddComponent<host::Image>();
    kept.sprite = wide;
    kept.preserveAspect = true;
    Draw();
    EXPECT_GT(canvas_.Red(200, 120), 200) << "stretched art fills its whole box";
    EXPECT_GT(canvas_.Red(600, 200), 200) << "kept art is centred";
    EXPECT_LT(canvas_.Red(600, 120), 40) << "and 100 px high in a 200 px box: nothing at its top";
    EXPECT_LT(canvas_.Red(600, 280), 40) << "nor at its bottom";
    EXPECT_GT(canvas_.Red(505, 200), 200) << "but the whole width";
}

TEST_F(SdlWidgetDrawerTest, ABarDrawsItsTrackAndItsFillAsArtUpToItsValue) {
    host::GameObject& o = Widget("bar", 100, 300, 400, 20);
    auto& bar = o.AddComponent<host::Slider>();
    // The bar runs from x 100 to 500, so half of it ends at 300: the probe at 200 is in the fill
    // and the one at 400 in the bare track.
    bar.SetValue(0.5f);
    bar.backSprite = Art("track", "#0000ff");
    bar.fillSprite = Art("fill", "#00ff00");
    Draw();
    EXPECT_GT(canvas_.Green(200, 310), 200) << "the fill's art on the first half";
    EXPECT_LT(canvas_.Blue(200, 310), 40);
    EXPECT_GT(canvas_.Blue(400, 310), 200) << "the track's art beyond the value";
    EXPECT_LT(canvas_.Green(400, 310), 40);

    bar.backSprite = nullptr;
    bar.fillSprite = nullptr;
    // Red was in neither picture, so finding it shows that the flat colour is used and that no
    // blue art is left from the draw before.
    bar.backColor = {1, 0, 0, 1};
    Draw();
    EXPECT_GT(canvas_.Red(400, 310), 200) << "without art, the flat track";
}

TEST_F(SdlWidgetDrawerTest, AToggleWearsTheArtOfItsState) {
    host::GameObject& o = Widget("tick", 100, 400, 60, 60);
    auto& toggle = o.AddComponent<host::Toggle>();
    o.AddComponent<host::Selectable>();
    toggle.offSprite = Art("off", "#0000ff");
    toggle.onSprite = Art("on", "#00ff00");
    Draw();
    // The probe is the middle of the 60 px box at (100, 400), so only the colour changes between
    // the two states, not the place.
    EXPECT_GT(canvas_.Blue(130, 430), 200) << "off";
    toggle.SetIsOn(true);
    Draw();
    EXPECT_GT(canvas_.Green(130, 430), 200) << "on";
    EXPECT_LT(canvas_.Blue(130, 430), 40);
}

/// The first and last columns of the box (100, 100)–(700, 140) holding a pixel of this kind, or −1.
template <typename F>
std::pair<int, int> Columns(const testing_support::SoftwareCanvas& c, F&& kind) {
    // -1 means that nothing was found; `last` stays -1 exactly when `first` does.
    int first = -1, last = -1;
    for (int x = 100; x < 700; ++x)
        for (int y = 100; y < 140; ++y) {
            if (!kind(c.Red(x, y), c.Green(x, y), c.Blue(x, y))) continue;
            if (first < 0) first = x;
            last = x;
            // One hit is enough for a column. Columns are visited from left to right, so the last
            // one with a hit is the right edge.
            break;
        }
    return {first, last};
}

// The limit on red keeps white letters out, so words beside a picture do not widen the columns
// found for it.
bool XboxGreen(int r, int g, int b) { return g > 150 && r < 150 && b < 120; }
// Light grey but not white: a white pixel has red 255 and fails the last test.
bool CapGrey(int r, int g, int b) { return r > 190 && g > 190 && b > 190 && r < 250; }
// Colour does not matter here, so letters and pictures both count; nearly black edge pixels do
// not.
bool Lit(int r, int g, int b) { return r + g + b > 300; }

class TextPicturesTest : public SdlWidgetDrawerTest {
protected:
    void SetUp() override {
        // The base comes first: it attaches the renderer and the drawer that the pictures below
        // are drawn with.
        SdlWidgetDrawerTest::SetUp();
        host::Sprite a{"xbox_a", 64, 64, 100.0f, host::Color::White()};
        a.file = STARLANE_SOURCE_DIR "/data/art/ui/glyphs/xbox_a.svg";
        world().sprites().Add(a);
        host::Sprite cap{"cap", 160, 64, 100.0f, host::Color::White()};
        cap.file = STARLANE_SOURCE_DIR "/data/art/ui/glyphs/key_cap_wide.svg";
        world().sprites().Add(cap);
        // Known to the library but with no file, which is a different case from an id the library
        // has never heard of.
        world().sprites().Add({"no_art", 64, 64, 100.0f, host::Color::White()});
    }
    /// Draws one 20 px text alone in a 600×40 box at (100, 100).
    void DrawText(const std::string& text, host::TextAlign align) {
        // The earlier text stays in the world but is switched off, so the columns measured belong
        // to the new text alone.
        if (shown_) shown_->SetActive(false);
        shown_ = &Widget("text", 100, 100, 600, 40);
        auto& t = shown_->AddComponent<host::Text>();
        t.fontSize = 20;
        t.align = align;
        t.SetText(text);
        Draw();
    }
    host::GameObject* shown_ = nullptr;
};

TEST_F(TextPicturesTest, APictureDrawsItsArtAtTheLinesHeightWhereTheAlignmentPutsIt) {
    // The picture stands 1.5 times the 20 px letters, as wide as it is tall, its letter in its
    // middle, with 2 px on each side.
    DrawText(host::PictureMarkup("xbox_a", "A") + " choose", host::TextAlign::Left);
    const auto [left, right] = Columns(canvas_, XboxGreen);
    ASSERT_GE(left, 100) << "the picture's art is drawn";
    const int middle = (left + right) / 2;
    // The line starts at 100; 2 px of space and half of the 30 px picture put its middle at 117.
    EXPECT_NEAR(middle, 100 + 2 + 15, 3) << "first on a left-aligned line";
    int rows = 0;
    // Counts the rows of the middle column with any light in them. The art fills 58 of its 64
    // parts in height, so 30 px gives 27 rows, with 3 allowed either way.
    for (int y = 100; y < 140; ++y) rows += canvas_.Brightness(middle, y) > 0;
    EXPECT_NEAR(rows, 30 * 58 / 64, 3) << "as tall as the line";
    EXPECT_GT(Columns(canvas_, Lit).second, right + 40) << "the words follow the picture";

    DrawText("choose " + host::PictureMarkup("xbox_a", "A"), host::TextAlign::Right);
    const auto [r0, r1] = Columns(canvas_, XboxGreen);
    // The mirror of the left case: 700 less 2 and 15 is 683.
    EXPECT_NEAR((r0 + r1) / 2, 700 - 2 - 15, 3) << "last on a right-aligned line";
    DrawText(host::PictureMarkup("xbox_a", "A"), host::TextAlign::Center);
    const auto [c0, c1] = Columns(canvas_, XboxGreen);
    EXPECT_NEAR((c0 + c1) / 2, 400, 3) << "in the middle of a centred line";
}

TEST_F(TextPicturesTest, ACapCarriesItsNameAndAPictureWithoutArtShowsItsName) {
    DrawText(host::CapMarkup("cap", "Enter"), host::TextAlign::Left);
    const auto [c0, c1] = Columns(canvas_, CapGrey);
    ASSERT_GE(c0, 100) << "the cap's art is drawn";
    EXPECT_GT(c1 - c0, 40) << "wide enough for its name";
    bool ink = false;  // the name, dark on the light cap
    // Dark alone proves nothing, since the background is black too. A dark pixel right after a
    // light one, inside the cap's columns, is the edge of a letter; starting at c0 + 1 keeps the
    // left neighbour on the cap.
    for (int x = c0 + 1; x < c1 && !ink; ++x)
        for (int y = 105; y < 135 && !ink; ++y) ink = canvas_.Green(x, y) < 80 && canvas_.Green(x - 1, y) > 150;
    EXPECT_TRUE(ink) << "the name is written on the cap";

    // The first picture has a sprite without a file, the second has no sprite at all. Both must
    // fall back to their names.
    DrawText(host::PictureMarkup("no_art", "Start") + host::PictureMarkup("unknown", "Back"), host::TextAlign::Left);
    EXPECT_EQ(Columns(canvas_, XboxGreen).first, -1);
    const auto [t0, t1] = Columns(canvas_, Lit);
    EXPECT_GE(t0, 100) << "the names are written instead";
    // More than 60 px is asked for so that one of the two names alone is not enough.
    EXPECT_GT(t1 - t0, 60) << "both of them";
}

/// The box of lit pixels anywhere on the canvas: {left, top, right, bottom}, or −1s.
std::array<int, 4> LitBox(const testing_support::SoftwareCanvas& c) {
    // Rows are read from top to bottom, so the first hit fixes the top and the latest one is the
    // bottom. Left and right need a comparison, because any row may reach further out.
    std::array<int, 4> box{-1, -1, -1, -1};
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            if (c.Brightness(x, y) < 200) continue;
            if (box[0] < 0 || x < box[0]) box[0] = x;
            if (box[1] < 0) box[1] = y;
            box[2] = std::max(box[2], x);
            box[3] = y;
        }
    return box;
}

TEST_F(SdlWidgetDrawerTest, ATextTooBigForItsBoxIsDrawnSmallerDownToTwelvePixelsAndThenReported) {
    struct Case {
        const char* what;
        std::string text;
        bool fits;
    };
    // The first two must be made to fit, one by its number of lines and the other by its width.
    // The last has no spaces and is too long even at the smallest size.
    const Case cases[] = {
        {"wrapped onto too many lines at its size", "Complete all three daily challenges to open the chest", true},
        {"a line of pictures too wide", host::CapMarkup("cap", "Enter") + " choose    " + host::CapMarkup("cap", "Esc") +
                                            " back    and more words",
         true},
        {"too long even at the smallest size", std::string(120, 'W'), false},
    };
    // The cap is added here because this test uses the plain fixture, which has no pictures of its
    // own.
    host::Sprite cap{"cap", 160, 64, 100.0f, host::Color::White()};
    cap.file = STARLANE_SOURCE_DIR "/data/art/ui/glyphs/key_cap_wide.svg";
    world().sprites().Add(cap);
    host::GameObject* shown = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (shown) shown->SetActive(false);
        shown = &Widget("text", 100, 100, 300, 40);
        auto& t = shown->AddComponent<host::Text>();
        // Two lines of 30 px letters need at least 60 px and the box has 40, so wrapping alone
        // cannot help; the letters must shrink.
        t.fontSize = 30;
        t.align = host::TextAlign::Left;
        t.color = host::Color::White();
        t.SetText(c.text);
        Draw();
        const auto box = LitBox(canvas_);
        ASSERT_GE(box[0], 0) << "drawn";
        if (c.fits) {
            // A text that was made smaller and then fits is not reported; only one that still does
            // not fit at the smallest size is.
            EXPECT_TRUE(drawer_.overflowing().empty());
            EXPECT_GE(box[0], 100);
            EXPECT_GE(box[1], 100);
            EXPECT_LE(box[2], 400) << "within the box's width";
            EXPECT_LE(box[3], 140) << "and its height";
        } else {
            // Exactly one entry, the text itself: the texts of the earlier cases must not be in
            // the list.
            EXPECT_EQ(drawer_.overflowing(), std::vector<const host::Component*>{&t});
            // Only a least height is checked, not the box, because this text is expected to spill
            // out of it.
            EXPECT_GE(box[3] - box[1], 9) << "at 12 px, not smaller";
        }
        // Drawn again unchanged, it is the same picture.
        Draw();
        // The size must be worked out from the text's own 30 px again. If it started from the size
        // already reduced, the picture would shrink with each draw.
        EXPECT_EQ(LitBox(canvas_), box);
    }
}

}  // namespace
