// The older ship store screen: it buys through the game manager and never sells a ship twice.
#include <gtest/gtest.h>

#include "core/ProgressionFixture.h"
#include "host/GameObject.h"
#include "host/Image.h"
#include "host/Text.h"
#include "host/World.h"
#include "player/PlayerShip.h"
#include "progression/Store.h"

namespace {

using testing_support::ProgressionFixture;

// Holds the older screen and a count of its not-enough-coins events. Start must run first in a
// test, since `store` is null until then.
class StoreTest : public ProgressionFixture {
protected:
    GameManager& Start() {
        // The manager is started before the screen exists, and the lists are filled after the
        // component was added. Tests therefore act on the screen through its own methods and do
        // not rely on what it shows when Start returns.
        GameManager& gm = StartManager();
        host::GameObject& screen = world().CreateObject("OldStore");
        store = &screen.AddComponent<Store>();
        store->pShip = &world().CreateObject("Ship").AddComponent<PlayerShip>();
        for (PlayerShipData& s : ships) {
            store->totalShips.push_back(&s);
            // Prices are a separate list of copies taken here, so a later change of a ship's cost
            // does not reach this screen.
            store->shipPrices.push_back(s.cost);
            store->buyButtons.push_back(&world().CreateObject("buy", &screen));
            store->equipButtons.push_back(&world().CreateObject("equip", &screen));
            store->equippedText.push_back(&world().CreateObject("equipped", &screen));
            store->backGroundPanels.push_back(&world().CreateObject("panel", &screen).AddComponent<host::Image>());
        }
        // The two colours must differ, because the tests tell the equipped panel from the others
        // by comparing with them.
        store->equippedColor = host::Color{0, 1, 0, 1};
        store->unequippedColor = host::Color{0.2f, 0.2f, 0.2f, 1};
        store->storeCoinDisplay = &world().CreateObject("coins", &screen).AddComponent<host::Text>();
        store->OnNotEnoughCoins.AddListener([this] { ++notEnough; });
        return gm;
    }
    Store* store = nullptr;
    int notEnough = 0;
};

// 350 coins less the price of 300 leave 50, shown as "x50". Unlike StoreMk2, this screen equips
// the ship as part of the purchase, so its marker is on and both its buttons are off.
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
    // Only the manager's flag is set and the screen's `ownedShips` is left alone, so the refusal
    // has to come from the manager.
    gm.phantom = true;  // owned through the new store
    gm.coins = 1000;
    log().ClearCaptured();
    store->TryBuy(2);
    EXPECT_EQ(gm.coins, 1000);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Something went wrong. Already owns ship."});

    // One coin short of the price, so the balance must stay and the event must be raised exactly
    // once.
    gm.coins = 699;
    log().ClearCaptured();
    store->TryBuy(7);  // costs 700
    EXPECT_EQ(gm.coins, 699);
    EXPECT_EQ(notEnough, 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Not enough coins"});
    EXPECT_FALSE(gm.novaiv);

    store->TryBuy(12);
    // The log was not cleared after the previous refusal. The filter on warnings leaves out its
    // "Not enough coins" line.
    EXPECT_EQ(Lines(host::LogLevel::Warning), std::vector<std::string>{"No ship to buy at store index 12."});
}

TEST_F(StoreTest, UpdateStoreShowsSoldShipsEquipButtonsAndMarksTheCurrentShip) {
    GameManager& gm = Start();
    gm.coins = 77;
    // Ownership and the current ship are set on the screen itself, so UpdateStore is tested
    // without a purchase.
    store->ownedShips = {&ships[0], &ships[2], &ships[5]};
    store->pShip->pShipData = &ships[5];
    for (size_t i = 0; i < 8; ++i) {
        // The starting states are deliberately mixed so that UpdateStore has to switch widgets
        // both ways. Ship 1 starts with buy off and equip on and must end the other way round;
        // ship 2 is the reverse.
        store->buyButtons[i]->SetActive(i % 2 == 0);
        store->equipButtons[i]->SetActive(i % 2 == 1);
        store->equippedText[i]->SetActive(true);
    }
    store->UpdateStore();
    EXPECT_EQ(store->storeCoinDisplay->text(), "x77");
    struct Row {
        size_t ship;
        bool buy, equip, marker;
        bool equippedColour;
    };
    // Ship 0 is owned and not current, yet shows no equip button, unlike ship 2 in the same
    // position. Ship 5 is current, so it has the marker and the colour instead of a button.
    for (const Row r : {Row{0, false, false, false, false}, Row{1, true, false, false, false},
                        Row{2, false, true, false, false}, Row{3, true, false, false, false},
                        Row{5, false, false, true, true}}) {
        SCOPED_TRACE(r.ship);
        EXPECT_EQ(store->buyButtons[r.ship]->activeSelf(), r.buy);
        EXPECT_EQ(store->equipButtons[r.ship]->activeSelf(), r.equip);
        EXPECT_EQ(store->equippedText[r.ship]->activeSelf(), r.marker);
        EXPECT_EQ(store->backGroundPanels[r.ship]->color == store->equippedColor, r.equippedColour);
    }
}

TEST_F(StoreTest, EquipShipIntMarksOneShipAndRefusesAnIndexOutsideTheList) {
    Start();
    // With all markers on, the check on ship 1 below shows that equipping one ship clears the
    // marker of another.
    for (size_t i = 0; i < 8; ++i) store->equippedText[i]->SetActive(true);
    store->EquipShipInt(0);
    EXPECT_EQ(store->pShip->pShipData, &ships[0]);
    EXPECT_EQ(store->backGroundPanels[0]->color, store->equippedColor);
    EXPECT_FALSE(store->equipButtons[0]->activeSelf());
    EXPECT_TRUE(store->equipButtons[1]->activeSelf());
    EXPECT_FALSE(store->equippedText[1]->activeSelf());
    EXPECT_EQ(store->backGroundPanels[1]->color, store->unequippedColor);
    for (int i : {-1, 8}) {
        log().ClearCaptured();
        store->EquipShipInt(i);
        EXPECT_EQ(Lines(host::LogLevel::Warning),
                  std::vector<std::string>{"No ship to equip at store index " + std::to_string(i) + "."});
    }
    // Neither refused index has changed the ship chosen before.
    EXPECT_EQ(store->pShip->pShipData, &ships[0]);
    // Drops the price of ship 7 while `totalShips` still has eight entries, so index 7 is valid in
    // one list and past the end of the other.
    store->shipPrices.resize(7);
    store->TryBuy(7);
    EXPECT_TRUE(Logged("No ship to buy at store index 7.")) << "a ship without a price is not for sale";
}

}  // namespace
