// The game manager's Save, Load and DeleteAllData over the save file in the data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "host/Text.h"
#include "host/GameObject.h"
#include "host/World.h"
#include "progression/PlayerDataStream.h"
#include "core/ProgressionFixture.h"

namespace {

using testing_support::ProgressionFixture;

// Looked up in the world's file store. The backup and the copies of damaged files carry this name
// with ".bak" or ".damaged-" and a number added.
const std::string kSave = "configData.dat";

/// A record in which every field differs from its first-start value.
PlayerData Progress() {
    // The day 23 equals the day of the date that the fixture sets. The round trip below relies on
    // that: the three dailies must come back unchanged, not newly drawn.
    PlayerData d;
    d.adsWatchedToday = 4;
    d.firstTimePlaying = false;
    d.score = 12;
    d.coins = 1234;
    d.daily1Progress = 3.0f;
    d.daily1Goal = 10.0f;
    d.daily1Tag = "coin";
    d.daily2Progress = 7.5f;
    d.daily2Goal = 20.0f;
    d.daily2Tag = "enemy";
    d.daily3Progress = 1.0f;
    d.daily3Goal = 5.0f;
    d.daily3Tag = "asteroid";
    d.completed3Dailies = true;
    d.lastDatePlayed = 23;
    d.openedChest = true;
    d.odyssey = d.phantom = d.nebulaTerror = d.astariz502 = true;
    d.velarusHybrid = d.saturnv6 = d.novaiv = true;
    d.currentlyEquippedShip = 5;
    return d;
}

class GameManagerSaveTest : public ProgressionFixture {
protected:
    // The saved tags are in the table, and the last check was on this day of the month.
    GameManagerSaveTest() { today = {2026, 1, 23}; }

    /// Creates the manager, which loads at once.
    GameManager& StartGame() { return StartManager(); }
};

// The missing tag of daily 1 causes the first draw and the first-start branch causes the second.
// Each draw is followed by a save, and a third save closes the load, which makes three "Game
// saved!" lines in the expected order.
TEST_F(GameManagerSaveTest, FirstStartWithoutAFileDrawsTwiceAndSavesTheDayLast) {
    GameManager& gm = StartGame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Game Manager null. Assigning", "Loading game...",
                                                 "Daily 1 null. Getting random daily.", "Getting random dailies.",
                                                 "Game saved! Good job!", "First time playing!",
                                                 "Getting random dailies.", "Game saved! Good job!",
                                                 "Game saved! Good job!", "Game Loaded! Have fun!"}));
    EXPECT_TRUE(Lines(host::LogLevel::Warning).empty());
    EXPECT_TRUE(Lines(host::LogLevel::Error).empty());
    // The record is read back from the file, so these checks cover what was written and not merely
    // what the manager holds.
    const std::optional<PlayerData> saved = ReadSave();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->firstTimePlaying);
    EXPECT_EQ(saved->lastDatePlayed, 23);
    EXPECT_EQ(saved->coins, 0);
    EXPECT_EQ(saved->currentlyEquippedShip, 0);
    // The tags were drawn twice, so equality with the live tag shows that the file holds the
    // second draw.
    EXPECT_EQ(saved->daily1Tag, gm.daily1Tag);
    EXPECT_TRUE(gm.daily1Tag && gm.daily2Tag && gm.daily3Tag);
}

TEST_F(GameManagerSaveTest, LoadAndSaveCarryAllFieldsThroughTheFile) {
    WriteSave(Progress());
    GameManager& gm = StartManager([this](GameManager& m) { AddDailyWidgets(m); });
    EXPECT_EQ(gm.coins, 1234);
    EXPECT_EQ(gm.coinsMainMenu->text(), "1234") << "the loaded balance is shown";
    EXPECT_EQ(gm.daily2Tag, "enemy");
    EXPECT_EQ(gm.currentlyEquippedShip, 5);
    EXPECT_FALSE(gm.firstTimePlaying);

    // Drops the start-up lines, so the comparison below sees just what this one save logs.
    log().ClearCaptured();
    gm.Save();
    EXPECT_EQ(Lines(), std::vector<std::string>{"Game saved! Good job!"});
    // The record has gone from file to manager and back. Comparing the whole text catches a field
    // that either Load or Save leaves out, including those not checked above.
    EXPECT_EQ(world().files().Read(kSave), PlayerDataStream::Write(Progress()));
}

