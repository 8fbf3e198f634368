// What each screen of the game scene shows when it opens, as the scene assembly wires it: only
// the menu up at the start, every ship's card whole, the advert offer's amount, the dailies' ticks
// that only show progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/GameData.h"
#include "app/scene/Boot.h"
#include "app/ui/FrontEnd.h"
#include "core/GameManager.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/MenuNavigator.h"
#include "host/SceneManager.h"
#include "host/Slider.h"
#include "host/Text.h"
#include "host/Toggle.h"
#include "host/World.h"
#include "player/PlayerShipData.h"
#include "support/ShippedData.h"
#include "support/WorldFixture.h"

namespace {

// Every test starts from the booted game with the menu open: SetUp runs a few frames, taps Space
// to leave the splash and then looks up the FrontEnd. From there the tests open panels through it
// and read the widgets by name and, for repeated cards, by index. What the widgets show is
// compared with the shipped data or the game manager, so a change of the data needs no change
// here.
class GameSceneScreensTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        Boot::Start(world(), &testing_support::ShippedData(), false, false);
        Step(3);
        world().input().TapKey(host::Key::Space);  // past the splash
        Step(3);
        front_ = FrontEnd::Find(world());
        // The lookup has to wait until the splash is left. A fatal failure in SetUp keeps the test
        // body from running, so front() never follows a null pointer.
        ASSERT_NE(front_, nullptr);
    }
    FrontEnd& front() { return *front_; }
    // A widget without a text yields a visible marker, which turns a wiring fault into a readable
    // mismatch instead of a crash.
    static std::string TextOf(const Widget& w) { return w.text ? w.text->text() : std::string("<no text>"); }
    FrontEnd* front_ = nullptr;
};

TEST_F(GameSceneScreensTest, AtStartUpOnlyTheMenuShowsWithItsFirstChoiceFocused) {
    const struct {
        const char* name;
        const BuiltScreen& screen;
    } hidden[] = {{"quit", front().quit},         {"purchase", front().purchase}, {"hangar", front().hangar},
                  {"settings", front().settings}, {"dailies", front().dailies},   {"tutorial", front().tutorial},
                  {"replays", front().replays},   {"pause", front().pause},       {"results", front().results},
                  {"advert", front().advert},     {"hud", front().hud}};
    for (const auto& s : hidden) {
        // Checked first, so that a screen that was never built is not taken for a hidden one.
        ASSERT_NE(s.screen.root, nullptr) << s.name;
        EXPECT_FALSE(s.screen.root->activeInHierarchy()) << s.name << " shows over the menu";
    }
    ASSERT_NE(front().menu.root, nullptr);
    EXPECT_TRUE(front().menu.root->activeInHierarchy());
    ASSERT_NE(front().menu.navigator, nullptr);
    // With the play button focused, a keyboard or gamepad can start at once.
    EXPECT_EQ(front().menu.navigator->focused(), front().menu.Get("play").selectable);
}

TEST_F(GameSceneScreensTest, TheHangarShowsEveryShipsNameTitlePriceAndFiveStats) {
    front().OpenPanel(FrontEnd::Panel::Hangar);
    Step(2);
    const GameManager& gm = *GameManager::gManager;
    // Stops the test before the loop if the count is off, as the same index picks the ship, its
    // look and its card.
    ASSERT_EQ(gm.allShips.size(), static_cast<size_t>(GameManager::kShipCount));
    const GameData& data = testing_support::ShippedData();
    for (int i = 0; i < GameManager::kShipCount; ++i) {
        const PlayerShipData& ship = *gm.allShips[static_cast<size_t>(i)];
        SCOPED_TRACE(ship.name);
        EXPECT_EQ(TextOf(front().hangar.Get("shipId", i)), ship.name);
        EXPECT_EQ(TextOf(front().hangar.Get("name", i)), data.shipLooks[static_cast<size_t>(i)].title);
        const std::string price = TextOf(front().hangar.Get("price", i));
        // In a fresh game only the first ship is owned. The others must contain their cost,
        // whatever stands around it.
        if (i == 0) EXPECT_EQ(price, "Owned");
        else EXPECT_NE(price.find(std::to_string(ship.cost)), std::string::npos) << price;
        // The order has to match the widgets stat0 to stat4 and value0 to value4. Damage is shown
        // as a percentage, and the cast drops fractions: a damage of 1.25 reads 125, and a rate of
        // 7.5 reads 7.
        const float stats[] = {ship.maxShield, ship.maxHealth, ship.speed, ship.damage * 100.0f, ship.rateOfFire};
        for (int s = 0; s < 5; ++s) {
            SCOPED_TRACE(s);
            const Widget& bar = front().hangar.Get("stat" + std::to_string(s), i);
            ASSERT_NE(bar.slider, nullptr);
            EXPECT_GT(bar.slider->value(), 0.0f) << "every stat has its bar";
            EXPECT_EQ(TextOf(front().hangar.Get("value" + std::to_string(s), i)),
                      std::to_string(static_cast<int>(stats[s])));
        }
    }
}

TEST_F(GameSceneScreensTest, TheAdvertOfferNamesTheCoinsOfTheDataAndNothingElse) {
    // The panel is not opened first, so the text must already be filled in when the scene is
    // assembled.
    const std::string offer = TextOf(front().advert.Get("offer"));
    const int coins = testing_support::ShippedData().progression.adverts.coinPerAdAfterRun;
    EXPECT_NE(offer.find(std::to_string(coins)), std::string::npos) << offer;
    // A leftover brace would mean that a placeholder was shown to the player unfilled.
    EXPECT_EQ(offer.find_first_of("{}"), std::string::npos) << offer;
}

TEST_F(GameSceneScreensTest, TheDailiesTicksShowProgressAndRefuseAPress) {
    front().OpenPanel(FrontEnd::Panel::Dailies);
    for (int i = 0; i < 30; ++i) Step();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        host::Toggle* tick = front().dailies.Get("done", i).toggle;
        ASSERT_NE(tick, nullptr);
        EXPECT_FALSE(tick->interactable);
        // The state is remembered, not assumed, so the test holds whether or not the daily is
        // done.
        const bool was = tick->isOn();
        // Focusing the tick and pressing Return takes the path of a keyboard player, so the
        // refusal is tested where the press arrives.
        front().dailies.navigator->Focus(front().dailies.Get("done", i).selectable);
        world().input().TapKey(host::Key::Return);
        Step(2);
        EXPECT_EQ(tick->isOn(), was) << "a press does not tick it";
    }
}

}  // namespace
