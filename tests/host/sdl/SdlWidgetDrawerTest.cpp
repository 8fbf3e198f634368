// The canvas widgets on screen, drawn by SDL's software renderer (no display): an image's art
// stretched or in its own proportions, a bar's track and fill as art up to its value, a toggle's
// art for each state, and the flat look of each when it has no art.
#include "host/sdl/SdlWidgetDrawer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/GameObject.h"
#include "host/Image.h"
#include "host/RectTransform.h"
#include "host/Selectable.h"
#include "host/Slider.h"
#include "host/Sprite.h"
#include "host/SpriteLibrary.h"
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
        drawer_.UseArt(&renderer_);
    }
    /// A sprite whose art is one flat colour filling a `w`×`h` picture.
    host::Sprite* Art(const std::string& id, const char* colour, int w = 40, int h = 40) {
        const std::string file = dir_.path() + "/" + id + ".svg";
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                            << "\" viewBox=\"0 0 " << w << " " << h << "\"><rect x=\"0\" y=\"0\" width=\"" << w
                            << "\" height=\"" << h << "\" fill=\"" << colour << "\"/></svg>";
        host::Sprite s{id, w, h, 100.0f, host::Color::White()};
        s.file = file;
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
        SDL_SetRenderDrawColor(canvas_.renderer, 0, 0, 0, 255);
        SDL_RenderClear(canvas_.renderer);
        drawer_.Draw(world());
    }
    testing_support::SoftwareCanvas canvas_;
    host::SdlRenderer renderer_;
    host::SdlWidgetDrawer drawer_;
    TempDir dir_;
};

TEST_F(SdlWidgetDrawerTest, AnImageStretchesItsArtOrKeepsItsProportions) {
    host::Sprite* wide = Art("wide", "#ff0000", 80, 40);  // twice as wide as high
    auto& stretched = Widget("stretched", 100, 100, 200, 200).AddComponent<host::Image>();
    stretched.sprite = wide;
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
    EXPECT_GT(canvas_.Blue(130, 430), 200) << "off";
    toggle.SetIsOn(true);
    Draw();
    EXPECT_GT(canvas_.Green(130, 430), 200) << "on";
    EXPECT_LT(canvas_.Blue(130, 430), 40);
}

}  // namespace
