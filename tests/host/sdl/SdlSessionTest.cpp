// A window draws only pictures that differ from the one on screen: the headless session (SDL's
// software renderer into memory, the same drawing as a window) asked to draw only on a change
// skips a still scene, draws again for a move of a pixel, a turn, a tint or a text,
// ignores a drift far below a pixel, and does not look at a world hidden under a full-screen
// panel.
#include "host/sdl/SdlSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "host/GameObject.h"
#include "host/Image.h"
#include "host/RectTransform.h"
#include "host/Sprite.h"
#include "host/SpriteLibrary.h"
#include "host/SpriteRenderer.h"
#include "host/Text.h"
#include "host/World.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::TempDir;
using testing_support::WorldFixture;

class SdlSessionTest : public WorldFixture {
protected:
    void SetUp() override {
        host::SdlSession::Options options;
        options.headless = true;
        std::string error;
        session_ = host::SdlSession::Open(options, error);
        ASSERT_NE(session_, nullptr) << error;
        std::ofstream(dir_.path() + "/bar.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="10" viewBox="0 0 80 10">)"
            << R"(<rect x="0" y="0" width="80" height="10" fill="#ffffff"/></svg>)";
        host::Sprite s{"bar", 400, 50, 100.0f, host::Color::White()};
        s.file = dir_.path() + "/bar.svg";
        world().sprites().Add(s);
        host::GameObject& ship = world().CreateObject("ship");
        bar_ = &ship.AddComponent<host::SpriteRenderer>();
        bar_->sprite = world().sprites().Find("bar");
        label_ = &Widget("label", 100, 100, 300, 40, 1).AddComponent<host::Text>();
        label_->SetText("Score 0");
    }
    void TearDown() override {
        world().Quit();
        session_.reset();
    }
    host::GameObject& Widget(const std::string& name, float x, float y, float w, float h, int layer) {
        host::GameObject& o = world().CreateObject(name);
        auto& r = o.AddComponent<host::RectTransform>();
        r.x = x;
        r.y = y;
        r.width = w;
        r.height = h;
        r.layer = layer;
        return o;
    }
    bool DrawIfChanged() { return session_->Draw(world(), true); }

    std::unique_ptr<host::SdlSession> session_;
    TempDir dir_;
    host::SpriteRenderer* bar_ = nullptr;
    host::Text* label_ = nullptr;
};

TEST_F(SdlSessionTest, AStillSceneIsDrawnOnceAndEveryVisibleChangeDrawsAgain) {
    EXPECT_TRUE(DrawIfChanged()) << "the first picture";
    Step();
    EXPECT_FALSE(DrawIfChanged()) << "nothing moved";
    EXPECT_TRUE(session_->Draw(world())) << "asked to draw, it draws";
    struct Case {
        const char* what;
        void (*change)(host::SpriteRenderer&, host::Text&);
        bool draws;
    };
    const Case cases[] = {
        {"a move of a pixel", [](host::SpriteRenderer& b, host::Text&) { b.transform().Translate({0.025f, 0, 0}); }, true},
        {"a drift of a hundredth of a pixel",
         [](host::SpriteRenderer& b, host::Text&) { b.transform().Translate({0.00025f, 0, 0}); }, false},
        {"a turn", [](host::SpriteRenderer& b, host::Text&) { b.transform().SetEulerAngles({0, 0, 10}); }, true},
        {"a tint", [](host::SpriteRenderer& b, host::Text&) { b.color = {1, 0, 0, 1}; }, true},
        {"a new text", [](host::SpriteRenderer&, host::Text& t) { t.SetText("Score 10"); }, true},
        {"the same text again", [](host::SpriteRenderer&, host::Text& t) { t.SetText("Score 10"); }, false},
        {"a text's colour", [](host::SpriteRenderer&, host::Text& t) { t.color = {1, 1, 0, 1}; }, true},
        {"a hidden sprite", [](host::SpriteRenderer& b, host::Text&) { b.gameObject().SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        c.change(*bar_, *label_);
        EXPECT_EQ(DrawIfChanged(), c.draws) << c.what;
        EXPECT_FALSE(DrawIfChanged()) << "and then nothing more after " << c.what;
    }
}

TEST_F(SdlSessionTest, TheWorldUnderAFullScreenPanelIsNotLookedAt) {
    host::GameObject& panel = Widget("panel", 0, 0, 1280, 720, 15);
    auto& shade = panel.AddComponent<host::Image>();
    shade.color = {0.02f, 0.03f, 0.1f, 1.0f};
    EXPECT_TRUE(DrawIfChanged());
    bar_->transform().Translate({1.0f, 0, 0});
    EXPECT_FALSE(DrawIfChanged()) << "the ship moved under the panel";
    label_->SetText("Score 20");
    EXPECT_FALSE(DrawIfChanged()) << "a text of a lower layer is under the panel too";
    // A panel that lets the world through (translucent, or not the whole canvas) hides nothing.
    shade.color.a = 0.6f;
    EXPECT_TRUE(DrawIfChanged());
    bar_->transform().Translate({1.0f, 0, 0});
    EXPECT_TRUE(DrawIfChanged());
    shade.color.a = 1.0f;
    panel.GetComponent<host::RectTransform>()->width = 1200.0f;
    bar_->transform().Translate({1.0f, 0, 0});
    EXPECT_TRUE(DrawIfChanged());
    // Over the panel, its own widgets still count.
    panel.GetComponent<host::RectTransform>()->width = 1280.0f;
    host::Text& title = Widget("title", 0, 20, 1280, 60, 15).AddComponent<host::Text>();
    title.SetText("Settings");
    EXPECT_TRUE(DrawIfChanged());
    title.SetText("Settings ");
    EXPECT_TRUE(DrawIfChanged());
    EXPECT_FALSE(DrawIfChanged());
}

}  // namespace
