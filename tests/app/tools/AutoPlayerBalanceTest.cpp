// The balance report from runs the autoplayer played: its tables and CSV, and its command line.
#include "app/tools/AutoPlayerBalance.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#include "support/WorldFixture.h"

namespace {

AutoPlayer::Run MakeRun(int number, int frames, int kills, int coins, int reward, int advert, int chest,
                        std::vector<std::string> waves, std::vector<AutoPlayer::Daily> dailies) {
    AutoPlayer::Run r;
    r.number = number;
    r.frames = frames;
    r.distance = static_cast<float>(frames) / 60.0f;
    r.kills = kills;
    r.coins = coins;
    r.reward = reward;
    r.advertCoins = advert;
    r.chestCoins = chest;
    r.waves = std::move(waves);
    r.dailies = std::move(dailies);
    r.ship = "apprentice";
    r.balance = 100 * number;
    return r;
}

TEST(AutoPlayerBalanceTest, TablesAndCsvTellTheSameNumbers) {
    const std::vector<AutoPlayer::Daily> open = {{"enemy", 3, 10}, {"coin", 0, 5}, {"distance", 1, 100}};
    const std::vector<AutoPlayer::Daily> done = {{"enemy", 10, 10}, {"coin", 2, 5}, {"distance", 1, 100}};
    std::vector<AutoPlayerBalance::Seed> seeds(2);
    seeds[0].seed = 1;
    seeds[0].runs = {MakeRun(1, 600, 4, 10, 200, 50, 0, {"easy:A", "hard:H"}, open),
                     MakeRun(2, 1200, 8, 20, 300, 0, 250, {"easy:A", "easy:B", "boss:Z"}, done)};
    seeds[0].runs[1].capped = true;
    seeds[1].seed = 2;
    seeds[1].runs = {MakeRun(1, 1800, 6, 30, 100, 0, 0, {"easy:B"}, open)};
    const std::vector<AutoPlayerBalance::Ship> ships = {{"apprentice", 0}, {"odyssey", 250}, {"phantom", 700}, {"nova", 9000}};
    std::ostringstream out, csv;
    AutoPlayerBalance::Report(seeds, ships, out, csv);
    const std::string text = out.str();
    const std::string c = csv.str();
    EXPECT_EQ(c.rfind("table,row,column,value\n", 0), 0u);
    // Runs: medians and means per seed and over all.
    EXPECT_NE(c.find("runs,1,median run s,15.0\n"), std::string::npos) << c;  // 10 s and 20 s
    EXPECT_NE(c.find("runs,1,kills/run,6.0\n"), std::string::npos);
    EXPECT_NE(c.find("runs,1,reward/run,250.0\n"), std::string::npos);
    EXPECT_NE(c.find("runs,1,final balance,200\n"), std::string::npos);
    EXPECT_NE(c.find("runs,1,capped,1\n"), std::string::npos);
    EXPECT_NE(c.find("runs,2,capped,0\n"), std::string::npos);
    EXPECT_NE(c.find("runs,all,capped,1\n"), std::string::npos);
    EXPECT_NE(c.find("runs,2,median run s,30.0\n"), std::string::npos);
    EXPECT_NE(c.find("runs,all,runs,3\n"), std::string::npos);
    EXPECT_NE(c.find("runs,all,median run s,20.0\n"), std::string::npos);
    EXPECT_NE(c.find("runs,all,coins/run,20.0\n"), std::string::npos);
    // Afford: seed 1 earns 250 in run 1 (odyssey), 800 by run 2 (phantom); seed 2 earns 100.
    EXPECT_NE(c.find("afford,apprentice,median runs,0.0\n"), std::string::npos) << c;
    EXPECT_NE(c.find("afford,odyssey,median runs,1.0\n"), std::string::npos);
    EXPECT_NE(c.find("afford,odyssey,seeds that got there,1/2\n"), std::string::npos);
    EXPECT_NE(c.find("afford,phantom,median runs,2.0\n"), std::string::npos);
    EXPECT_NE(c.find("afford,nova,median runs,-\n"), std::string::npos);
    EXPECT_NE(c.find("afford,nova,seeds that got there,0/2\n"), std::string::npos);
    // Waves, with their share of the pool.
    EXPECT_NE(c.find("waves,easy:A,played,2\n"), std::string::npos);
    EXPECT_NE(c.find("waves,easy:A,share of pool %,50.0\n"), std::string::npos);
    EXPECT_NE(c.find("waves,easy:B,played,2\n"), std::string::npos);
    EXPECT_NE(c.find("waves,boss:Z,share of pool %,100.0\n"), std::string::npos);
    // Dailies: "enemy" drawn for both seeds, completed in seed 1's second run.
    EXPECT_NE(c.find("dailies,enemy,drawn,2\n"), std::string::npos);
    EXPECT_NE(c.find("dailies,enemy,completed,1\n"), std::string::npos);
    EXPECT_NE(c.find("dailies,enemy,completed %,50.0\n"), std::string::npos);
    EXPECT_NE(c.find("dailies,enemy,median runs to complete,2.0\n"), std::string::npos);
    EXPECT_NE(c.find("dailies,coin,completed,0\n"), std::string::npos);
    EXPECT_NE(c.find("dailies,distance,median runs to complete,-\n"), std::string::npos);
    // The printed tables carry the same cells.
    EXPECT_NE(text.find("Runs needed to afford each ship"), std::string::npos);
    EXPECT_NE(text.find("odyssey"), std::string::npos);
    EXPECT_NE(text.find("1/2"), std::string::npos);
}

TEST(AutoPlayerBalanceTest, RunsStillGoingAtTheCapAreEndedAndCountedAndShortSeedsAreSaid) {
    // Seed 3's first runs last minutes; a cap of six seconds ends them.
    testing_support::TempDir dir;
    CommandLine cl;
    cl.gameData = STARLANE_SOURCE_DIR "/data";
    const std::string csv = dir.path() + "/balance.csv";
    std::ostringstream out, err;
    EXPECT_EQ(RunBalanceTool({"--runs", "2", "--run-cap", "0.1", "--csv", csv, "3"}, out, err, cl), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    std::ifstream in(csv);
    const std::string c((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(c.find("runs,3,runs,2\n"), std::string::npos) << c;
    EXPECT_NE(c.find("runs,3,capped,2\n"), std::string::npos) << c;
    EXPECT_NE(c.find("runs,3,reward/run,0.0\n"), std::string::npos) << "quitting to the menu pays no reward";
    EXPECT_NE(out.str().find("capped"), std::string::npos);

    // A seed short of its runs is said with the reason, and fails the report.
    std::vector<AutoPlayerBalance::Seed> seeds(3);
    seeds[0].seed = 1;
    seeds[0].runs = {MakeRun(1, 60, 0, 0, 0, 0, 0, {}, {}), MakeRun(2, 60, 0, 0, 0, 0, 0, {}, {})};
    seeds[1].seed = 2;
    seeds[1].runs = {MakeRun(1, 60, 0, 0, 0, 0, 0, {}, {})};
    seeds[1].failure = "the autoplayer got stuck after run 1 on the menu screen";
    seeds[2].seed = 3;
    std::ostringstream says;
    EXPECT_EQ(AutoPlayerBalance::SayShortfalls(seeds, 2, says), 1);
    EXPECT_EQ(says.str(),
              "starlane balance: seed 2 played 1 of the 2 runs asked for: the autoplayer got stuck after run 1 on the "
              "menu screen\n"
              "starlane balance: seed 3 played 0 of the 2 runs asked for: it stopped early\n");
    std::ostringstream none;
    EXPECT_EQ(AutoPlayerBalance::SayShortfalls(seeds, 1, none), 1) << "seed 3 played none";
    seeds.pop_back();
    EXPECT_EQ(AutoPlayerBalance::SayShortfalls(seeds, 1, none), 0);
}

TEST(AutoPlayerBalanceTest, BadUsageSaysWhatIsWrong) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--runs"}, "starlane balance: --runs needs a value"},
        {{"--runs", "0"}, "starlane balance: --runs needs a whole number from 1 to 1000 (got \"0\")"},
        {{"--runs", "many"}, "starlane balance: --runs needs a whole number from 1 to 1000 (got \"many\")"},
        {{"--csv"}, "starlane balance: --csv needs a value"},
        {{"--run-cap"}, "starlane balance: --run-cap needs a value"},
        {{"--run-cap", "0"}, "starlane balance: --run-cap needs a number of minutes above 0 and at most 100000 (got \"0\")"},
        {{"--run-cap", "half"},
         "starlane balance: --run-cap needs a number of minutes above 0 and at most 100000 (got \"half\")"},
        {{"seven"}, "starlane balance: \"seven\" is not a seed (a whole number, 0 or more)"},
        {{"-1"}, "starlane balance: \"-1\" is not a seed (a whole number, 0 or more)"},
    };
    for (const auto& [args, says] : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunBalanceTool(args, out, err, CommandLine{}), 2);
        EXPECT_EQ(err.str(), std::string(says) + "\n");
    }
}

}  // namespace
