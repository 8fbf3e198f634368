// The art on screen: every SVG of data/art/ loads and rasterises at two sizes; a missing or
// damaged file is named; the world renderer turns, scales, tints and blends sprites as their
// renderers say, draws particles and shakes the view, on SDL's software renderer (no display).
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "host/ParticleSystem.h"
#include "host/SpriteLibrary.h"
#include "host/SpriteRenderer.h"
#include "host/sdl/SdlRenderer.h"
#include "host/sdl/SdlRendererArt.h"
#include "support/SoftwareCanvas.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WorldFixture;
using Canvas = testing_support::SoftwareCanvas;

// Only the exact ending ".svg" counts. Directory order is not specified, so the sorted list makes
// the files come in the same order on each machine.
std::vector<std::string> ArtFiles() {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(STARLANE_SOURCE_DIR "/data/art"))
        if (e.path().extension() == ".svg") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SdlRendererArtTest, EveryArtFileLoadsAndRasterisesAtTwoSizes) {
    Canvas c;
    ASSERT_NE(c.renderer, nullptr) << SDL_GetError();
    host::SdlRendererArt art;
    art.SetRenderer(c.renderer);
    const auto files = ArtFiles();
    // Guards the loop below: with an empty or half-read folder it would pass without having
    // checked much.
    ASSERT_GT(files.size(), 60u);
    for (const std::string& f : files) {
        std::string error;
        ASSERT_TRUE(art.Load(f, &error)) << error;
        SDL_Texture* small = art.Texture(f, 24.0f, 24.0f);
        SDL_Texture* large = art.Texture(f, 400.0f, 400.0f);
        ASSERT_NE(small, nullptr) << f;
        ASSERT_NE(large, nullptr) << f;
        int sw = 0, sh = 0, lw = 0, lh = 0;
        SDL_QueryTexture(small, nullptr, nullptr, &sw, &sh);
        SDL_QueryTexture(large, nullptr, nullptr, &lw, &lh);
        // One side reaching 24 is enough, so art that is not square passes with its longer side
        // alone.
        EXPECT_TRUE(sw >= 24 || sh >= 24) << f << " covers the drawn box";
        EXPECT_GT(lw, sw) << f << " is rasterised again, larger, for a larger box";
        // The same pointer, not just an equal size: asking for the large raster in between must
        // neither replace the small one nor make it again.
        EXPECT_EQ(art.Texture(f, 24.0f, 24.0f), small) << f << " is cached at a size it has";
    }
    EXPECT_TRUE(art.error().empty()) << art.error();
}

TEST(SdlRendererArtTest, AMissingOrDamagedFileIsNamed) {
    TempDir dir;
    const std::string bad = dir.path() + "/bad.svg";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load() reads it.
    std::ofstream(bad) << "this is not a picture";
    Canvas c;
    host::SdlRendererArt art;
    art.SetRenderer(c.renderer);
    std::string error;
    // Two different failures follow: a file that does not exist, and one that can be opened but
    // holds no SVG.
    EXPECT_FALSE(art.Load(dir.path() + "/gone.svg", &error));
    EXPECT_NE(error.find("gone.svg"), std::string::npos) << error;
    EXPECT_FALSE(art.Load(bad, &error));
    EXPECT_NE(error.find("bad.svg"), std::string::npos) << error;
    // Texture() has no error argument. It returns null, and the reason is kept in art.error(),
    // where the caller can read it after drawing.
    EXPECT_EQ(art.Texture(bad, 10, 10), nullptr);
    EXPECT_NE(art.error().find("bad.svg"), std::string::npos) << "the first fault met while drawing is kept";

    host::SpriteLibrary sprites;
    host::Sprite s{"ship", 100, 50, 100.0f, host::Color::White()};
    // Preload() goes through the library, so its message must give the sprite's id as well as the
    // path; Load() knows only the path.
    s.file = dir.path() + "/gone.svg";
    sprites.Add(s);
    EXPECT_FALSE(art.Preload(sprites, &error));
    EXPECT_NE(error.find("sprite \"ship\""), std::string::npos) << error;
    EXPECT_NE(error.find("gone.svg"), std::string::npos) << error;
}

