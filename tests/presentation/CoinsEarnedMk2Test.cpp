// The earlier results screen with a dump bar that pops coins: the payout credited once when the
// count starts, the count-up with its pauses, the unit-by-unit drain, and Skip.
#include <string>

#include "core/GameManager.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/GameObject.h"
#include "host/Slider.h"
#include "host/Text.h"
#include "presentation/CoinsEarnedMk2.h"
#include "progression/SaveFile.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// Drives the results screen through its count and reads back the bars, captions, coins and sound.
// Open writes a run's counters to the GameManager and activates the screen, and that activation
// starts the count and pays the coins. While counting, stage climbs through the bars with a pause
// after each filled one; while emptying, it walks back down and passes units to the dump bar. Skip
// jumps to the final figures from any point. The screen must be inactive before Open, or nothing
// starts.
class CoinsEarnedMk2Test : public WorldFixture {
protected:
    CoinsEarnedMk2Test() {
        world().BeginBuild();
        gm = &world().CreateObject("GameManager").AddComponent<GameManager>();
        host::GameObject& o = world().CreateObject("Mk2");
        // Deactivated before the component is added, so building the fixture starts no count and
        // pays nothing.
        o.SetActive(false);
        mk2 = &o.AddComponent<CoinsEarnedMk2>();
        mk2->anim = &o.AddComponent<host::Animator>();
        mk2->aSource = &o.AddComponent<host::AudioSource>();
        // Long enough never to run out during a test, so isPlaying tells only whether the screen
        // started or stopped the sound.
        clip.length = 1000.0f;
        mk2->aSource->clip = &clip;
        // Sixty units a second is one unit per frame of a sixtieth, before the ramp speeds it up.
        mk2->baseSpeed = 60.0f;
        // The order matters: stage indexes this list, and the first three bars take kills,
        // distance and coins by position, not by name.
        for (const char* name : {"ships", "distance", "coins"}) {
            EarnedBar bar;
            bar.name = name;
            bar.slider = &world().CreateObject(name, &o).AddComponent<host::Slider>();
            bar.text = &bar.slider->gameObject().AddComponent<host::Text>();
            bar.weight = 1.0f;
            if (std::string(name) == "distance") bar.extraText = "u";
            mk2->bars.push_back(bar);
        }
        mk2->dumpBar.slider = &world().CreateObject("dump", &o).AddComponent<host::Slider>();
        mk2->dumpBar.text = &mk2->dumpBar.slider->gameObject().AddComponent<host::Text>();
        // Ten units in the dump are worth one coin.
        mk2->dumpBar.amountAchieved = 10;
        world().EndBuild();
        Step();
    }

    void Open(int kills, float distance, int coins) {
        gm->currentSessionShipsKilled = kills;
        gm->currentSessionDistanceTraveled = distance;
        gm->currentSessionCoinsCollected = coins;
        // Activation comes last because the count reads the counters at that moment.
        mk2->gameObject().SetActive(true);
    }

    void RunToEnd(float dt) {
        // The cap turns a count that never ends into a failed expectation instead of a hang.
        for (int i = 0; i < 100000 && (mk2->counting || mk2->emptying); ++i) world().Step(dt);
    }

    GameManager* gm = nullptr;
    CoinsEarnedMk2* mk2 = nullptr;
    host::AudioClip clip;
};

TEST_F(CoinsEarnedMk2Test, SkipShowsTheFinalNumbersOfWhatTheCountPaidAtItsStart) {
    gm->coins = 5;
    Open(12, 345.6f, 20);
    // The distance is cut to 345 first: 12 + 345 + 20 = 377, and 377 / 10 is 37 with 7 left over.
    // The 7 is what the dump slider shows after Skip.
    EXPECT_EQ(gm->coins, 5 + 37) << "377 dump units make 37 coins, paid as the count starts";
    EXPECT_EQ(mk2->bars[1].text->text(), "0u/345u");
    EXPECT_EQ(mk2->dumpBar.text->text(), "0");
    EXPECT_EQ(mk2->dumpBar.slider->maxValue(), 10.0f);
    EXPECT_TRUE(mk2->counting);
    EXPECT_TRUE(mk2->aSource->isPlaying());
    // A fresh SaveFile on the world's files reads what was really written, not the manager's value
    // in memory.
    const auto saved = SaveFile(world().files(), log()).Load();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->coins, 42) << "and saved";

    Step(10);
    mk2->Skip();
    EXPECT_EQ(gm->coins, 42) << "Skip only shows it";
    EXPECT_EQ(mk2->dumpBar.text->text(), "37");
    EXPECT_EQ(mk2->dumpBar.slider->value(), 7.0f) << "the remainder";
    EXPECT_EQ(mk2->bars[0].text->text(), "12/12");
    EXPECT_EQ(mk2->bars[1].text->text(), "345/345") << "without the unit";
    EXPECT_EQ(mk2->bars[2].text->text(), "20/20");
    EXPECT_EQ(mk2->bars[1].slider->value(), 1.0f) << "held at the bar's maximum";
    EXPECT_FALSE(mk2->counting || mk2->emptying);
    EXPECT_FALSE(mk2->aSource->isPlaying());
    EXPECT_FALSE(mk2->gameObject().activeSelf());
}

