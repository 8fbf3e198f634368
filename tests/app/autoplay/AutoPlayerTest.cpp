// The autoplayer plays whole runs from a fresh data folder: every line it prints parses, each
// run's reward is the tally's, the balance after the last run is the save's, and the same seed
// plays the same runs.
#include "app/autoplay/AutoPlayer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/data/GameData.h"
#include "app/run/GameRunner.h"
#include "app/run/QuitSignal.h"
#include "app/scene/Boot.h"
#include "app/ui/FrontEnd.h"
#include "core/GameManager.h"
#include "host/GameObject.h"
#include "host/InputBindings.h"
#include "host/StoredSettings.h"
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

/// What one session of the autoplayer in a world of its own came to.
struct Played {
    std::vector<AutoPlayer::Run> runs;
    std::string failure;
    bool stoppedItself = false;  ///< AfterStep said the session is over
    int pauses = 0;              ///< "Pausing..." lines in the log
    int64_t firstRunning = -1;   ///< the frame the first run came on screen
    int64_t shipDown = -1;       ///< the frame its ship went down
    int64_t pausedAt = -1;       ///< the frame the first run was paused
    bool pauseHeld = false;      ///< a key or button of pause still held at the end
};

class AutoPlayerTest : public ::testing::Test {
protected:
    /// Plays `runs` runs with `seed` and a cap of `cap` frames; `setUp` sees the world before the
    /// game boots, `everyFrame` after each frame.
    static Played Play(uint64_t seed, int runs, int64_t cap, const std::function<void(host::World&)>& setUp = {},
                       const std::function<void(host::World&)>& everyFrame = {}, int64_t frames = 400000) {
        testing_support::TempDir dir;
        host::WorldConfig config;
        config.seed = seed;
        config.dataDir = dir.path();
        config.captureLog = true;
        Played p;
        host::World world(config);
        if (setUp) setUp(world);
        world.input().SetExclusive(true);
        Boot::Start(world, data_, false);
        AutoPlayer player(runs, seed, nullptr, cap);
        player.Begin(world);
        for (int64_t frame = 0; !p.stoppedItself && frame < frames; ++frame) {
            player.BeforeStep(world);
            world.Step();
            p.stoppedItself = !player.AfterStep(world);
            if (everyFrame) everyFrame(world);
            const FrontEnd* fe = FrontEnd::Find(world);
            const GameManager* gm = GameManager::gManager;
            const int64_t now = world.time().frameCount();
            if (fe && p.pausedAt < 0 && fe->phase() == FrontEnd::Phase::Paused) p.pausedAt = now;
            if (!fe || !gm || fe->phase() != FrontEnd::Phase::Running) continue;
            if (p.firstRunning < 0) p.firstRunning = now;
            if (p.shipDown < 0 && gm->playerShip && !gm->playerShip->activeInHierarchy()) p.shipDown = now;
        }
        for (const host::LogLine& line : world.log().Lines()) p.pauses += line.text == "Pausing..." ? 1 : 0;
        const host::InputBindings& b = world.input().bindings();
        for (int slot = 0; slot < host::InputBindings::kSlots; ++slot)
            p.pauseHeld = p.pauseHeld || world.input().GetKey(b.key(host::Action::Pause, slot)) ||
                          world.input().GetButton(b.pad(host::Action::Pause, slot));
        p.runs = player.runs();
        p.failure = player.failure();
        world.Quit();
        return p;
    }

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
            EXPECT_FALSE(j.contains("capped")) << "a run that ends by itself: " << lines[i];
            for (const char* field : {"ship", "kills", "distance", "coins", "reward", "balance", "dailies", "frames"})
                EXPECT_TRUE(j.contains(field)) << field << " in " << lines[i];
            EXPECT_EQ(j["dailies"].size(), 3u);
        } else {
            EXPECT_EQ(j["summary"], true);
            EXPECT_EQ(j["runs"], kRuns);
            EXPECT_EQ(j["capped"], 0);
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

TEST_F(AutoPlayerTest, ARunStillInPlayAtTheCapIsEndedThroughThePauseScreenAndTheSessionGoesOn) {
    // Seed 1's first run is short: its ship goes down within seconds.
    const Played free = Play(1, 1, AutoPlayer::CapFrames(30));
    ASSERT_EQ(free.runs.size(), 1u);
    ASSERT_GT(free.shipDown, free.firstRunning);
    EXPECT_FALSE(free.runs[0].capped);
    EXPECT_EQ(free.pauses, 0);
    const int64_t life = free.shipDown - free.firstRunning;  // frames of play until the ship went down

    // The cap in the two seconds of the wreck: the run ends by itself, its line as without a cap.
    const Played wreck = Play(1, 1, life + 30);
    ASSERT_EQ(wreck.runs.size(), 1u);
    EXPECT_EQ(AutoPlayer::RunLine(wreck.runs[0], 1, false), AutoPlayer::RunLine(free.runs[0], 1, false));
    EXPECT_EQ(wreck.pauses, 0);

    // The cap while the ship flies: pause, Quit to menu, and on to the next run.
    const int64_t cap = life - 60;
    const Played capped = Play(1, 2, cap);
    ASSERT_EQ(capped.runs.size(), 2u) << capped.failure;
    EXPECT_TRUE(capped.failure.empty()) << capped.failure;
    const AutoPlayer::Run& r = capped.runs[0];
    EXPECT_TRUE(r.capped);
    EXPECT_EQ(capped.pauses, r.capped + capped.runs[1].capped) << "through the pause screen, paused once a run";
    EXPECT_EQ(r.reward, 0) << "Quit to menu shows no results";
    EXPECT_EQ(r.tallyReward, -1);
    EXPECT_NEAR(r.distance, static_cast<float>(cap) / 60.0f, 0.5f) << "the run as it stood at the cap";
    EXPECT_LE(r.kills, free.runs[0].kills);
    EXPECT_GE(r.frames, cap);
    EXPECT_LT(r.frames, cap + 300) << "from the run's start to the next: the cap, the quit, the hangar";
    const json line = json::parse(AutoPlayer::RunLine(r, 1, false));
    EXPECT_EQ(line["capped"], true);
    EXPECT_EQ(line["reward"], 0);
    EXPECT_EQ(capped.runs[1].number, 2);
}

TEST_F(AutoPlayerTest, AtTheCapItPausesByWhatIsBoundAndSaysSoWhenNothingPauses) {
    using host::Action;
    struct Case {
        const char* what;
        bool keys, pads, focusPause;
        bool ends;
        bool secondButton = false;  ///< the controller's Start in the second slot alone
    };
    const Case cases[] = {
        {"the pause keys", true, true, true, true},
        {"no pause key: the controller's Start", false, true, false, true},
        {"no key: Start in the second button slot", false, false, false, true, true},
        {"no key or button: the window's focus loss", false, false, true, true},
        {"nothing pauses", false, false, false, false},
    };
    constexpr int64_t kCap = 300;
    for (const Case& c : cases) {
        const Played p = Play(3, 1, kCap, [&c](host::World& world) {
            host::InputBindings b;
            for (int slot = 0; slot < host::InputBindings::kSlots; ++slot) {
                if (!c.keys) b.BindKey(Action::Pause, slot, host::Key::Count);
                if (!c.pads) b.BindPad(Action::Pause, slot, host::PadButton::Count);
            }
            if (c.secondButton) b.BindPad(Action::Pause, 1, host::PadButton::Start);
            b.Save(world.settings());
            world.settings().SetFloat(FrontEnd::kPauseOnFocusLoss, c.focusPause ? 1.0f : 0.0f);
        });
        EXPECT_TRUE(p.stoppedItself) << c.what;
        if (c.ends) {
            ASSERT_EQ(p.runs.size(), 1u) << c.what << ": " << p.failure;
            EXPECT_TRUE(p.runs[0].capped) << c.what;
            EXPECT_TRUE(p.failure.empty()) << c.what;
            EXPECT_EQ(p.pauses, 1) << c.what << ": the first way bound pauses";
            // At the cap itself (counted from the press of Play, two frames before the run shows).
            EXPECT_LE(p.pausedAt - p.firstRunning, kCap) << c.what << ": paused at once";
            EXPECT_FALSE(p.pauseHeld) << c.what << ": the press is let go";
        } else {
            EXPECT_TRUE(p.runs.empty()) << c.what;
            EXPECT_EQ(p.failure, "the autoplayer could not end run 1 at the cap: no key or button is bound to pause, "
                                 "and losing the focus does not pause");
        }
    }
}

TEST_F(AutoPlayerTest, AGameThatStopsMovingEndsTheSessionWithTheReason) {
    // The menu's Play cannot be pressed: no run ever starts.
    const Played p = Play(3, 2, 300, {}, [](host::World& world) {
        if (FrontEnd* fe = FrontEnd::Find(world); fe && fe->menu.Get("play").object)
            fe->menu.Get("play").object->SetActive(false);
    });
    EXPECT_TRUE(p.stoppedItself);
    EXPECT_TRUE(p.runs.empty());
    EXPECT_EQ(p.failure, "the autoplayer got stuck before the first run on the menu screen (5 minutes of play "
                         "without a run starting or ending)");
}

TEST_F(AutoPlayerTest, RunsAskedForAndNotPlayedAreSaidAndFailTheSession) {
    struct Case {
        const char* what;
        int64_t frames;
        bool signal;  ///< SIGTERM comes before the first frame
        int code;
        const char* says;
        size_t lines;  ///< run lines and the summary
    };
    const Case cases[] = {
        // Seed 1's first run is short, its second is not.
        {"--frames runs out", 3000, false, 1,
         "starlane: played 1 of the 3 runs asked for (run 2 was under way): --frames 3000 ran out\n", 2},
        {"a quit signal", -1, true, 128 + SIGTERM,
         "starlane: played 0 of the 3 runs asked for: SIGTERM stopped it\n"
         "starlane: stopped by SIGTERM; progress saved\n",
         1},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        CommandLine cl;
        cl.headless = true;
        cl.autoplay = true;
        cl.runs = 3;
        cl.runsGiven = true;
        cl.seed = 1;
        cl.frames = c.frames;
        cl.dataDir = dir.path();
        cl.gameData = STARLANE_SOURCE_DIR "/data";
        QuitSignal::Clear();
        if (c.signal) {
            QuitSignal::Install();
            ASSERT_EQ(::raise(SIGTERM), 0);  // the handler only records it
        }
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = GameRunner::RunHeadless(cl);
        const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
        const std::string err = testing::internal::GetCapturedStderr();
        QuitSignal::Clear();
        EXPECT_EQ(code, c.code) << c.what << ": a signal keeps its own code";
        EXPECT_EQ(err, c.says) << c.what;
        ASSERT_EQ(lines.size(), c.lines) << c.what;
        EXPECT_EQ(json::parse(lines.back())["runs"], c.lines - 1) << c.what << ": the summary counts what was played";
    }
}

}  // namespace
