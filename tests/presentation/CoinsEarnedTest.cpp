// The oldest results screen and the bar filler: the bonus, the paces, the count-ups and the
// deductions into the reward bar, and a bar filled or drained at a fixed rate.
#include "core/GameManager.h"
#include "host/AudioSource.h"
#include "host/GameObject.h"
#include "host/Slider.h"
#include "host/Text.h"
#include "presentation/BarFiller.h"
#include "presentation/CoinsEarned.h"
#include "support/WorldFixture.h"

namespace {

// Holds a world with a game manager and one inactive screen whose widgets are already wired. A
// test writes the session counters through Open, which also activates the screen, and then drives
// it frame by frame with Step.
class CoinsEarnedTest : public testing_support::WorldFixture {
protected:
    CoinsEarnedTest() {
        world().BeginBuild();
        gm = &world().CreateObject("GameManager").AddComponent<GameManager>();
        host::GameObject& o = world().CreateObject("CoinsEarned");
        // The screen stays inactive while its fields are filled in, so its start-up work runs in
        // Open, after the widgets and the session counters are in place.
        o.SetActive(false);
        screen = &o.AddComponent<CoinsEarned>();
        // Each bar gets a child object with both a text and a slider. The pointers are passed by
        // reference so the helper can fill the screen's own fields.
        const auto widget = [&](const char* name, host::Text*& text, host::Slider*& slider) {
            host::GameObject& w = world().CreateObject(name, &o);
            text = &w.AddComponent<host::Text>();
            slider = &w.AddComponent<host::Slider>();
        };
        widget("ships", screen->textShipsDestroyed, screen->sliderShipsDestroyed);
        widget("distance", screen->textTravelDistance, screen->sliderTravelDistance);
        widget("coins", screen->textCoinsCollected, screen->sliderCoinsCollected);
        widget("reward", screen->textRewardCollected, screen->sliderRewardCollected);
        screen->noEnemiesDestroyed = &world().CreateObject("none", &o);
        screen->noCoinsCollected = &world().CreateObject("no coins", &o);
        screen->blipAudio = &o.AddComponent<host::AudioSource>();
        clip.length = 0.05f;
        screen->blipAudio->clip = &clip;
        world().EndBuild();
        Step();
    }

    // The counters must be set before the activation, because the screen takes its limits from
    // them inside SetActive: the tests read the limits right after Open, without a Step.
    void Open(int ships, float distance, int coins) {
        gm->currentSessionShipsKilled = ships;
        gm->currentSessionDistanceTraveled = distance;
        gm->currentSessionCoinsCollected = coins;
        screen->gameObject().SetActive(true);
    }