TEST(SdlRendererArtTest, EveryRasterStaysWithinBoundsEitherWay) {
    TempDir dir;
    // A picture 512 times as high as it is wide. Drawn 100 wide in proportion it would need 51200
    // rows, so the limit has to hold for the side that was not asked for too.
    const std::string tall = dir.path() + "/tall.svg";
    std::ofstream(tall) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4096">)"
                        << R"(<rect x="0" y="0" width="8" height="4096" fill="#ffffff"/></svg>)";
    Canvas c;
    host::SdlRendererArt art;
    art.SetRenderer(c.renderer);
    std::string error;
    ASSERT_TRUE(art.Load(tall, &error)) << error;
    // Either side too large, both too large, then infinity and NaN. The last two matter because
    // converting such a float to an int is undefined in C++, so the size must be limited before it
    // becomes a pixel count.
    for (const auto& [w, h] : {std::pair{100.0f, 1e6f}, std::pair{1e6f, 100.0f}, std::pair{1e9f, 1e9f},
                               std::pair{std::numeric_limits<float>::infinity(), 10.0f},
                               std::pair{std::numeric_limits<float>::max(), std::numeric_limits<float>::quiet_NaN()}}) {
        SDL_Texture* t = art.Texture(tall, w, h);
        ASSERT_NE(t, nullptr) << w << "x" << h;
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        EXPECT_LE(tw, 4096) << w << "x" << h;
        EXPECT_LE(th, 4096) << w << "x" << h;
        // The lower limit keeps a request that cannot be met from being answered with a tiny
        // raster: at least half of the 4096 rows must be there.
        EXPECT_GE(th, 2048) << "as large as the bound allows";
    }
}

TEST(SdlRendererArtTest, ANewWindowSizeDropsTheTextures) {
    Canvas c;
    host::SdlRendererArt art;
    art.SetRenderer(c.renderer);
    const std::string f = STARLANE_SOURCE_DIR "/data/art/pickups/coin.svg";
    art.WatchOutputSize(1280, 720);
    // There is no Load() before this: Texture() reads a file the first time it is asked for.
    ASSERT_NE(art.Texture(f, 30, 30), nullptr);
    EXPECT_EQ(art.textureCount(), 1u);
    // Telling the art the same size again must cost nothing; only a different size empties the
    // cache.
    art.WatchOutputSize(1280, 720);
    EXPECT_EQ(art.textureCount(), 1u);
    art.WatchOutputSize(1920, 1080);
    EXPECT_EQ(art.textureCount(), 0u) << "made again at the new size as they are drawn";
}

TEST(SdlRendererArtTest, EachFileKeepsAFewSizesAndANewRendererStartsAfresh) {
    Canvas c;
    host::SdlRendererArt art;
    art.SetRenderer(c.renderer);
    const std::string f = STARLANE_SOURCE_DIR "/data/art/pickups/coin.svg";
    // Twelve widths from 20 to 240 at one height, four more than are kept. With the longest unused
    // going first, widths 20 to 80 are dropped and 100 to 240 stay.
    for (int i = 0; i < 12; ++i) ASSERT_NE(art.Texture(f, 20.0f * static_cast<float>(i + 1), 20.0f), nullptr);
    EXPECT_EQ(art.textureCount(), 8u) << "the sizes used longest ago give way";
    art.SetRenderer(c.renderer);
    EXPECT_EQ(art.textureCount(), 8u) << "the same renderer keeps them";
    Canvas other;
    art.SetRenderer(other.renderer);
    EXPECT_EQ(art.textureCount(), 0u) << "textures belong to the renderer that made them";
    // This goes through the new renderer. The picture is made again on demand, with no second
    // Load().
    EXPECT_NE(art.Texture(f, 20.0f, 20.0f), nullptr);
}

