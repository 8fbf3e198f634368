// The balance report from runs the autoplayer played: its tables and CSV, and its command line.
#include "app/tools/AutoPlayerBalance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#include "support/WorldFixture.h"

namespace {

// Builds a run record from the figures the report adds up. The remaining fields follow from the
// arguments or are fixed, and a test that needs a capped run or another ship changes the result
// afterwards.
AutoPlayer::Run MakeRun(int number, int frames, int kills, int coins, int reward, int advert, int chest,
                        std::vector<std::string> waves, std::vector<AutoPlayer::Daily> dailies) {
    AutoPlayer::Run r;
    r.number = number;
    r.frames = frames;
    // Takes one unit per second at 60 frames a second, so 600 frames give a distance of 10.
    r.distance = static_cast<float>(frames) / 60.0f;
    r.kills = kills;
    r.coins = coins;
    r.reward = reward;
    r.advertCoins = advert;
    r.chestCoins = chest;
    r.waves = std::move(waves);
    r.dailies = std::move(dailies);
    r.ship = "apprentice";
    // Grows with the run's number, so the balance after the last run can be told from earlier
    // ones: run 2 ends on 200.
    r.balance = 100 * number;
    return r;
}

TEST(AutoPlayerBalanceTest, TablesAndCsvTellTheSameNumbers) {
    // Each entry is a tag, the progress and the goal. Here no goal is reached; in the list below
    // only enemy is, at 10 of 10, while coin stands at 2 of 5.
    const std::vector<AutoPlayer::Daily> open = {{"enemy", 3, 10}, {"coin", 0, 5}, {"distance", 1, 100}};
    const std::vector<AutoPlayer::Daily> done = {{"enemy", 10, 10}, {"coin", 2, 5}, {"distance", 1, 100}};
    std::vector<AutoPlayerBalance::Seed> seeds(2);
    seeds[0].seed = 1;
    // The text before the colon names the wave's pool. Over both seeds the easy pool is played
    // four times, A twice and B twice, so each has 50 %; boss:Z is alone in its pool and has 100
    // %.
    seeds[0].runs = {MakeRun(1, 600, 4, 10, 200, 50, 0, {"easy:A", "hard:H"}, open),
                     MakeRun(2, 1200, 8, 20, 300, 0, 250, {"easy:A", "easy:B", "boss:Z"}, done)};
    // The only capped run, so the table must say 1 for seed 1, 0 for seed 2 and 1 over all.
    seeds[0].runs[1].capped = true;
    seeds[1].seed = 2;
    seeds[1].runs = {MakeRun(1, 1800, 6, 30, 100, 0, 0, {"easy:B"}, open)};
    // Prices chosen around the earnings: 0 is met before the first run, 250 exactly by seed 1's
    // first run (200 reward and 50 from the advert), 700 by its second, which brings 300 and 250
    // more for 800 in total, and 9000 by neither seed.
    const std::vector<AutoPlayerBalance::Ship> ships = {{"apprentice", 0}, {"odyssey", 250}, {"phantom", 700}, {"nova", 9000}};
    std::ostringstream out, csv;
    AutoPlayerBalance::Report(seeds, ships, out, csv);
    const std::string text = out.str();
    const std::string c = csv.str();
    // Searching backwards from position 0 can match only at the start, so the header must be the
    // very first text.
    EXPECT_EQ(c.rfind("table,row,column,value\n", 0), 0u);
    // Runs: medians and means per seed and over all.
    EXPECT_NE(c.find("runs,1,median run s,15.0\n"), std::string::npos) << c;  // 10 s and 20 s
    // The mean of 4 and 8 kills.
    EXPECT_NE(c.find("runs,1,kills/run,6.0\n"), std::string::npos);
    EXPECT_NE(c.find("runs,1,reward/run,250.0\n"), std::string::npos);
    // The balance after the seed's last run, not a sum or a mean.
    EXPECT_NE(c.find("runs,1,final balance,200\n"), std::string::npos);
    EXPECT_NE(c.find("runs,1,capped,1\n"), std::string::npos);
    EXPECT_NE(c.find("runs,2,capped,0\n"), std::string::npos);
    EXPECT_NE(c.find("runs,all,capped,1\n"), std::string::npos);
    EXPECT_NE(c.find("runs,2,median run s,30.0\n"), std::string::npos);
    EXPECT_NE(c.find("runs,all,runs,3\n"), std::string::npos);
    // The median is taken over the three runs of 10, 20 and 30 seconds, not over the two seeds'
    // medians of 15 and 30.
    EXPECT_NE(c.find("runs,all,median run s,20.0\n"), std::string::npos);
    EXPECT_NE(c.find("runs,all,coins/run,20.0\n"), std::string::npos);
    // Afford: seed 1 earns 250 in run 1 (odyssey), 800 by run 2 (phantom); seed 2 earns 100.
    EXPECT_NE(c.find("afford,apprentice,median runs,0.0\n"), std::string::npos) << c;
    // Only seeds that got there enter the median. Seed 2 earns 100 and is left out, which the 1/2
    // in the next row makes visible.
    EXPECT_NE(c.find("afford,odyssey,median runs,1.0\n"), std::string::npos);
    EXPECT_NE(c.find("afford,odyssey,seeds that got there,1/2\n"), std::string::npos);
    EXPECT_NE(c.find("afford,phantom,median runs,2.0\n"), std::string::npos);
    // When no seed reaches the price there is no median, and a dash stands in place of a number.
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
    // Seed 1 completes it in its second run; seed 2 never does and is not averaged in.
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
    // The cap is given in minutes, so 0.1 is six seconds. The last argument is the seed. Runs
    // ended by the cap still count as played, so the tool returns 0.
    EXPECT_EQ(RunBalanceTool({"--runs", "2", "--run-cap", "0.1", "--csv", csv, "3"}, out, err, cl), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    std::ifstream in(csv);
    const std::string c((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Both runs must appear as played as well as capped: the cap ends a run, it does not drop it.
    EXPECT_NE(c.find("runs,3,runs,2\n"), std::string::npos) << c;
    EXPECT_NE(c.find("runs,3,capped,2\n"), std::string::npos) << c;
    EXPECT_NE(c.find("runs,3,reward/run,0.0\n"), std::string::npos) << "quitting to the menu pays no reward";
    EXPECT_NE(out.str().find("capped"), std::string::npos);

    // A seed short of its runs is said with the reason, and fails the report.
    std::vector<AutoPlayerBalance::Seed> seeds(3);
    seeds[0].seed = 1;
    // Seed 1 has the two runs asked for and must not be mentioned in the output.
    seeds[0].runs = {MakeRun(1, 60, 0, 0, 0, 0, 0, {}, {}), MakeRun(2, 60, 0, 0, 0, 0, 0, {}, {})};
    seeds[1].seed = 2;
    seeds[1].runs = {MakeRun(1, 60, 0, 0, 0, 0, 0, {}, {})};
    seeds[1].failure = "the autoplayer got stuck after run 1 on the menu screen";
    // Has neither runs nor a failure text, so the message falls back on "it stopped early".
    seeds[2].seed = 3;
    std::ostringstream says;
    EXPECT_EQ(AutoPlayerBalance::SayShortfalls(seeds, 2, says), 1);
    EXPECT_EQ(says.str(),
              "starlane balance: seed 2 played 1 of the 2 runs asked for: the autoplayer got stuck after run 1 on the "
              "menu screen\n"
              "starlane balance: seed 3 played 0 of the 2 runs asked for: it stopped early\n");
    std::ostringstream none;
    // With one run asked for, seeds 1 and 2 have enough and seed 3 alone causes the failure.
    EXPECT_EQ(AutoPlayerBalance::SayShortfalls(seeds, 1, none), 1) << "seed 3 played none";
    seeds.pop_back();
    // Seed 2 still carries its failure text, but it has the one run wanted. The result depends on
    // the number of runs, not on whether a reason is recorded.
    EXPECT_EQ(AutoPlayerBalance::SayShortfalls(seeds, 1, none), 0);
}

TEST(AutoPlayerBalanceTest, ASeedsRunsComeBackFromAJobToTheBit) {
    AutoPlayerBalance::Seed s;
    // The largest 64-bit unsigned value, which is lost if the seed passes through a signed integer
    // or a double.
    s.seed = 18446744073709551615u;
    // Values that a careless text format would spoil: 3.3 has no exact binary form, 1.0e-42 is
    // below the normal float range, 3.0e38 is near its top, one tag is empty and another holds
    // spaces and a line break. The second run has no waves or dailies, so empty lists are covered
    // too.
    s.runs = {MakeRun(1, 600, 4, 10, 200, 50, 0, {"easy:Rock drift", "boss:Incara flagship"},
                      {{"enemy", 3.3f, 10.0f}, {"", -0.0f, 1.0e-42f}, {"two words\nand a line", -7.25f, 3.0e38f}}),
              MakeRun(2, 1200, 8, 20, 300, 0, 250, {}, {})};
    s.runs[0].distance = 0.1f;
    s.runs[0].bought = "odyssey";
    // An empty field in the middle of a record must keep its place, or the fields after it would
    // shift.
    s.runs[1].ship = "";
    s.runs[1].tallyReward = -1;
    // Too large for 32 bits, so the time has to be read back as a 64-bit number.
    s.runs[1].wallMs = 123456789012;
    s.runs[1].capped = true;
    s.failure = "the autoplayer got stuck after run 2 on the menu screen";
    AutoPlayerBalance::Seed back;
    ASSERT_TRUE(AutoPlayerBalance::ReadSeed(AutoPlayerBalance::SeedText(s), back));
    // Comparing the two texts covers whatever SeedText writes, including fields that have no check
    // of their own below.
    EXPECT_EQ(AutoPlayerBalance::SeedText(back), AutoPlayerBalance::SeedText(s));
    ASSERT_EQ(back.runs.size(), 2u);
    EXPECT_EQ(back.seed, s.seed);
    // Exact equality is meant: the nearest float to 0.1 has to return unchanged.
    EXPECT_EQ(back.runs[0].distance, 0.1f);
    EXPECT_EQ(back.runs[0].waves, s.runs[0].waves);
    EXPECT_EQ(back.runs[0].bought, "odyssey");
    ASSERT_EQ(back.runs[0].dailies.size(), 3u);
    EXPECT_EQ(back.runs[0].dailies[0].progress, 3.3f);
    // The sign bit is tested because -0 and 0 compare equal, so an ordinary comparison would miss
    // a lost sign.
    EXPECT_TRUE(std::signbit(back.runs[0].dailies[1].progress)) << "-0 stays -0";
    EXPECT_EQ(back.runs[0].dailies[1].goal, 1.0e-42f);
    EXPECT_EQ(back.runs[0].dailies[2].tag, "two words\nand a line");
    EXPECT_EQ(back.runs[0].dailies[2].progress, -7.25f);
    EXPECT_EQ(back.runs[1].wallMs, 123456789012);
    EXPECT_EQ(back.runs[1].tallyReward, -1);
    EXPECT_FALSE(back.runs[0].capped);
    EXPECT_TRUE(back.runs[1].capped);
    EXPECT_EQ(back.failure, s.failure);

    const std::string text = AutoPlayerBalance::SeedText(s);
    // Nothing at all, half the text, and all but its last three characters. ReadSeed must refuse
    // even the last, so a job that stopped while writing is not taken for a finished one.
    for (const size_t cut : {size_t{0}, text.size() / 2, text.size() - 3}) {
        AutoPlayerBalance::Seed partial;
        EXPECT_FALSE(AutoPlayerBalance::ReadSeed(text.substr(0, cut), partial)) << "cut at " << cut;
    }
}

TEST(AutoPlayerBalanceTest, JobsPlayTheSeedsAsOneJobDoes) {
    // Three seeds of one short run each: played one after another and three at a time.
    const std::string data = STARLANE_SOURCE_DIR "/data";
    CommandLine cl;
    cl.gameData = data;
    std::string one, three;
    for (const char* jobs : {"1", "3"}) {
        std::ostringstream out, err;
        // The seeds are out of numerical order, and with three jobs they may finish in any order.
        // The report must depend on neither the number of jobs nor which one ends first.
        EXPECT_EQ(RunBalanceTool({"--runs", "1", "--jobs", jobs, "4", "9", "2"}, out, err, cl), 0) << err.str();
        EXPECT_EQ(err.str(), "");
        (std::string(jobs) == "1" ? one : three) = out.str();
    }
    // Checked before the comparison, as two empty reports would be equal too.
    EXPECT_NE(one.find("Balance over 3 seeds, 1 runs each"), std::string::npos) << one;
    // The whole printed text must match, not only the figures.
    EXPECT_EQ(three, one);
}

TEST(AutoPlayerBalanceTest, BadUsageSaysWhatIsWrong) {
    // Pairs the arguments with the single line expected on the error stream. The cases cover a
    // missing value, a number just outside the range (0, or 1025 where 1024 is the limit) and text
    // that is no number. An argument such as -1 is reported as a bad seed, not as an unknown
    // option.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--runs"}, "starlane balance: --runs needs a value"},
        {{"--runs", "0"}, "starlane balance: --runs needs a whole number from 1 to 1000 (got \"0\")"},
        {{"--runs", "many"}, "starlane balance: --runs needs a whole number from 1 to 1000 (got \"many\")"},
        {{"--csv"}, "starlane balance: --csv needs a value"},
        {{"--run-cap"}, "starlane balance: --run-cap needs a value"},
        {{"--run-cap", "0"},
         "starlane balance: --run-cap needs a number of minutes above 0 and at most 100000 (got \"0\")"},
        {{"--run-cap", "half"},
         "starlane balance: --run-cap needs a number of minutes above 0 and at most 100000 (got \"half\")"},
        {{"--jobs"}, "starlane balance: --jobs needs a value"},
        {{"--jobs", "0"}, "starlane balance: --jobs needs a whole number from 1 to 1024 (got \"0\")"},
        {{"--jobs", "1025"}, "starlane balance: --jobs needs a whole number from 1 to 1024 (got \"1025\")"},
        {{"--jobs", "all"}, "starlane balance: --jobs needs a whole number from 1 to 1024 (got \"all\")"},
        {{"seven"}, "starlane balance: \"seven\" is not a seed (a whole number, 0 or more)"},
        {{"-1"}, "starlane balance: \"-1\" is not a seed (a whole number, 0 or more)"},
    };
    for (const auto& [args, says] : cases) {
        std::ostringstream out, err;
        // Bad usage returns 2, which keeps it apart from the 1 that SayShortfalls gives for
        // missing runs.
        EXPECT_EQ(RunBalanceTool(args, out, err, CommandLine{}), 2);
        // Compares the entire error output, so a second message or a usage text after the first
        // would fail.
        EXPECT_EQ(err.str(), std::string(says) + "\n");
    }
}

TEST(AutoPlayerBalanceTest, ItPlaysTheSeedsAskedForOrTheFiveDefaultOnes) {
    // The arguments, the start of the printed report and the seeds expected in the CSV. The second
    // case names no seed and must get 1 to 5.
    struct Case {
        std::vector<std::string> args;
        std::string header;
        std::vector<uint64_t> seeds;
    };
    const Case cases[] = {
        {{"--runs", "1", "3"}, "Balance over 1 seeds, 1 runs each, from a new player\n", {3}},
        {{"--runs", "1"}, "Balance over 5 seeds, 1 runs each, from a new player\n", {1, 2, 3, 4, 5}},
    };
    testing_support::TempDir dir;
    CommandLine cl;
    cl.headless = true;
    cl.gameData = STARLANE_SOURCE_DIR "/data";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // A copy, because the case is const and the path of the CSV has to be appended.
        std::vector<std::string> args = c.args;
        const std::string csvPath = dir.path() + "/report.csv";
        args.insert(args.end(), {"--csv", csvPath});
        std::ostringstream out, err;
        // Asserted, since a failed run leaves no report worth reading.
        ASSERT_EQ(RunBalanceTool(args, out, err, cl), 0) << err.str();
        EXPECT_EQ(out.str().rfind(c.header, 0), 0u) << out.str();
        std::ifstream in(csvPath);
        std::stringstream text;
        text << in.rdbuf();
        const std::string csv = text.str();
        // The runs table has one row per seed played, in order, each of one run.
        std::vector<uint64_t> rows;
        // Tries the seeds 0 to 9 one by one, so an unrequested seed in that range would appear as
        // an additional entry. The row over all seeds is not picked up, as it has a word where the
        // number is expected.
        for (uint64_t seed = 0; seed <= 9; ++seed)
            if (csv.find("runs," + std::to_string(seed) + ",runs,1\n") != std::string::npos) rows.push_back(seed);
        EXPECT_EQ(rows, c.seeds) << csv;
    }
}

}  // namespace
