// The older ship store screen: it buys through the game manager and never sells a ship twice.
#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "host/GameObject.h"
#include "host/Image.h"
#include "host/Text.h"
#include "host/World.h"
#include "player/PlayerShip.h"
#include "progression/Store.h"

namespace {

using testing_support::ProgressionFixture;

class StoreTest : public ProgressionFixture {
protected:
    GameManager& Start() {
        GameManager& gm = StartManager();
        host::GameObject& screen = world().CreateObject("OldStore");
        store = &screen.AddComponent<Store>();
        store->pShip = &world().CreateObject("Ship").AddComponent<PlayerShip>();
        for (PlayerShipData& s : ships) {
            store->totalShips.push_back(&s);
            store->shipPrices.push_back(s.cost);
            store->buyButtons.push_back(&world().CreateObject("buy", &screen));
            store->equipButtons.push_back(&world().CreateObject("equip", &screen));
            store->equippedText.push_back(&world().CreateObject("equipped", &screen));
            store->backGroundPanels.push_back(&world().CreateObject("panel", &screen).AddComponent<host::Image>());
        }
        store->equippedColor = host::Color{0, 1, 0, 1};
        store->unequippedColor = host::Color{0.2f, 0.2f, 0.2f, 1};
        store->storeCoinDisplay = &world().CreateObject("coins", &screen).AddComponent<host::Text>();
        store->OnNotEnoughCoins.AddListener([this] { ++notEnough; });
        return gm;
    }
    Store* store = nullptr;
    int notEnough = 0;
};

TEST_F(StoreTest, APurchaseGoesThroughTheGameManagerAndIsKept) {
    GameManager& gm = Start();
    gm.coins = 350;
    store->TryBuy(3);  // costs 300
    EXPECT_EQ(gm.coins, 50);
    EXPECT_TRUE(gm.nebulaTerror);
    EXPECT_TRUE(ReadSave()->nebulaTerror) << "saved by SetOwnedShip";
    EXPECT_EQ(store->pShip->pShipData, &ships[3]);
    EXPECT_EQ(store->storeCoinDisplay->text(), "x50");
    EXPECT_TRUE(store->equippedText[3]->activeSelf());
    EXPECT_FALSE(store->equipButtons[3]->activeSelf());
    EXPECT_FALSE(store->buyButtons[3]->activeSelf());
    EXPECT_EQ(store->backGroundPanels[3]->color, store->equippedColor);
    EXPECT_EQ(store->backGroundPanels[2]->color, store->unequippedColor);
    EXPECT_TRUE(store->buyButtons[2]->activeSelf());
    EXPECT_FALSE(store->buyButtons[0]->activeSelf()) << "ship 0 is never for sale";
}

TEST_F(StoreTest, AnOwnedShipIsNotSoldAgainAndTooFewCoinsRaiseTheEvent) {
    GameManager& gm = Start();
    gm.phantom = true;  // owned through the new store
    gm.coins = 1000;
    log().ClearCaptured();
    store->TryBuy(2);
    EXPECT_EQ(gm.coins, 1000);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Something went wrong. Already owns ship."});

    gm.coins = 699;
    log().ClearCaptured();
    store->TryBuy(7);  // costs 700
    EXPECT_EQ(gm.coins, 699);
    EXPECT_EQ(notEnough, 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Not enough coins"});
    EXPECT_FALSE(gm.novaiv);

    store->TryBuy(12);
    EXPECT_EQ(Lines(host::LogLevel::Warning), std::vector<std::string>{"No ship to buy at store index 12."});
}

}  // namespace
