// `starlane dev ...`: the developer commands on the save in a data folder.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/tools/DevTool.h"
#include "host/DataFolder.h"
#include "progression/PlayerData.h"
#include "progression/PlayerDataStream.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::TempDir;

// Runs the tool in process on a temporary folder. Both streams are members, so a test can read
// what the latest run printed after Run has returned its exit code.
class DevToolTest : public ::testing::Test {
protected:
    // Both streams are emptied first, so a later search sees the text of this run alone. The
    // folder flag goes last, which means an empty argument list still reaches the tool with one
    // entry.
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.push_back("--data-dir=" + dir.path());
        return RunDevTool(args, out, err, CommandLine{}, STARLANE_SOURCE_DIR "/data");
    }
    // A missing or unreadable save comes back as a plain PlayerData{}, not as a failure, so a test
    // must check a field whose value differs from the default.
    PlayerData Saved() const {
        const auto bytes = host::DataFolder(dir.path()).Read("configData.dat");
        return bytes ? PlayerDataStream::Read(*bytes).value_or(PlayerData{}) : PlayerData{};
    }
    void Save(const PlayerData& d) const {
        ASSERT_TRUE(host::DataFolder(dir.path()).Write("configData.dat", PlayerDataStream::Write(d)));
    }
    TempDir dir;
    std::ostringstream out, err;
};

TEST_F(DevToolTest, DailyChangeDrawsAnewOnTheSaveAndPrintsTheNewDailies) {
    EXPECT_EQ(Run({"daily-change", "--today", "2026-05-17"}), 0) << err.str();
    const PlayerData d = Saved();
    // The save keeps the day of the month: 2026-05-17 gives 17. A default record could not pass
    // this by accident.
    EXPECT_EQ(d.lastDatePlayed, 17);
    EXPECT_FALSE(d.firstTimePlaying);
    EXPECT_TRUE(d.daily1Tag && d.daily2Tag && d.daily3Tag);
    EXPECT_NE(out.str().find("daily 1: "), std::string::npos);
    EXPECT_NE(out.str().find("(" + *d.daily3Tag + ") 0/"), std::string::npos) << out.str();
    // The three lines must stand directly after one another: one draw, then two saves.
    EXPECT_NE(err.str().find("Getting random dailies.\nGame saved! Good job!\nGame saved! Good job!\n"),
              std::string::npos);
}

TEST_F(DevToolTest, DeleteAllAsksForYesThenWipes) {
    PlayerData d = PlayerData::FirstStart();
    d.coins = 900;
    d.novaiv = true;
    Save(d);
    // Exit code 2 is the refusal; the coins read back from disk below prove that the file kept its
    // 900.
    EXPECT_EQ(Run({"delete-all"}), 2);
    EXPECT_NE(err.str().find("add --yes"), std::string::npos);
    EXPECT_EQ(Saved().coins, 900) << "nothing touched without --yes";
    EXPECT_EQ(Run({"delete-all", "--yes"}), 0) << err.str();
    EXPECT_EQ(Saved(), PlayerData::FirstStart());
}

TEST_F(DevToolTest, UpdateStoreAndSaveShowWhatTheGameHolds) {
    PlayerData d = PlayerData::FirstStart();
    d.coins = 1234;
    d.phantom = true;
    d.currentlyEquippedShip = 2;
    Save(d);
    EXPECT_EQ(Run({"update-store"}), 0) << err.str();
    EXPECT_NE(out.str().find("coins: 1234\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("0 apprentice: owned (equip)\n"), std::string::npos);
    EXPECT_NE(out.str().find("2 phantom: equipped\n"), std::string::npos);
    EXPECT_NE(out.str().find("1 odyssey: for sale, "), std::string::npos);
    EXPECT_EQ(Run({"save"}), 0);
    EXPECT_EQ(Saved().coins, 1234);
    const std::string log = err.str();
    // The two lines are 23 and 22 characters long with their line ends, so the last 45 characters
    // of the log are exactly one load followed by one save.
    EXPECT_EQ(log.substr(log.size() - 45), "Game Loaded! Have fun!\nGame saved! Good job!\n") << "and saves once more";
    EXPECT_NE(out.str().find("saved "), std::string::npos);
}

TEST_F(DevToolTest, BadUsageExitsTwo) {
    // The list covers no command, an unknown one, a repeated one, a date that is not in the
    // calendar, an unknown flag and an empty value.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"launch"}, {"save", "save"}, {"save", "--today", "2026-02-30"},
          {"save", "--frobnicate"}, {"save", "--game-data="}}) {
        EXPECT_EQ(Run(args), 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(err.str().find("Usage: starlane dev"), std::string::npos);
    }
    // These calls bypass Run, because the --data-dir argument it appends would follow the bare
    // flag and could be read as its value. The streams are therefore emptied by hand.
    for (const char* flag : {"--data-dir", "--game-data", "--today"}) {
        err.str("");
        EXPECT_EQ(RunDevTool({"save", flag}, out, err, CommandLine{}, STARLANE_SOURCE_DIR "/data"), 2) << flag;
        EXPECT_NE(err.str().find(std::string(flag) + " needs a value"), std::string::npos) << err.str();
    }
}

}  // namespace
