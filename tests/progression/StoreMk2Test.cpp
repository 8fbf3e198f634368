// The ship store screen and the game manager's ownership and equipping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ProgressionFixture.h"
#include "host/AudioClip.h"
#include "host/AudioSource.h"
#include "host/GameObject.h"
#include "host/Text.h"
#include "host/World.h"
#include "player/PlayerShip.h"
#include "presentation/AudioPlayer.h"
#include "progression/StoreMk2.h"

namespace {

using testing_support::ProgressionFixture;

// Tests call Start to build the scene and set `store`. After Restart they must call it again,
// because it creates a new screen in the new world and points `store` at that one.
class StoreMk2Test : public ProgressionFixture {
protected:
    // The clips are told apart by these names, which Sounds returns and the purchase cases
    // compare.
    StoreMk2Test() {
        purchased.name = "purchased";
        notEnough.name = "notEnough";
    }

    /// The manager with a store screen (built enabled), a sound player and a ship.
    GameManager& Start() {
        // The scene is wired inside the callback, which StartManager hands the manager to, so the
        // tests can check what the screen shows as soon as Start returns.
        return StartManager([this](GameManager& gm) {
            host::GameObject& screen = world().CreateObject("Store");
            store = &screen.AddComponent<StoreMk2>();
            // Index i means the same ship in all four lists. The screen keeps addresses of
            // elements of `ships`, so a test that changes the size of `ships` must do it before
            // Start; with an empty `ships` the lists stay empty too.
            for (PlayerShipData& s : ships) {
                store->allShips.push_back(&s);
                store->equipButtons.push_back(&world().CreateObject("equip", &screen));
                store->equippedImages.push_back(&world().CreateObject("equipped", &screen));
                store->buyButtons.push_back(&world().CreateObject("buy", &screen));
            }
            store->coinDisplay = &world().CreateObject("coins", &screen).AddComponent<host::Text>();
            gm.storeScript = store;
            host::GameObject& sound = world().CreateObject("Sound");
            gm.aPlayer = &sound.AddComponent<AudioPlayer>();
            gm.aPlayer->aSource = &sound.AddComponent<host::AudioSource>();
            gm.aPlayer->purhcasedSfx = &purchased;
            gm.aPlayer->notEnoughCurrencySfx = &notEnough;
            gm.playerScript = &world().CreateObject("Ship").AddComponent<PlayerShip>();
        });
    }

    // Names the clips of the one-shots the source has recorded, in their recorded order. An entry
    // without a clip is skipped.
    std::vector<std::string> Sounds(const GameManager& gm) const {
        std::vector<std::string> names;
        for (const auto& s : gm.aPlayer->aSource->oneShots())
            if (s.clip) names.push_back(s.clip->name);
        return names;
    }

    /// What the screen shows for ship i: "buy", "equip" or "equipped".
    std::string Shown(size_t i) const {
        // The words are joined rather than chosen, so a ship with two widgets active gives
        // "buyequip" and one with none gives "". Either fails a comparison with a single state.
        std::string s;
        if (store->buyButtons[i]->activeSelf()) s += "buy";
        if (store->equipButtons[i]->activeSelf()) s += "equip";
        if (store->equippedImages[i]->activeSelf()) s += "equipped";
        return s;
    }

