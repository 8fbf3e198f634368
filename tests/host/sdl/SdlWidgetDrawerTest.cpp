// Pictures inside texts on SDL's software renderer (no display): a picture draws its art at the
// line's height where the text's alignment puts it, a key cap its art with the name on it, and a
// picture whose sprite has no art shows its name instead; plain text around them stays.
#include "host/sdl/SdlWidgetDrawer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "host/GameObject.h"
#include "host/RectTransform.h"
#include "host/SpriteLibrary.h"
#include "host/Text.h"
#include "host/TextMarkup.h"
#include "host/sdl/SdlRenderer.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

class SdlWidgetDrawerTest : public WorldFixture {
protected:
    SdlWidgetDrawerTest() {
        renderer_.Attach(canvas_);
        drawer_.Attach(canvas_);
        drawer_.UseArt(&renderer_);
        host::Sprite green{"green_a", 64, 64, 100.0f, host::Color::White()};
        green.file = STARLANE_SOURCE_DIR "/data/art/ui/glyphs/xbox_a.svg";
        world().sprites().Add(green);
        host::Sprite cap{"cap", 160, 64, 100.0f, host::Color::White()};
        cap.file = STARLANE_SOURCE_DIR "/data/art/ui/glyphs/key_cap_wide.svg";
        world().sprites().Add(cap);
        world().sprites().Add({"no_art", 64, 64, 100.0f, host::Color::White()});
    }
    ~SdlWidgetDrawerTest() override {
        SDL_DestroyRenderer(canvas_);
        SDL_FreeSurface(surface_);
    }

    /// Draws one text in a 600×40 box at (100, 100), on black.
    void Draw(const std::string& text, host::TextAlign align) {
        host::GameObject& o = world().CreateObject("prompt");
        auto& rt = o.AddComponent<host::RectTransform>();
        rt.x = 100.0f;
        rt.y = 100.0f;
        rt.width = 600.0f;
        rt.height = 40.0f;
        auto& t = o.AddComponent<host::Text>();
        t.fontSize = 20;
        t.align = align;
        t.SetText(text);
        SDL_SetRenderDrawColor(canvas_, 0, 0, 0, 255);
        SDL_RenderClear(canvas_);
        drawer_.Draw(world());
        o.SetActive(false);
    }
    Uint32 At(int x, int y) const { return static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x]; }
    /// Columns of the box holding pixels of this kind: the first and the last, or −1.
    template <typename F>
    std::pair<int, int> Columns(F&& kind) const {
        int first = -1, last = -1;
        for (int x = 100; x < 700; ++x)
            for (int y = 100; y < 140; ++y) {
                const Uint32 p = At(x, y);
                if (!kind(static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)))
                    continue;
                if (first < 0) first = x;
                last = x;
                break;
            }
        return {first, last};
    }

    SDL_Surface* surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* canvas_ = SDL_CreateSoftwareRenderer(surface_);
    host::SdlRenderer renderer_;
    host::SdlWidgetDrawer drawer_;
};

bool Green(int r, int g, int b) { return g > 150 && r < 150 && b < 120; }  // Xbox's A
bool Grey(int r, int g, int b) { return r > 190 && g > 190 && b > 190 && r < 250; }  // the cap's face
bool Lit(int r, int g, int b) { return r + g + b > 300; }

TEST_F(SdlWidgetDrawerTest, APictureDrawsItsArtWhereTheAlignmentPutsIt) {
    Draw(host::PictureMarkup("green_a", "A") + " choose", host::TextAlign::Left);
    // The picture stands 1.5 times the 20 px letters, as wide as it is tall, its letter in its middle.
    const auto [left, right] = Columns(Green);
    ASSERT_GE(left, 100) << "the picture's art is drawn";
    const int middle = (left + right) / 2;
    EXPECT_NEAR(middle, 100 + 2 + 15, 3) << "first on a left-aligned line";
    int rows = 0;
    for (int y = 100; y < 140; ++y) rows += (At(middle, y) & 0xffffff) != 0;
    EXPECT_NEAR(rows, 30 * 58 / 64, 3) << "as tall as the line";
    EXPECT_GT(Columns(Lit).second, right + 40) << "the words follow the picture";

    Draw("choose " + host::PictureMarkup("green_a", "A"), host::TextAlign::Right);
    const auto [r0, r1] = Columns(Green);
    EXPECT_NEAR((r0 + r1) / 2, 700 - 2 - 15, 3) << "last on a right-aligned line";
    Draw(host::PictureMarkup("green_a", "A"), host::TextAlign::Center);
    const auto [c0, c1] = Columns(Green);
    EXPECT_NEAR((c0 + c1) / 2, 400, 6) << "in the middle of a centred line";
}

TEST_F(SdlWidgetDrawerTest, ACapCarriesItsNameAndAPictureWithoutArtShowsItsName) {
    Draw(host::CapMarkup("cap", "Enter"), host::TextAlign::Left);
    const auto [c0, c1] = Columns(Grey);
    ASSERT_GE(c0, 100) << "the cap's art is drawn";
    EXPECT_GT(c1 - c0, 40) << "wide enough for its name";
    bool ink = false;  // the name, dark on the light cap
    for (int x = c0; x < c1 && !ink; ++x)
        for (int y = 105; y < 135 && !ink; ++y) ink = ((At(x, y) >> 8) & 0xff) < 80 && ((At(x - 1, y) >> 8) & 0xff) > 150;
    EXPECT_TRUE(ink) << "the name is written on the cap";

    Draw(host::PictureMarkup("no_art", "Start") + host::PictureMarkup("unknown", "Back"), host::TextAlign::Left);
    EXPECT_EQ(Columns(Green).first, -1);
    const auto [t0, t1] = Columns(Lit);
    EXPECT_GE(t0, 100) << "the names are written instead";
    EXPECT_GT(t1 - t0, 60) << "both of them";
}

}  // namespace
