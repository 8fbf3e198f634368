// The run's results tally: the reward credited as the screen opens, the fill and dump phases, the
// captions, the rate ramp, and how each kind of run ends its count.
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "host/AudioSource.h"
#include "host/GameObject.h"
#include "host/Slider.h"
#include "host/Text.h"
#include "presentation/CoinsEarnedMk3.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;
using Lines = std::vector<std::string>;

// Runs the results tally for different kinds of run and checks its bars, captions, log lines,
// sound and credited coins. Open copies one set of counters to the GameManager and activates the
// tally, which credits the reward and begins the fill phase. Filling moves stage from enemies to
// distance to coins; if the run has coins, emptying then drains the bars into the dump bar,
// otherwise the dump bar is simply shown full. Only a change from inactive to active starts a
// count, so tests that reopen the tally deactivate it first.
struct Counters {
    int kills;
    float distance;
    int coins;
};

class CoinsEarnedMk3Test : public WorldFixture {
protected:
    CoinsEarnedMk3Test() {
        world().BeginBuild();
        gm = &world().CreateObject("GameManager").AddComponent<GameManager>();
        host::GameObject& o = world().CreateObject("Tally");
        // Inactive before the component arrives, so the fixture itself credits nothing and logs no
        // count.
        o.SetActive(false);
        tally = &o.AddComponent<CoinsEarnedMk3>();
        // The progress lines are written only with this flag on, and several tests compare them.
        tally->debug = true;
        clip.name = "counter";
        clip.length = 1000.0f;
        tally->aSource = &o.AddComponent<host::AudioSource>();
        tally->aSource->clip = &clip;
        // Builds one bar with its caption and, when asked, the object shown in place of an empty
        // bar. The slider and text are passed by reference so the tally's own fields are filled
        // in; the dump bar passes null because it has no such object.
        const auto bar = [&](const char* name, host::Slider*& slider, host::Text*& text, host::GameObject** none) {
            host::GameObject& b = world().CreateObject(name, &o);
            slider = &b.AddComponent<host::Slider>();
            text = &world().CreateObject("caption", &b).AddComponent<host::Text>();
            if (none) *none = &world().CreateObject("none", &b);
        };
        bar("enemies", tally->enemiesDestroyed, tally->enemiesDestroyedT, &tally->noEnemiesDestroyed);
        bar("distance", tally->travelDistance, tally->travelDistanceT, &tally->noTravelDistance);
        bar("coins", tally->coinsCollected, tally->coinsCollectedT, &tally->noCoinsCollected);
        bar("dump", tally->dumpSlider, tally->dumpText, nullptr);
        world().EndBuild();
        Step();
    }

    /// Opens the screen on a run with these counters.
    void Open(Counters r) {
        gm->currentSessionShipsKilled = r.kills;
        gm->currentSessionDistanceTraveled = r.distance;
        gm->currentSessionCoinsCollected = r.coins;
        // Cleared before activation because "Start counting" is logged during it; afterwards the
        // log holds this run's lines alone.
        log().ClearCaptured();
        tally->gameObject().SetActive(true);
    }

    /// Frames until the count is over (at most a minute).
    void RunToEnd() {
        for (int i = 0; i < 3600 && (tally->filling || tally->emptying); ++i) Step();
    }

    Lines Logs() {
        Lines out;
        for (const auto& l : log().Lines()) out.push_back(l.text);
        return out;
    }

    GameManager* gm = nullptr;
    CoinsEarnedMk3* tally = nullptr;
    host::AudioClip clip;
};