class SdlRendererTest : public WorldFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test draws without
        // a canvas.
        ASSERT_NE(canvas_.renderer, nullptr) << SDL_GetError();
        renderer_.Attach(canvas_.renderer);
    }
    /// A white bar 4 units long and 0.5 high (art from a file that fills its box).
    host::SpriteRenderer& Bar(const std::string& name, host::Vec3 at, float zDegrees, host::Color tint = {1, 1, 1, 1}) {
        // The bars share one sprite, made on the first call. Position, turn and tint belong to
        // each bar, but a change to the sprite, such as its blend, shows on all of them.
        if (!world().sprites().Find("bar")) {
            std::ofstream(dir_.path() + "/bar.svg")
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="10" viewBox="0 0 80 10">)"
                << R"(<rect x="0" y="0" width="80" height="10" fill="#ffffff"/></svg>)";
            // 400 by 50 pixels at 100 per unit gives the 4 by 0.5 units. The SVG has the same 8 to
            // 1 shape, so no empty edge is left in the box.
            host::Sprite s{"bar", 400, 50, 100.0f, host::Color::White()};
            s.file = dir_.path() + "/bar.svg";
            world().sprites().Add(s);
        }
        host::GameObject& o = world().CreateObject(name);
        o.transform().SetPosition(at);
        o.transform().SetEulerAngles({0.0f, 0.0f, zDegrees});
        auto& r = o.AddComponent<host::SpriteRenderer>();
        r.sprite = world().sprites().Find("bar");
        r.color = tint;
        return r;
    }
    void Draw() { renderer_.Draw(world()); }
    /// Frames of the game, each drawn (particles and shakes move with the pictures' time).
    void Play(int frames) {
        // The step comes first, so each picture shows a new moment; a Draw() without a step
        // repeats the same one.
        for (int i = 0; i < frames; ++i) {
            Step();
            Draw();
        }
    }
    // Members are destroyed in reverse order, so the canvas, declared first, outlives the renderer
    // attached to it.
    Canvas canvas_;
    host::SdlRenderer renderer_;
    TempDir dir_;
};

// The canvas shows 40 pixels per world unit, the origin at (640, 360).
TEST_F(SdlRendererTest, SpritesTurnWithTheirTransform) {
    // Eight units are 320 px, which puts the bars' centres at x 320 and x 960. Each bar is 160 px
    // long, so a probe 70 px from the centre lies 10 px inside its end.
    Bar("level", {-8, 0, 0}, 0.0f);
    Bar("upright", {8, 0, 0}, 90.0f);
    Draw();
    EXPECT_GT(canvas_.Brightness(320 + 70, 360), 600) << "a level bar reaches 80 px right of its centre";
    EXPECT_LT(canvas_.Brightness(320, 360 - 70), 100) << "but not 70 px above it";
    EXPECT_GT(canvas_.Brightness(960, 360 - 70), 600) << "a bar turned 90 degrees stands upright";
    EXPECT_LT(canvas_.Brightness(960 + 70, 360), 100);
    EXPECT_TRUE(renderer_.artError().empty()) << renderer_.artError();
}

TEST_F(SdlRendererTest, SpritesScaleAndTakeTheirRenderersTint) {
    host::SpriteRenderer& r = Bar("red", {0, 0, 0}, 0.0f, {1, 0, 0, 1});
    // Half of 160 px leaves 40 px on each side of the centre: the probe at 30 is inside, and the
    // one at 60 is outside although the unscaled bar would cover it.
    r.transform().SetLocalScale({0.5f, 1.0f, 1.0f});
    Draw();
    EXPECT_GT(canvas_.Red(640 + 30, 360), 200);
    EXPECT_LT(canvas_.Green(640 + 30, 360), 40) << "tinted red";
    EXPECT_LT(canvas_.Brightness(640 + 60, 360), 100) << "half as long at scale 0.5";
}