TEST_F(GameManagerSaveTest, SaveWritesTheLiveValues) {
    GameManager& gm = StartGame();
    // The dailies of a first start are drawn, so the expected record begins as a copy of the saved
    // one. The same four changes are then made on both sides, and comparing whole records shows
    // that no other field moved.
    PlayerData expected = ReadSave().value();
    gm.coins = 77;
    gm.daily3Tag = "incara";
    gm.daily3Goal = 6.0f;
    gm.novaiv = true;
    gm.Save();
    expected.coins = 77;
    expected.daily3Tag = "incara";
    expected.daily3Goal = 6.0f;
    expected.novaiv = true;
    EXPECT_EQ(ReadSave(), expected);
}

TEST_F(GameManagerSaveTest, DeleteAllDataThenARestartIsAFirstStart) {
    WriteSave(Progress());
    GameManager& gm = StartGame();
    gm.DeleteAllData();
    EXPECT_TRUE(gm.apprentice);
    // The file already holds the first-start record here, before any further call to Save.
    EXPECT_EQ(world().files().Read(kSave), PlayerDataStream::Write(PlayerData::FirstStart()));

    // The files outlive the restart but the manager does not, so gm must not be used from here on.
    Restart();
    log().ClearCaptured();
    GameManager& again = StartGame();
    EXPECT_TRUE(Logged("First time playing!"));
    EXPECT_EQ(again.lastDatePlayed, 23);
    EXPECT_EQ(again.coins, 0);
    EXPECT_EQ(again.score, 0);
    EXPECT_EQ(again.currentlyEquippedShip, 0);
    EXPECT_TRUE(again.apprentice);
    EXPECT_FALSE(again.odyssey || again.phantom || again.nebulaTerror || again.astariz502 ||
                 again.velarusHybrid || again.saturnv6 || again.novaiv);
    EXPECT_TRUE(again.daily1Tag && again.daily2Tag && again.daily3Tag) << "three new dailies";
}

// EquipShip changes the live value alone. Starting from ship 5 and equipping 3, a quit writes 3 to
// the file, while a restart without a quit finds the 5 still there.
TEST_F(GameManagerSaveTest, EquippingReachesTheFileOnlyWithTheNextSave) {
    struct Case {
        const char* what;
        bool quit;
        int equippedAfterRestart;
    };
    for (const Case c : {Case{"quitting saves", true, 3}, Case{"a lost process does not", false, 5}}) {
        WriteSave(Progress());  // ship 5 equipped
        StartGame().EquipShip(3);
        if (c.quit) {
            log().ClearCaptured();
            world().Quit();
            EXPECT_EQ(Lines(), (std::vector<std::string>{"Quitting...", "Game saved! Good job!"})) << c.what;
        }
        Restart();
        EXPECT_EQ(StartGame().currentlyEquippedShip, c.equippedAfterRestart) << c.what;
        // Ends the manager that was started for the check, so the next case writes its save file
        // before a new manager loads it.
        Restart();
    }
}

TEST_F(GameManagerSaveTest, ADamagedSaveLoadsTheBackupOrStartsAfresh) {
    struct Case {
        const char* what;
        bool backup;
        int coins;
    };
    for (const Case c : {Case{"with a good backup", true, 1234}, Case{"without one", false, 0}}) {
        // Keeps the first 500 characters of a valid record, which leaves a file cut off in the
        // middle.
        ASSERT_TRUE(world().files().Write(kSave, PlayerDataStream::Write(Progress()).substr(0, 500)));
        if (c.backup) {
            ASSERT_TRUE(world().files().Write("configData.dat.bak", PlayerDataStream::Write(Progress())));
        } else {
            // The first case left a backup behind. It has to go, or the second case would load it
            // instead of starting afresh.
            ASSERT_TRUE(world().files().Remove("configData.dat.bak"));
        }
        Restart();
        GameManager& gm = StartGame();
        EXPECT_EQ(gm.coins, c.coins) << c.what;
        EXPECT_EQ(Logged("First time playing!"), !c.backup) << c.what;
        ASSERT_EQ(Lines(host::LogLevel::Error).size(), 1u) << c.what;
        // The search text stops before the number, because the number differs between the two
        // cases.
        EXPECT_NE(Lines(host::LogLevel::Error)[0].find("It is kept as configData.dat.damaged-"), std::string::npos);
        EXPECT_TRUE(Logged("Game Loaded! Have fun!")) << c.what;

        // After either recovery a normal save must again produce a file that can be read.
        gm.Save();
        EXPECT_EQ(ReadSave().has_value(), true) << c.what;
    }
    // One damaged file per case: the second gets the next number and does not replace the first.
    EXPECT_TRUE(world().files().Exists("configData.dat.damaged-1"));
    EXPECT_TRUE(world().files().Exists("configData.dat.damaged-2"));
}

}  // namespace