    GameManager* gm = nullptr;
    CoinsEarned* screen = nullptr;
    host::AudioClip clip;
};

// The bonus is one coin per full hundred of ships and whole distance: 150 and 1000 give 11, 12 and
// 345 give 3, while 50 and 49 come to 99 and give 0. It raises the limit of the coins bar, so 7
// coins make a bar of 18 on which the count still stops at 7.
TEST_F(CoinsEarnedTest, TheBonusSizesTheCoinsBarButIsNeverCounted) {
    struct Case {
        int ships;
        float distance;
        int coins;
        int bonus;
    };
    for (const Case c : {Case{150, 1000.9f, 7, 11}, Case{12, 345.6f, 20, 3}, Case{50, 49.0f, 0, 0}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.ships << " / " << c.distance << " / " << c.coins);
        // The screen is still active from the previous case, and Open only starts a new count if
        // it brings about a real activation.
        screen->gameObject().SetActive(false);
        // A fresh screen: the running values carry over otherwise.
        screen->floatShipsDestroyed = screen->floatTravelDistance = screen->floatCoinsCollected = 0.0f;
        screen->currentCoinsCollected = 0;
        screen->floatRewardCoins = 0.0f;
        screen->deductingShips = screen->deductingDistance = screen->deductingCoins = false;
        Open(c.ships, c.distance, c.coins);
        EXPECT_EQ(screen->limitShipsDestroyed, c.ships);
        // The fraction of the distance is dropped, not rounded: 1000.9 gives 1000.
        EXPECT_EQ(screen->limitTravelDistance, static_cast<int>(c.distance));
        EXPECT_EQ(screen->coinsToAddInFinalCalculation, c.bonus);
        EXPECT_EQ(screen->limitCoinsCollected, c.coins + c.bonus);
        EXPECT_EQ(screen->currentState, CoinsEarned::States::Ships);
        EXPECT_TRUE(screen->countingShip);
        EXPECT_EQ(screen->textShipsDestroyed->text(), "0");
        // The single | binds tighter than &&, so this reads as the frame limit and any of the
        // three counts still running. The limit of 6000 frames ends the loop if a count never
        // finishes.
        for (int i = 0; i < 6000 && screen->countingShip | screen->countingTravel | screen->countingCoins; ++i) Step();
        EXPECT_EQ(screen->currentCoinsCollected, c.coins) << "the count-up stops at the coins collected";
        if (c.coins + c.bonus > 0) {
            EXPECT_EQ(screen->sliderCoinsCollected->maxValue(), static_cast<float>(c.coins + c.bonus));
        }
        // The marker depends on coins plus bonus, the same sum that sizes the bar, and the log
        // line below follows the same condition.
        EXPECT_EQ(screen->noCoinsCollected->activeSelf(), c.coins + c.bonus == 0);
        EXPECT_EQ(screen->noEnemiesDestroyed->activeSelf(), c.ships == 0);
        EXPECT_EQ(Logged("-=    No coins collected!."), c.coins + c.bonus == 0);
        // Two cases in a row log the empty message, so the captured lines are dropped here;
        // otherwise the last case could pass on the line of the one before it.
        log().ClearCaptured();
    }
}

// The base is a tenth of the total, cut to a whole number and never below 1: 345 gives 34, 19
// gives 1, and 0 and 9 are raised to 1.
TEST_F(CoinsEarnedTest, EachBarCountsAtThePaceOfItsTotal) {
    struct Case {
        int n;
        int base;
    };
    for (const Case c : {Case{0, 1}, Case{9, 1}, Case{10, 1}, Case{19, 1}, Case{20, 2}, Case{345, 34}, Case{1000, 100}})
        EXPECT_EQ(CoinsEarned::Base(c.n), c.base) << c.n;

    Open(345, 9.0f, 0);
    Step();
    EXPECT_EQ(screen->baseMultiplier, 34.0f);
    const float dt = 1.0f / 60.0f;
    // The ramp starts at 0 and gains twice the frame time in each frame. It grows before it is
    // used, so the first frame already moves the count by dt * 34 * (dt * 2), about 0.019 ships.
    EXPECT_FLOAT_EQ(screen->speedMultipler, dt * 2.0f);
    EXPECT_FLOAT_EQ(screen->floatShipsDestroyed, dt * 34.0f * dt * 2.0f);
    EXPECT_EQ(screen->sliderShipsDestroyed->maxValue(), 345.0f) << "the bar is sized to its total";
    while (screen->countingShip) Step();
    // The steps are fractions that need not land on 345, so an exact total here means the count is
    // held at its limit.
    EXPECT_EQ(screen->currentShipsDestroyed, 345);
    EXPECT_EQ(screen->textShipsDestroyed->text(), "345");
    // The ramp went back to 1 and the distance count-up began in the same frame.
    EXPECT_FLOAT_EQ(screen->speedMultipler, 1.0f + dt * 2.0f);
    EXPECT_TRUE(screen->countingTravel);
    // 9 / 10 is 0 in whole numbers; without the floor of 1 this bar would never move.
    EXPECT_EQ(screen->baseMultiplier, 1.0f) << "a distance of 9 counts at base 1";
}

// Plays the whole sequence from the count-ups to Done, then checks that the three source bars are
// empty and that the player's balance is still what it was before.
TEST_F(CoinsEarnedTest, DeductionsPayTheRewardBarOneCoinPerHundredAndCreditNothing) {
    gm->coins = 40;
    Open(150, 1000.5f, 7);
    int frames = 0;
    // The frame limit turns a sequence that never reaches Done into a failure at the ASSERT below
    // instead of an endless loop.
    while (screen->currentState != CoinsEarned::States::Done && frames < 100000) {
        Step();
        ++frames;
    }
    ASSERT_EQ(screen->currentState, CoinsEarned::States::Done);
    EXPECT_EQ(gm->coins, 40) << "counted on its own display only";
    EXPECT_GT(screen->coinsAquired, 0);
    // The reward text shows the coins gained, not the progress of the bar towards the next one.
    EXPECT_EQ(screen->textRewardCollected->text(), std::to_string(screen->coinsAquired));
    EXPECT_TRUE(Logged("Coins: 1"));
    EXPECT_TRUE(Logged("-== Deducting coins..."));
    EXPECT_EQ(screen->textShipsDestroyed->text(), "0");
    EXPECT_EQ(screen->textTravelDistance->text(), "0");
    EXPECT_EQ(screen->textCoinsCollected->text(), "0");
    // A remainder of exactly 100 is allowed, since a coin is only counted above 100.
    EXPECT_LE(screen->currentRewardCollected, 100);
    EXPECT_GT(screen->blipAudio->playCount(), 0) << "the ticks";
    EXPECT_FALSE(screen->deductingShips || screen->deductingDistance || screen->deductingCoins);
}

TEST_F(CoinsEarnedTest, TheRewardBarCountsACoinOnlyAbove100) {
    Open(5, 0.0f, 0);
    // The screen is put into the ships deduction by hand, skipping the count-up, with 5 ships
    // still left to deduct.
    screen->countingShip = false;
    screen->deductingShips = true;
    screen->floatShipsDestroyed = 5.0f;
    screen->speedMultipler = 0.0f;
    screen->speedMultiplierMultiplier = 0.0f;  // no ramp: nothing moves
    // The whole part is what counts: 100.5 becomes 100, which is not yet above 100, so no coin is
    // paid.
    screen->floatRewardCoins = 100.5f;
    Step();
    EXPECT_EQ(screen->currentRewardCollected, 100) << "100 is not above 100";
    EXPECT_EQ(screen->coinsAquired, 0);
    screen->floatRewardCoins = 101.0f;
    Step();
    EXPECT_EQ(screen->coinsAquired, 1);
    EXPECT_EQ(screen->currentRewardCollected, 0);
    // Passing 100 sets the bar back to 0 and does not carry over the 1 by which 101 exceeds it.
    EXPECT_EQ(screen->floatRewardCoins, 0.0f);
    EXPECT_EQ(screen->textRewardCollected->text(), "1");
}

// The fields that disabling leaves alone are why the bonus test clears the running values itself
// between its cases.
TEST_F(CoinsEarnedTest, ItsDisableStepResetsTheBarsButKeepsTheRunningValues) {
    Open(30, 20.0f, 5);
    Step(40);
    const float ships = screen->floatShipsDestroyed;
    // Without some progress here the last check would compare 0 with 0 and prove nothing.
    ASSERT_GT(ships, 0.0f);
    // There is no Step after this, so the reset has to happen within the deactivation itself.
    screen->gameObject().SetActive(false);
    EXPECT_EQ(screen->sliderShipsDestroyed->value(), 0.0f);
    EXPECT_EQ(screen->textShipsDestroyed->text(), "0");
    EXPECT_TRUE(screen->countingShip);
    EXPECT_FALSE(screen->countingTravel);
    EXPECT_EQ(screen->currentState, CoinsEarned::States::Ships);
    EXPECT_EQ(screen->floatShipsDestroyed, ships) << "kept for the next count";
}

// Whole-number division that cuts towards zero, so -7 / 2 gives -3 and not -4; a divisor of 0
// gives 0 instead of dividing.
TEST_F(CoinsEarnedTest, ReturnMultipleIsAGuardedQuotient) {
    struct Case {
        int input, of, result;
    };
    for (const Case c : {Case{377, 10, 37}, Case{9, 10, 0}, Case{5, 0, 0}, Case{-7, 2, -3}})
        EXPECT_EQ(CoinsEarned::ReturnMultiple(c.input, c.of), c.result) << c.input << " / " << c.of;
}

class BarFillerTest : public testing_support::WorldFixture {
protected:
    BarFillerTest() {
        host::GameObject& o = world().CreateObject("filler");
        filler = &o.AddComponent<BarFiller>();
        filler->slider = &o.AddComponent<host::Slider>();
        // Half the bar per second: a full bar takes 2 seconds, or 120 frames of 1/60 s.
        filler->fillRate = 0.5f;
        filler->OnFill.AddListener([this] { ++fills; });
    }
    BarFiller* filler = nullptr;
    int fills = 0;
};

TEST_F(BarFillerTest, AFillReachesTheTopFiresAndStartsOver) {
    filler->Fill(true);
    EXPECT_TRUE(Logged("Filling True"));
    Step(119);
    EXPECT_EQ(fills, 0);
    EXPECT_NEAR(filler->slider->value(), 119.0f / 120.0f, 1e-4f);
    // Two frames are allowed, since 120 added fractions may end just short of the top and need one
    // more.
    Step(2);
    EXPECT_EQ(fills, 1) << "full after two seconds";
    EXPECT_TRUE(Logged("Invoking"));
    EXPECT_EQ(filler->slider->value(), 0.0f);
    EXPECT_FALSE(filler->changing);
    // Longer than a whole fill of 120 frames, so a filler that went on by itself would fire again.
    Step(200);
    EXPECT_EQ(fills, 1);
}

// From 0.25 at 0.5 per second the drain lasts half a second, 30 frames: still running after 29 and
// over after 31. OnFill belongs to the fill alone and does not fire.
TEST_F(BarFillerTest, ADrainEndsAtZero) {
    filler->slider->SetValue(0.25f);
    filler->Fill(false);
    EXPECT_TRUE(Logged("Filling False"));
    Step(29);
    EXPECT_TRUE(filler->changing);
    Step(2);
    EXPECT_EQ(filler->slider->value(), 0.0f);
    EXPECT_FALSE(filler->changing) << "the drain is over";
    EXPECT_EQ(fills, 0);

    // A bar that could go below 0 still ends its drain at 0.
    filler->slider->SetMinValue(-1.0f);
    filler->slider->SetValue(0.1f);
    filler->Fill(false);
    // 0.1 takes 0.2 seconds, 12 frames. Without a stop at 0 the 13th would take the value below
    // it, which this slider's range now permits.
    Step(13);
    EXPECT_EQ(filler->slider->value(), 0.0f);
    EXPECT_FALSE(filler->changing);
}

}  // namespace