TEST_F(CoinsEarnedMk2Test, TheWatchedCountPaysTheSameAtEveryFrameRate) {
    for (const float fps : {20.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(testing::Message() << fps << " frames per second");
        mk2->gameObject().SetActive(false);
        // Reopening doesn't clear the counts, so they are reset by hand to give each frame rate
        // the same start.
        for (EarnedBar& b : mk2->bars) b.count = 0.0f;
        mk2->dumpBar.count = 0.0f;
        gm->coins = 0;
        Open(12, 345.6f, 20);
        RunToEnd(1.0f / fps);
        EXPECT_FALSE(mk2->emptying);
        EXPECT_EQ(gm->coins, 37);
        EXPECT_EQ(mk2->dumpBar.text->text(), "37") << "the screen ends on what was paid";
        // The drain may pop fewer coins than were paid, because a popped coin uses up eleven units
        // and a slow frame still passes only one. The closing caption therefore has to come from
        // the payout, not from the pops.
        EXPECT_LE(mk2->totalCoinsEarned, 37) << "the drain pops at most that many";
        mk2->Skip();
        EXPECT_EQ(gm->coins, 37);
    }
}

TEST_F(CoinsEarnedMk2Test, TheDumpPopsACoinWhenItPassesItsSizeAndStartsOver) {
    mk2->baseSpeed = 6.0f;  // a tenth of a unit a frame
    Open(0, 0.0f, 15);
    while (!mk2->emptying) Step();
    EXPECT_EQ(mk2->stage, 2);
    EXPECT_EQ(mk2->barCounter, 15);
    const uint64_t pops = mk2->anim->triggerCount();
    float before = mk2->dumpBar.count;
    while (mk2->totalCoinsEarned == 0) {
        before = mk2->dumpBar.count;
        Step();
        ASSERT_LE(mk2->dumpBar.count - before, 1.0f) << "at most one unit a frame";
    }
    // The dump pops only when it goes past its size: the tenth unit leaves it at 10, the next one
    // empties it to 0 and is not carried over.
    EXPECT_EQ(before, 10.0f) << "ten units fill the dump; the eleventh pops it";
    EXPECT_EQ(mk2->dumpBar.count, 0.0f);
    EXPECT_EQ(mk2->dumpBar.slider->value(), 0.0f);
    EXPECT_EQ(mk2->dumpBar.text->text(), "1");
    EXPECT_EQ(mk2->anim->triggerCount(), pops + 1);
    EXPECT_EQ(mk2->anim->lastTrigger(), "pop");
}

TEST_F(CoinsEarnedMk2Test, AFastDrainPassesAtMostOneUnitAFrame) {
    mk2->baseSpeed = 600.0f;  // ten units a frame
    Open(0, 0.0f, 20);
    while (!mk2->emptying) Step();
    const int64_t frames0 = world().time().frameCount();
    while (mk2->emptying) Step();
    const int64_t frames = world().time().frameCount() - frames0;
    // The bar loses about ten units a frame but hands over one at most, so the dump can't hold
    // more units than the drain had frames.
    EXPECT_LE(mk2->dumpBar.count, static_cast<float>(frames)) << "fewer units than the bar held";
    EXPECT_LT(mk2->dumpBar.count, 20.0f);
    EXPECT_EQ(mk2->bars[2].count, 0.0f);
    EXPECT_EQ(mk2->bars[2].text->text(), "0/20");
}

TEST_F(CoinsEarnedMk2Test, EachBarPausesBeforeTheNextAndEmptyBarsArePassed) {
    mk2->baseSpeed = 600.0f;
    Open(0, 3.0f, 5);
    Step();
    EXPECT_EQ(mk2->stage, 1) << "an empty bar is passed in one frame";
    while (!mk2->barPauseCounting) Step();
    EXPECT_EQ(mk2->bars[1].count, 3.0f);
    EXPECT_EQ(mk2->bars[1].text->text(), "3u/3u");
    EXPECT_EQ(mk2->bars[1].slider->value(), 1.0f);
    EXPECT_FALSE(mk2->aSource->isPlaying()) << "silent during the pause";
    int frames = 0;
    while (mk2->stage == 1) {
        Step();
        ++frames;
    }
    // Half a second at sixty frames is 30; the slack of one covers rounding in the summed frame
    // times.
    EXPECT_NEAR(frames, 30, 1) << "half a second";
    EXPECT_EQ(mk2->stage, 2);
    EXPECT_EQ(mk2->multiplierIncreaseRate, 1.0f) << "the ramp starts over for each bar";
    EXPECT_GT(mk2->bars[2].count, 0.0f) << "the next bar counts in the same frame";
}

TEST_F(CoinsEarnedMk2Test, ADumpSizeOfZeroPaysNothingAndNeverDivides) {
    mk2->dumpBar.amountAchieved = 0;
    gm->coins = 3;
    Open(12, 345.6f, 20);
    // The payout divides by the dump's size, so a size of zero has to be caught first and pay
    // nothing.
    EXPECT_EQ(mk2->Payout(), 0);
    mk2->Skip();
    EXPECT_EQ(gm->coins, 3);
    EXPECT_EQ(mk2->dumpBar.text->text(), "0");
    EXPECT_EQ(mk2->dumpBar.slider->value(), 0.0f);
}

TEST_F(CoinsEarnedMk2Test, BarsKeepTheirCountsFromOneCountToTheNext) {
    Open(12, 345.6f, 20);
    Step(20);
    // A count in progress survives closing and reopening: the bar carries on from its old value,
    // and the caption shows it cut to a whole number. Code that wants a fresh count must clear it,
    // as the frame-rate test does.
    const float kept = mk2->bars[0].count;
    ASSERT_GT(kept, 0.0f);
    mk2->gameObject().SetActive(false);
    Open(12, 345.6f, 20);
    EXPECT_EQ(mk2->bars[0].count, kept);
    EXPECT_EQ(mk2->bars[0].text->text(), std::to_string(static_cast<int>(kept)) + "/12");
}

}  // namespace