TEST_F(CoinsEarnedMk3Test, OpeningTheScreenSetsTheTotalsAndCreditsTheRewardAtOnce) {
    struct Case {
        Counters run;
        float enemies, distance, coins;
        int reward;
        int stage;
        const char *enemiesCaption, *distanceCaption, *coinsCaption;
    };
    // Distance counts in whole units, so 0.9 becomes 0 and the second run is treated as having
    // none: its reward is 3 + 0 + 2 = 5. The stage starts at 0 with enemies and at 1 without, even
    // when the distance is empty as well.
    const Case cases[] = {
        {{12, 345.6f, 20}, 12, 345, 20, 377, 0, "0/12", "0u/345u", "0/20"},
        {{3, 0.9f, 2}, 3, 0, 2, 5, 0, "0/3", "", "0/2"},
        {{0, 0.0f, 0}, 0, 0, 0, 0, 1, "", "", ""},
        {{0, 40.2f, 7}, 0, 40, 7, 47, 1, "", "0u/40u", "0/7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.run.kills << " / " << c.run.distance << " / " << c.run.coins);
        tally->gameObject().SetActive(false);
        gm->coins = 100;
        Open(c.run);
        EXPECT_EQ(gm->coins, 100 + c.reward) << "the whole reward, before any frame";
        EXPECT_EQ(tally->enemiesDestroyed->maxValue(), c.enemies);
        EXPECT_EQ(tally->travelDistance->maxValue(), c.distance);
        EXPECT_EQ(tally->coinsCollected->maxValue(), c.coins);
        EXPECT_EQ(tally->dumpSlider->maxValue(), static_cast<float>(c.reward));
        EXPECT_EQ(tally->dumpSlider->value(), 0.0f);
        EXPECT_EQ(tally->stage, c.stage);
        // The same tally is reused, so an empty caption here also shows that the previous run's
        // text was wiped.
        EXPECT_EQ(tally->enemiesDestroyedT->text(), c.enemiesCaption);
        EXPECT_EQ(tally->travelDistanceT->text(), c.distanceCaption);
        EXPECT_EQ(tally->coinsCollectedT->text(), c.coinsCaption);
        EXPECT_EQ(tally->noEnemiesDestroyed->activeSelf(), c.enemies == 0);
        EXPECT_EQ(tally->noTravelDistance->activeSelf(), c.distance == 0);
        EXPECT_EQ(tally->noCoinsCollected->activeSelf(), c.coins == 0);
        EXPECT_EQ(tally->countEnemies, c.enemies != 0);
        EXPECT_EQ(tally->countTravel, c.distance != 0);
        EXPECT_EQ(tally->countCoins, c.coins != 0);
        EXPECT_FALSE(tally->completedEnemies || tally->completedTravel || tally->completedCoins);
        EXPECT_TRUE(tally->filling);
        EXPECT_FALSE(tally->emptying);
        // The working rate goes back to the base on every opening; otherwise the ramp of the last
        // run would carry over.
        EXPECT_EQ(tally->localFillRate, tally->fillRate);
        EXPECT_TRUE(tally->aSource->isPlaying()) << "the counting sound starts";
        const bool logsEnemies = c.enemies != 0;
        EXPECT_EQ(Logged("Filling up Enemies Destroyed bar."), logsEnemies);
        EXPECT_TRUE(Logged("Start counting"));
    }
}

TEST_F(CoinsEarnedMk3Test, EveryKindOfRunEndsItsCountWithTheRewardShownAndTheSoundStopped) {
    struct Case {
        const char* name;
        Counters run;
        Lines logs;
        bool dumps;
    };
    // Whether a dump phase runs depends on the coins alone: each run with coins has one, and each
    // run without ends straight from the fill. A run without enemies starts at the distance bar
    // and logs no line for it, neither filling nor skipping.
    const Case cases[] = {
        {"all three", {12, 345.6f, 20},
         {"Start counting", "Filling up Enemies Destroyed bar.", "Filling up travel distance bar.",
          "Filling up coins collected bar.", "Done filling. Emptying."}, true},
        {"nothing", {0, 0.0f, 0}, {"Start counting", "Nothing to count..."}, false},
        {"enemies only", {5, 0.9f, 0},
         {"Start counting", "Filling up Enemies Destroyed bar.", "Skipping to coins.",
          "No Coins to count. Done filling."}, false},
        {"no coins", {5, 10.0f, 0},
         {"Start counting", "Filling up Enemies Destroyed bar.", "Filling up travel distance bar.",
          "No Coins to count. Done filling."}, false},
        {"no distance", {5, 0.0f, 3},
         {"Start counting", "Filling up Enemies Destroyed bar.", "Skipping to coins.", "Done filling. Emptying."}, true},
        {"no enemies", {0, 10.0f, 3},
         {"Start counting", "Filling up coins collected bar.", "Done filling. Emptying."}, true},
        {"coins only", {0, 0.0f, 3}, {"Start counting", "Done filling. Emptying."}, true},
        {"distance only", {0, 10.0f, 0}, {"Start counting", "No Coins to count. Done filling."}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tally->gameObject().SetActive(false);
        Open(c.run);
        const int reward = static_cast<int>(tally->dumpSlider->maxValue());
        bool dumped = false;
        for (int i = 0; i < 3600 && (tally->filling || tally->emptying); ++i) {
            Step();
            // Remembered frame by frame, because emptying is false again by the time the loop
            // ends.
            dumped = dumped || tally->emptying;
        }
        EXPECT_FALSE(tally->filling) << "the fill phase ends";
        EXPECT_FALSE(tally->emptying);
        EXPECT_EQ(dumped, c.dumps);
        EXPECT_EQ(Logs(), c.logs);
        EXPECT_EQ(tally->dumpText->text(), std::to_string(reward)) << "the reward shows when the count ends";
        EXPECT_FALSE(tally->aSource->isPlaying()) << "the counting sound stops with the count";
        const bool counted = reward != 0;
        // A drain ends at stage 0, and so does a counted run without one. The empty run stops
        // where the fill found no coins, at stage 2 with completedCoins still false.
        EXPECT_EQ(tally->stage, counted ? 0 : 2) << "nothing to count leaves the fill at the coins";
        EXPECT_EQ(tally->completedCoins, counted);
        EXPECT_TRUE(tally->counted());
        // With a dump phase or without, the count ends with the reward on the dump bar.
        EXPECT_EQ(tally->dumpSlider->value(), tally->dumpSlider->maxValue()) << "the dump bar is full";
        // A dump phase leaves the three bars empty, since their contents moved to the dump bar.
        // Without one they keep their totals and the dump bar is filled directly.
        if (c.dumps) {
            EXPECT_EQ(tally->enemiesDestroyed->value(), 0.0f);
            EXPECT_EQ(tally->travelDistance->value(), 0.0f);
            EXPECT_EQ(tally->coinsCollected->value(), 0.0f);
        } else {
            EXPECT_EQ(tally->enemiesDestroyed->value(), tally->enemiesDestroyed->maxValue()) << "the bars stay full";
            EXPECT_EQ(tally->travelDistance->value(), tally->travelDistance->maxValue());
        }
        Step(30);
        EXPECT_EQ(Logs(), c.logs) << "nothing more once the count is over";
    }
}

TEST_F(CoinsEarnedMk3Test, CaptionsCountUpToTheirTotalsAndNeverPassThem) {
    Open({12, 345.6f, 20});
    std::vector<std::string> enemies;
    while (tally->filling) {
        Step();
        // Keeps a caption only when it differs from the last one, which leaves the sequence a
        // player would see. Its first entry is "0/12" because one frame doesn't yet fill a whole
        // unit.
        if (enemies.empty() || enemies.back() != tally->enemiesDestroyedT->text())
            enemies.push_back(tally->enemiesDestroyedT->text());
        // stoi stops at the first character that isn't part of the number, so "345u/345u" reads as
        // 345. It throws on an empty caption, so the text must be there from the first frame.
        const int shown = std::stoi(tally->travelDistanceT->text());
        EXPECT_LE(shown, 345);
    }
    EXPECT_EQ(enemies.back(), "12/12");
    EXPECT_EQ(enemies.front(), "0/12");
    EXPECT_EQ(tally->travelDistanceT->text(), "345u/345u");
    EXPECT_EQ(tally->coinsCollectedT->text(), "20/20");
    // The dump caption follows the dump bar's value, cut toward zero, up to the reward.
    int last = -1;
    while (tally->emptying) {
        Step();
        const int shown = std::stoi(tally->dumpText->text());
        EXPECT_GE(shown, last);
        EXPECT_LE(shown, 377);
        last = shown;
    }
    EXPECT_EQ(tally->dumpText->text(), "377");
}

TEST_F(CoinsEarnedMk3Test, TheNextBarMovesInTheSameFrameAtTheResetRate) {
    // Set before Open, because opening copies fillRate into the working rate.
    tally->fillRate = 2.0f;
    Open({1, 100.0f, 0});
    const float dt = 1.0f / 60.0f;
    float rate = tally->fillRate;
    float enemies = 0.0f;
    while (!tally->completedEnemies) {
        // Mirrors the tally's order: the rate rises first and the bar moves by the new rate. From
        // 2 the first frame gives 2 + 50/60 = 2.833, a move of about 0.047.
        rate += dt * 50.0f;
        enemies += dt * rate;
        Step();
        // The frame that completes the bar is left out, since the sum here runs past 1 while the
        // bar is held at its total.
        if (!tally->completedEnemies) {
            EXPECT_FLOAT_EQ(tally->enemiesDestroyed->value(), enemies);
        }
    }
    EXPECT_EQ(tally->enemiesDestroyed->value(), 1.0f) << "a bar stops at its total";
    EXPECT_EQ(tally->stage, 1);
    EXPECT_EQ(tally->localFillRate, 2.0f) << "back to the base rate";
    // The frame that finishes the enemies resets the rate and moves the distance bar without
    // raising it first, by 2/60 = 0.033. The frame after it ramps again and adds 0.047.
    EXPECT_FLOAT_EQ(tally->travelDistance->value(), dt * 2.0f) << "moved in the same frame at the base rate";
    Step();
    EXPECT_FLOAT_EQ(tally->travelDistance->value(), dt * 2.0f + dt * (2.0f + dt * 50.0f)) << "and ramps again";
}

TEST_F(CoinsEarnedMk3Test, TheDumpBarTakesTheFullStepAndTheRateRampsAcrossItsBars) {
    Open({1, 0.0f, 1});
    while (!tally->emptying) Step();
    // The frame the coins bar filled already drained a step of it into the dump.
    const float dt = 1.0f / 60.0f;
    // The drain also begins from the base rate but has already been raised once by the time its
    // first step shows, so this sum starts one ramp ahead.
    float rate = tally->fillRate + dt * 50.0f;
    EXPECT_FLOAT_EQ(tally->dumpSlider->value(), dt * rate);
    EXPECT_FLOAT_EQ(tally->coinsCollected->value(), 1.0f - dt * rate);
    float dump = dt * rate;
    while (tally->emptying) {
        rate += dt * 50.0f;
        const int stageBefore = tally->stage;
        Step();
        // One step for the coins; a bar passed in the same frame adds its step once more.
        if (tally->emptying && tally->stage == stageBefore) {
            dump += dt * rate;
            // What leaves the coins bar arrives in the dump in full, up to the reward of 1 + 1 =
            // 2.
            EXPECT_FLOAT_EQ(tally->dumpSlider->value(), std::min(dump, 2.0f));
        } else {
            // Once the stage changes, more than one step can land in a single frame and this sum
            // no longer applies; RunToEnd finishes the count and only the total is checked.
            break;
        }
    }
    RunToEnd();
    EXPECT_EQ(tally->dumpSlider->value(), 2.0f);
}

TEST_F(CoinsEarnedMk3Test, ANewCountClearsADumpPhaseLeftRunning) {
    Open({3, 10.0f, 2});
    while (!tally->emptying) Step();
    Step(2);
    // Without a drain still running at this point, the rest of the test would show nothing.
    ASSERT_TRUE(tally->emptying);
    tally->gameObject().SetActive(false);

    // The next run: distance only.
    Open({0, 10.0f, 0});
    // Closing the tally mid-drain doesn't finish the phase, so opening has to clear it. Left on,
    // the old drain would run beside the new fill and stop its sound.
    EXPECT_FALSE(tally->emptying);
    EXPECT_TRUE(tally->aSource->isPlaying());
    Step();
    EXPECT_GT(tally->travelDistance->value(), 0.0f) << "the fill goes on at the distance bar";
    EXPECT_EQ(tally->stage, 1);
    EXPECT_TRUE(tally->aSource->isPlaying()) << "no leftover dump stops the sound";
    RunToEnd();
    EXPECT_EQ(tally->travelDistance->value(), 10.0f);
    // This run has no coins and so no dump phase; the caption is written directly when the fill
    // ends.
    EXPECT_EQ(tally->dumpText->text(), "10");
}

TEST_F(CoinsEarnedMk3Test, ActivatingAnActiveTallyStartsNothing) {
    gm->coins = 0;
    Open({2, 3.0f, 4});
    Step(5);
    const float value = tally->enemiesDestroyed->value();
    // The tally is active already, so this is no new activation: the reward of 2 + 3 + 4 = 9 is
    // not paid twice, and the bar keeps its value.
    tally->gameObject().SetActive(true);
    EXPECT_EQ(gm->coins, 9) << "credited once";
    EXPECT_EQ(tally->enemiesDestroyed->value(), value);
}

TEST_F(CoinsEarnedMk3Test, ATallyWithoutItsWidgetsStillCountsAndCredits) {
    tally->gameObject().SetActive(false);
    // With each widget gone, the count has to keep its own progress and can't read it back from
    // the sliders. RunToEnd gives up after a fixed number of frames, so the two flags below prove
    // that both phases really ended.
    tally->enemiesDestroyed = tally->travelDistance = tally->coinsCollected = tally->dumpSlider = nullptr;
    tally->enemiesDestroyedT = tally->travelDistanceT = tally->coinsCollectedT = tally->dumpText = nullptr;
    tally->noEnemiesDestroyed = tally->noTravelDistance = tally->noCoinsCollected = nullptr;
    tally->aSource = nullptr;
    gm->coins = 0;
    Open({12, 345.6f, 20});
    EXPECT_EQ(gm->coins, 377);
    RunToEnd();
    EXPECT_FALSE(tally->filling);
    EXPECT_FALSE(tally->emptying);
}

TEST_F(CoinsEarnedMk3Test, TheProgressLinesNeedDebug) {
    tally->debug = false;
    Open({12, 345.6f, 20});
    RunToEnd();
    // Even "Start counting", logged during activation, is held back without the flag.
    EXPECT_TRUE(Logs().empty());
}

TEST_F(CoinsEarnedMk3Test, TheTicksQuickenAsTheCountSpeedsUp) {
    struct Case {
        float rate, pitch;
    };
    // The pitch is 0.8 plus a fortieth of the rate, held between 0.8 and 2. A rate of 20 gives 0.8
    // + 0.5 = 1.3, and 48 is the first to reach 2; a negative rate stays at 0.8.
    const Case cases[] = {{0.0f, 0.8f}, {-5.0f, 0.8f}, {1.0f, 0.825f}, {20.0f, 1.3f}, {48.0f, 2.0f}, {500.0f, 2.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CoinsEarnedMk3::CounterPitch(c.rate), c.pitch) << c.rate;

    // Forty enemies are enough to keep the first bar filling for all 31 frames below, so the rate
    // is never reset on the way. Thirty frames of ramp add 25 to it, which raises the pitch by
    // 0.625, more than the 0.5 asked for.
    Open({40, 0.0f, 0});
    Step();
    const float first = tally->aSource->pitch;
    EXPECT_NEAR(first, CoinsEarnedMk3::CounterPitch(tally->localFillRate), 1e-6f);
    EXPECT_LT(first, 1.0f) << "slow ticks as the count begins";
    Step(30);
    EXPECT_GT(tally->aSource->pitch, first + 0.5f) << "and quicker ones as it speeds up";
    EXPECT_LE(tally->aSource->pitch, 2.0f);
}

}  // namespace
