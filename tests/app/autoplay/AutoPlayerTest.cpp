// The autoplayer plays whole runs from a fresh data folder: every line it prints parses, each
// run's reward is the tally's, the balance after the last run is the save's, and the same seed
// plays the same runs.
#include "app/autoplay/AutoPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/data/GameData.h"
#include "app/run/GameRunner.h"
#include "app/scene/Boot.h"
#include "host/DataFolder.h"
#include "host/Log.h"
#include "progression/PlayerData.h"
#include "progression/SaveFile.h"
#include "host/World.h"
#include "support/ShippedData.h"
#include "support/WorldFixture.h"

namespace {

using nlohmann::json;

constexpr uint64_t kSeed = 5;
constexpr int kRuns = 3;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

class AutoPlayerTest : public ::testing::Test {
protected:
    // The data as a headless run loads it, sounds and songs included (the music's timing is part
    // of the run: a song's end draws the next one).
    static void SetUpTestSuite() { data_ = &testing_support::ShippedRunData(); }
    static inline GameData* data_ = nullptr;
};

TEST_F(AutoPlayerTest, PlaysWholeRunsThatRepeatWithTheSeedAndAddUpToTheSave) {
    // Through the command line: one JSON line per run and a summary.
    testing_support::TempDir cliDir;
    CommandLine cl;
    cl.headless = true;
    cl.autoplay = true;
    cl.runs = kRuns;
    cl.runsGiven = true;
    cl.seed = kSeed;
    cl.dataDir = cliDir.path();
    cl.gameData = STARLANE_SOURCE_DIR "/data";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = GameRunner::RunHeadless(cl);
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0);
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kRuns + 1)) << out;
    std::vector<std::string> withoutWall;
    for (size_t i = 0; i < lines.size(); ++i) {
        json j;
        ASSERT_NO_THROW(j = json::parse(lines[i])) << lines[i];
        ASSERT_TRUE(j.is_object());
        ASSERT_TRUE(j.contains("wallMs")) << lines[i];
        if (i < static_cast<size_t>(kRuns)) {
            EXPECT_EQ(j["run"], i + 1);
            EXPECT_EQ(j["seed"], kSeed);
            for (const char* field : {"ship", "kills", "distance", "coins", "reward", "balance", "dailies", "frames"})
                EXPECT_TRUE(j.contains(field)) << field << " in " << lines[i];
            EXPECT_EQ(j["dailies"].size(), 3u);
        } else {
            EXPECT_EQ(j["summary"], true);
            EXPECT_EQ(j["runs"], kRuns);
        }
        j.erase("wallMs");
        withoutWall.push_back(j.dump());
    }

    // The same seed in a world of our own: the same runs.
    testing_support::TempDir dir;
    host::WorldConfig config;
    config.seed = kSeed;
    config.dataDir = dir.path();
    config.captureLog = true;
    std::vector<AutoPlayer::Run> runs;
    {
        host::World world(config);
        world.input().SetExclusive(true);
        Boot::Start(world, data_, false);
        AutoPlayer player(kRuns, kSeed, nullptr);
        player.Begin(world);
        bool going = true;
        for (int frame = 0; going && frame < 400000; ++frame) {
            player.BeforeStep(world);
            world.Step();
            going = player.AfterStep(world);
        }
        ASSERT_FALSE(going) << "the runs end";
        runs = player.runs();
        world.Quit();
    }
    ASSERT_EQ(runs.size(), static_cast<size_t>(kRuns));
    for (const AutoPlayer::Run& r : runs) {
        const size_t i = static_cast<size_t>(r.number - 1);
        json j = json::parse(AutoPlayer::RunLine(r, kSeed, false));
        EXPECT_FALSE(j.contains("wallMs"));
        EXPECT_EQ(j.dump(), withoutWall[i]) << "run " << r.number << " plays the same";
        EXPECT_GT(r.reward, 0) << "run " << r.number;
        EXPECT_EQ(r.reward, r.tallyReward) << "run " << r.number << ": what was credited is what the tally counted";
        EXPECT_GT(r.frames, 0);
    }
    EXPECT_GT(runs.back().kills, 0);

    // The save holds the balance after the last run.
    host::DataFolder folder(dir.path());
    host::Log log;
    const std::optional<PlayerData> saved = SaveFile(folder, log).Load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->coins, runs.back().balance);
}

}  // namespace