namespace {

TEST_F(CoinsEarnedMk2Test, ARunWithoutCoinsStillDrainsAndTheSoundStartsOverForEachBar) {
    mk2->baseSpeed = 60.0f;
    Open(3, 0.0f, 0);
    while (!mk2->emptying && mk2->counting) Step();
    ASSERT_TRUE(mk2->emptying) << "an empty last bar hands over to the drain";
    EXPECT_FALSE(mk2->counting);
    // The drain starts at the last bar, stage 2. With no coins there it moves on at once, and the
    // next frame passes the empty distance bar too.
    EXPECT_EQ(mk2->stage, 1) << "the empty coins bar is dry in the same frame";
    const int plays = mk2->aSource->playCount();
    Step();
    EXPECT_EQ(mk2->stage, 0) << "and so is the empty distance bar";
    EXPECT_EQ(mk2->aSource->playCount(), plays + 1) << "the sound starts over for the next bar";
    EXPECT_TRUE(mk2->aSource->isPlaying());
    RunToEnd(1.0f / 60.0f);
    EXPECT_FALSE(mk2->emptying);
    EXPECT_FALSE(mk2->aSource->isPlaying());
    EXPECT_EQ(mk2->stage, 0);
    EXPECT_EQ(mk2->barCounter, 0);
}

TEST_F(CoinsEarnedMk2Test, AUnitPassesOnlyOnceTheCountIsBelowTheNextWholeUnit) {
    mk2->baseSpeed = 2.0f;  // one unit a half-second frame
    Open(0, 0.0f, 4);
    while (!mk2->emptying) world().Step(0.5f);
    // The drain's first step came in the same frame: 4 down to 3, not yet below 3.
    EXPECT_EQ(mk2->bars[2].count, 3.0f);
    // barCounter holds the units not yet handed over, and one goes when the count is below
    // barCounter - 1. At a count of 3 that is 3 < 3, so nothing moves; at 2 it holds, and
    // barCounter drops to 3.
    EXPECT_EQ(mk2->barCounter, 4);
    EXPECT_EQ(mk2->dumpBar.count, 0.0f);
    world().Step(0.5f);  // 2: below 3
    EXPECT_EQ(mk2->dumpBar.count, 1.0f);
    EXPECT_EQ(mk2->barCounter, 3);
}

TEST_F(CoinsEarnedMk2Test, ABarOfOneShowsItsFraction) {
    Open(1, 0.0f, 0);
    while (!mk2->barPauseCounting) Step();
    EXPECT_EQ(mk2->bars[0].slider->value(), 1.0f);
    EXPECT_EQ(mk2->bars[0].text->text(), "1/1");
}

TEST_F(CoinsEarnedMk2Test, OnlyTheFirstThreeBarsTakeTheRunsCountersAndNoBarsIsSafe) {
    EarnedBar extra;
    extra.amountAchieved = 6;
    extra.weight = 2.0f;
    mk2->bars.push_back(extra);
    gm->coins = 0;
    Open(12, 345.6f, 20);
    EXPECT_EQ(mk2->bars[3].amountAchieved, 6) << "a fourth bar keeps its own total";
    // The fourth bar adds its total times its weight, 6 x 2 = 12, so 389 units make 38 coins. It
    // has neither slider nor caption, and the count has to cope with that.
    EXPECT_EQ(gm->coins, (377 + 12) / 10);

    mk2->gameObject().SetActive(false);
    mk2->bars.clear();
    Open(12, 345.6f, 20);
    // Forces the drain on with no bars to index; it has to switch itself off instead of reaching
    // into an empty list.
    mk2->emptying = true;
    Step(3);
    EXPECT_FALSE(mk2->emptying);
    mk2->Skip();
    EXPECT_EQ(mk2->dumpBar.text->text(), "0");
}

}  // namespace