TEST_F(SdlRendererTest, HigherOrdersDrawOnTopAndAdditiveArtAddsUp) {
    host::SpriteRenderer& under = Bar("under", {0, 0, 0}, 0.0f, {0, 0, 1, 1});
    host::SpriteRenderer& over = Bar("over", {0, 0, 0}, 0.0f, {1, 0, 0, 1});
    // The orders go against the order of creation: the bar made first must end on top, so drawing
    // in creation order would fail.
    under.sortingOrder = 5;
    over.sortingOrder = 1;
    Draw();
    EXPECT_GT(canvas_.Blue(640, 360), 200) << "the blue bar has the higher order";
    EXPECT_LT(canvas_.Red(640, 360), 40);

    // Set on the shared sprite, so both bars now add. Where they cross, blue and red are both
    // full, whichever is drawn first.
    world().sprites().Find("bar")->blend = host::SpriteBlend::Additive;
    Draw();
    EXPECT_GT(canvas_.Blue(640, 360), 200);
    EXPECT_GT(canvas_.Red(640, 360), 200) << "additive art adds its light to what lies under it";
}

TEST_F(SdlRendererTest, ParticlesFlyAndFade) {
    host::GameObject& o = world().CreateObject("burst");
    o.transform().SetPosition({2, 0, 0});
    auto& p = o.AddComponent<host::ParticleSystem>();
    // Equal lower and upper limits leave nothing to chance: the particle stays at x 2, which is 80
    // px right of the middle, as a 40 px square of one colour.
    p.speedMin = p.speedMax = 0.0f;
    p.sizeStart = p.sizeEnd = 1.0f;
    p.lifeMin = p.lifeMax = 1.0f;
    p.colorStart = p.colorEnd = {0, 1, 0, 1};
    p.Emit(1);
    Draw();
    EXPECT_GT(canvas_.Green(640 + 80, 360), 200) << "a square of its colour at the particle";
    Draw();
    Draw();
    EXPECT_EQ(world().particles().alive(), 1) << "drawing the same frame again moves nothing on";
    // Seventy frames have to outlast the life of one second.
    Play(70);
    EXPECT_LT(canvas_.Green(640 + 80, 360), 40) << "gone after its life";
}

TEST_F(SdlRendererTest, AShakeMovesTheWorldForAMomentUnlessTurnedOff) {
    Bar("level", {0, 0, 0}, 0.0f);
    world().screen().shakeEnabled = false;
    world().screen().Shake(1.0f, 0.5f);
    EXPECT_EQ(world().screen().shakeSeconds, 0.0f) << "no shake is asked when the setting is off";
    world().screen().shakeEnabled = true;
    world().screen().Shake(1.0f, 0.5f);
    // Drawing hands the shake over: the renderer takes the request, clears it and keeps the
    // movement itself, so one request is not started again with each picture.
    Draw();
    EXPECT_EQ(world().screen().shakeSeconds, 0.0f) << "the renderer took the request";
    // The bar's top edge (10 px above the centre) moves by up to 40 px while the shake lasts.
    bool moved = false;
    // The offset of a single frame may be small or sideways, so up to ten frames are tried. At
    // rest the rows 12 px above and below are dark; a lit one means the bar moved more than 2 px,
    // and a dark centre more than 10.
    for (int i = 0; i < 10 && !moved; ++i) {
        Step();
        Draw();
        moved = canvas_.Brightness(640, 360 - 12) > 300 || canvas_.Brightness(640, 360 + 12) > 300 ||
                canvas_.Brightness(640, 360) < 300;
    }
    EXPECT_TRUE(moved);
    // Forty more frames run past the half second. The bar's edge is then back at 10 px, so the row
    // 14 px above is dark again.
    Play(40);
    EXPECT_GT(canvas_.Brightness(640, 360), 600) << "back in place once the shake is over";
    EXPECT_LT(canvas_.Brightness(640, 360 - 14), 100);
}

}  // namespace