    host::AudioClip purchased, notEnough;
    StoreMk2* store = nullptr;
};

// The two balances sit on both sides of the limit: 500 coins pay a price of 500 and leave 0, while
// 499 are refused and stay 499.
TEST_F(StoreMk2Test, APurchaseNeedsTheWholePriceAndDoesNotEquip) {
    struct Case {
        const char* what;
        int balance;
        bool bought;
        int left;
        const char* line;
        const char* sound;
    };
    const Case cases[] = {
        {"500 of 500", 500, true, 0, "Buying ship5. It costs 500 and I have 500", "purchased"},
        {"499 of 500", 499, false, 499, "Not enough coins!. It costs 500 and I have 499", "notEnough"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // The data folder outlives Restart, so without this the ship bought in the first case
        // would still be owned in the second. The assertion also demands that a save was there to
        // remove.
        ASSERT_TRUE(world().files().Remove("configData.dat"));
        ships[5].cost = 500;
        GameManager& gm = Start();
        // Set after Start so that the balance is the case's own and not the one that came with
        // loading.
        gm.coins = c.balance;
        log().ClearCaptured();
        store->TryBuy(5);
        EXPECT_EQ(gm.coins, c.left);
        EXPECT_EQ(gm.velarusHybrid, c.bought);
        // Checks the first line only, since a purchase logs the save message as well.
        EXPECT_EQ(Lines().front(), c.line);
        EXPECT_EQ(Sounds(gm), std::vector<std::string>{c.sound});
        EXPECT_EQ(Logged("Game saved! Good job!"), c.bought);
        // In the refused case no save is logged after the clear, so this reads the file as Start
        // left it.
        EXPECT_EQ(ReadSave()->velarusHybrid, c.bought);
        EXPECT_EQ(Shown(5), c.bought ? "equip" : "buy");
        EXPECT_EQ(gm.currentlyEquippedShip, 0);
        if (c.bought) {
            EXPECT_EQ(store->coinDisplay->text(), "0") << "the balance is shown again after a purchase";
        }
    }
}

// Ship 3 costs 300, so 1000 coins become 700, both in the manager and in the save.
TEST_F(StoreMk2Test, BuyingShipThreeSetsItsFlagSavesAndOffersItsEquipButton) {
    GameManager& gm = Start();
    gm.coins = 1000;
    store->TryBuy(3);
    EXPECT_TRUE(gm.nebulaTerror);
    EXPECT_TRUE(ReadSave()->nebulaTerror);
    EXPECT_EQ(ReadSave()->coins, 700);
    EXPECT_EQ(Shown(3), "equip");
    EXPECT_EQ(Shown(0), "equipped");
    EXPECT_EQ(gm.currentlyEquippedShip, 0);

    log().ClearCaptured();
    // The remaining 700 coins would pay for the ship again, so it is ownership and not the price
    // that stops this second purchase.
    store->TryBuy(3);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Something went wrong. Already owns ship."});
    EXPECT_EQ(gm.coins, 700);
}

TEST_F(StoreMk2Test, EquippingShowsTheMarkerAndSetsTheShipsDefinitionWithoutSaving) {
    GameManager& gm = Start();
    // Writing the flag directly bypasses SetOwnedShip and its save. The screen keeps its own owned
    // list, so SetupOwnedShips has to run before it knows about ship 2.
    gm.phantom = true;
    store->SetupOwnedShips();
    log().ClearCaptured();
    gm.EquipShip(2);
    EXPECT_EQ(gm.currentlyEquippedShip, 2);
    EXPECT_EQ(gm.playerScript->pShipData, &ships[2]);
    EXPECT_EQ(Shown(2), "equipped");
    EXPECT_EQ(Shown(0), "equip");
    EXPECT_EQ(Shown(1), "buy");
    EXPECT_TRUE(Lines().empty()) << "no save, no log";
}

// Index 4 is a ship in the list that is not owned, 8 is one past the last ship and -1 lies before
// the first. All three end on ship 0, with different warnings.
TEST_F(StoreMk2Test, AShipNotOwnedOrOutsideTheListIsRefusedAndShipZeroEquipped) {
    struct Case {
        int index;
        const char* warning;
    };
    const Case cases[] = {
        {4, "Ship 4 is not owned; equipping ship 0."},
        {8, "Ship 8 is not in the ship list; equipping ship 0."},
        {-1, "Ship -1 is not in the ship list; equipping ship 0."},
    };
    GameManager& gm = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Starting from ship 1 makes the fallback visible; with 0 left over from the previous
        // case, an EquipShip that did nothing would pass.
        gm.currentlyEquippedShip = 1;
        log().ClearCaptured();
        gm.EquipShip(c.index);
        EXPECT_EQ(Lines(host::LogLevel::Warning), std::vector<std::string>{c.warning});
        EXPECT_EQ(gm.currentlyEquippedShip, 0);
        EXPECT_EQ(gm.playerScript->pShipData, &ships[0]);
    }
}

TEST_F(StoreMk2Test, AfterDeleteAllDataTheStoreOffersEveryLostShipAgainAndTheLoadFallsBack) {
    PlayerData save = PlayerData::FirstStart();
    save.odyssey = save.phantom = save.saturnv6 = true;
    save.currentlyEquippedShip = 6;
    WriteSave(save);
    GameManager& gm = Start();
    EXPECT_EQ(Shown(6), "equipped");
    EXPECT_EQ(Shown(1), "equip");
    gm.DeleteAllData();

    // A screen built before the wipe, brought up again.
    store->gameObject().SetActive(false);
    // Switching the object off and on makes the existing screen read ownership again, where a new
    // Start would build another one.
    store->gameObject().SetActive(true);
    EXPECT_EQ(Shown(0), "equipped") << "ship 0 stays owned, and equipped";
    for (size_t i = 1; i < 8; ++i) EXPECT_EQ(Shown(i), "buy") << i;
    EXPECT_EQ(store->ownedShips, std::vector<bool>({true, false, false, false, false, false, false, false}));

    // A save that still names the lost ship (written before the wipe reached the file).
    save.odyssey = save.phantom = save.saturnv6 = false;
    Restart();
    // `currentlyEquippedShip` is still 6 in this record while its `saturnv6` flag is now false. It
    // must be written between Restart and Start, because Start loads it.
    WriteSave(save);
    GameManager& again = Start();
    EXPECT_EQ(Lines(host::LogLevel::Warning), std::vector<std::string>{"Ship 6 is not owned; equipping ship 0."});
    EXPECT_EQ(again.currentlyEquippedShip, 0);
    EXPECT_EQ(again.playerScript->pShipData, &ships[0]);
    EXPECT_EQ(Shown(0), "equipped");
}

// With 100000 coins the price cannot be the reason for a refusal, which leaves the index: one
// below the range, one just past the eight ships and one far beyond.
TEST_F(StoreMk2Test, ABadStoreIndexIsRefused) {
    GameManager& gm = Start();
    gm.coins = 100000;
    for (int i : {-1, 8, 100}) {
        log().ClearCaptured();
        store->TryBuy(i);
        EXPECT_EQ(Lines(host::LogLevel::Warning),
                  std::vector<std::string>{"No ship to buy at store index " + std::to_string(i) + "."});
    }
    EXPECT_EQ(gm.coins, 100000);
}

TEST_F(StoreMk2Test, TheScreenShowsTheBalanceAndSkipsMissingWidgets) {
    PlayerData save = PlayerData::FirstStart();
    save.coins = 640;
    WriteSave(save);
    GameManager& gm = Start();
    EXPECT_EQ(store->coinDisplay->text(), "640") << "the balance as the screen comes up";

    // A screen whose widget lists are short and whose owned list is still empty: buying fills in
    // what it needs and touches only the widgets that exist.
    host::GameObject& other = world().CreateObject("SmallStore");
    // The object is made inactive before the component is added, so the screen does not come up
    // while its lists are being filled and its owned list stays empty until TryBuy.
    other.SetActive(false);
    auto& small = other.AddComponent<StoreMk2>();
    for (PlayerShipData& s : ships) small.allShips.push_back(&s);
    // One real button and one null entry for eight ships, with the other widget lists left empty.
    // Ship 3, bought below, has no widget at all.
    small.buyButtons = {&world().CreateObject("buy0", &other), nullptr};
    gm.storeScript = &small;
    gm.coins = 1000;
    small.TryBuy(3);
    EXPECT_TRUE(gm.nebulaTerror);
    EXPECT_EQ(small.ownedShips.size(), 8u);
    EXPECT_FALSE(small.buyButtons[0]->activeSelf()) << "ship 0 is owned";

    // Without a game manager the screen refreshes nothing it cannot know.
    GameManager::gManager = nullptr;
    small.SetupOwnedShips();
    // The eight entries from the purchase are replaced by a single one for ship 0, so the list is
    // rebuilt and not kept when there is no manager.
    EXPECT_EQ(small.ownedShips, std::vector<bool>{true});
    // Has no expectation of its own: it must get through eight ships with one owned entry and no
    // manager.
    small.SetupStore();
    // `gManager` is static and outlives this scope, so it is pointed back at the live manager.
    GameManager::gManager = &gm;
}

// The list is emptied before Start, so the refusal of index 8 cannot depend on the number of
// entries in it.
TEST_F(StoreMk2Test, WithoutAShipListAnIndexPastTheLastShipIsStillRefused) {
    ships.clear();
    GameManager& gm = Start();
    log().ClearCaptured();
    gm.EquipShip(8);
    EXPECT_EQ(Lines(host::LogLevel::Warning),
              std::vector<std::string>{"Ship 8 is not in the ship list; equipping ship 0."});
    EXPECT_EQ(gm.currentlyEquippedShip, 0);
}

TEST_F(StoreMk2Test, SetOwnedShipSetsOneFlagByIndexAndAlwaysSaves) {
    GameManager& gm = Start();
    // Ordered by ship index, so that flags[k] is the member SetOwnedShip(k, ...) should change.
    const std::vector<bool GameManager::*> flags = {&GameManager::apprentice,    &GameManager::odyssey,
                                                    &GameManager::phantom,       &GameManager::nebulaTerror,
                                                    &GameManager::astariz502,    &GameManager::velarusHybrid,
                                                    &GameManager::saturnv6,      &GameManager::novaiv};
    // Flags add up from call to call, with ship 0 owned from the start. After i = 3, flags 0 to 3
    // are true and 4 to 7 false, which also shows that no other flag was touched.
    for (int i = 1; i < 8; ++i) {
        gm.SetOwnedShip(i, true);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(gm.*flags[static_cast<size_t>(k)], k <= i) << i << " " << k;
    }
    gm.SetOwnedShip(0, false);
    EXPECT_FALSE(gm.apprentice);
    EXPECT_FALSE(gm.OwnsShip(0));
    EXPECT_TRUE(gm.OwnsShip(7));
    for (int i : {8, -1}) {
        log().ClearCaptured();
        gm.SetOwnedShip(i, true);
        // The save message appears even though the index names no ship.
        EXPECT_EQ(Lines(), std::vector<std::string>{"Game saved! Good job!"});
        EXPECT_FALSE(gm.OwnsShip(i)) << "no ship " << i;
    }
    EXPECT_FALSE(gm.apprentice) << "an index past the list sets no flag";
}

}  // namespace
