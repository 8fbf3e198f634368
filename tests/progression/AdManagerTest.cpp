// Rewarded adverts: the game manager's limit and cooldown, and the advert controller that pays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ProgressionFixture.h"
#include "host/Advertising.h"
#include "host/Button.h"
#include "host/GameObject.h"
#include "host/Text.h"
#include "host/World.h"
#include "presentation/CoinsEarnedMk3.h"
#include "progression/AdManager.h"
#include "progression/RealDebug.h"

namespace {

using host::ShowResult;
using testing_support::ProgressionFixture;

// Only a finished advert of kCoins pays. kOther is the default placement and serves to show that
// other adverts leave coins and count alone.
constexpr const char* kCoins = "coinsAfterRun";
constexpr const char* kOther = "rewardedVideo";

class AdManagerTest : public ProgressionFixture {
protected:
    // Runs before each test body. A test that calls Restart has to call Configure again before it
    // starts a manager.
    AdManagerTest() { Configure(); }

    void Configure() {
        host::AdvertisingConfig config;
        config.placements = {kOther, kCoins};
        config.defaultPlacement = kOther;
        // Tests advance 0.6 seconds to get past this wait, both after initialising and after each
        // advert. A single Step leaves the placement not ready.
        config.readySeconds = 0.5f;
        config.videoSeconds = 3.0f;
        config.skipAfterSeconds = 1.0f;
        world().advertising().Configure(config);
    }

    /// The manager with its screens and the debug read-out.
    GameManager& Start() {
        return StartManager([this](GameManager& gm) {
            AddDailyWidgets(gm);
            gm.menu = &world().CreateObject("Menu");
            gm.game = &world().CreateObject("Game");
            gm.adScreen = &world().CreateObject("AdScreen");
            // Hidden at first, so a test can tell that TryOpenAdsScreen brought it up.
            gm.adScreen->SetActive(false);
            host::GameObject& debug = world().CreateObject("RealDebug");
            gm.rDebug = &debug.AddComponent<RealDebug>();
            gm.rDebug->text = &world().CreateObject("RealDebugText", &debug).AddComponent<host::Text>();
        });
    }

    /// A controller of the coins placement, with its button and error panel; it starts next frame.
    AdManager& MakeController() {
        host::GameObject& o = world().CreateObject("AdManager");
        AdManager& ads = o.AddComponent<AdManager>();
        ads.gameId = "1234567";
        ads.placementIdCoinsAfterRun = kCoins;
        ads.coinsAfterRunAdButton = &world().CreateObject("AdButton").AddComponent<host::Button>();
        // Starts locked, so a button found clickable later was unlocked by the controller.
        ads.coinsAfterRunAdButton->interactable = false;
        ads.errorPanel = &world().CreateObject("ErrorPanel");
        ads.errorPanel->SetActive(false);
        ads.errorText = &world().CreateObject("ErrorText", ads.errorPanel).AddComponent<host::Text>();
        // The listener holds a reference to the controller, so this button may be clicked only
        // while that controller exists.
        ads.coinsAfterRunAdButton->onClick.AddListener([&ads] { ads.ShowRewardedVideo(kCoins); });
        return ads;
    }

    /// The last message line of the read-out (the line after the daily block).
    std::string LastOverlay(const GameManager& gm) const {
        const std::string& t = gm.rDebug->text->text();
        // The text ends in a newline, and end is its index. The search for the newline before it
        // starts at end - 1. For "a\nb\n", end is 3, the earlier newline is at 1, start is 2 and
        // the result is "b". With a single line, rfind gives npos, and adding 1 wraps to 0, the
        // start of the text.
        const size_t end = t.size() - 1;
        const size_t start = t.rfind('\n', end - 1) + 1;
        return t.substr(start, end - start);
    }

    host::Advertising& service() { return world().advertising(); }
};

TEST_F(AdManagerTest, TheOfferOpensFromTheStartAndClosesAtTheLimitAndDuringTheCooldown) {
    GameManager& gm = Start();
    EXPECT_TRUE(gm.canWatchAds) << "open from the start, or no advert could ever be offered";
    gm.TryOpenAdsScreen();
    EXPECT_TRUE(gm.adScreen->activeSelf());

    // Called directly, without a controller or a video. The screen is still open from the check
    // above, so the next attempt has to close it and not merely leave it closed.
    gm.AdWatched();
    EXPECT_EQ(gm.adsWatchedToday, 1);
    EXPECT_TRUE(gm.countingAdTimer);
    gm.TryOpenAdsScreen();
    EXPECT_FALSE(gm.adScreen->activeSelf()) << "right after an advert it goes back to the menu";
    EXPECT_TRUE(gm.menu->activeSelf());
    EXPECT_FALSE(gm.game->activeSelf());
    Advance(60.0f);
    gm.TryOpenAdsScreen();
    EXPECT_FALSE(gm.adScreen->activeSelf()) << "60 seconds are not more than 60";
    // The cooldown ends only once more than 60 seconds have passed, so this small step past the
    // limit is what opens the offer.
    Advance(0.05f);
    gm.TryOpenAdsScreen();
    EXPECT_TRUE(gm.adScreen->activeSelf());

    // The cooldown is over by now, so the count alone can be what closes the screen.
    gm.adsWatchedToday = gm.dailyAdLimit;
    gm.TryOpenAdsScreen();
    EXPECT_FALSE(gm.adScreen->activeSelf()) << "at the limit";
}

TEST_F(AdManagerTest, ARestartDuringTheCooldownStartsOpenAndANewDayClearsTheCount) {
    GameManager& gm = Start();
    // AdWatched adds one to this and reaches the limit of 20, which Save then writes.
    gm.adsWatchedToday = 19;
    gm.AdWatched();
    gm.Save();
    Advance(10.0f);

    Restart();
    Configure();
    GameManager& same = Start();
    // The cooldown is not carried over the restart, although only 10 of its 60 seconds had passed.
    // The count is, so the flag is open while the screen still stays shut: the limit is checked
    // apart from the flag.
    EXPECT_TRUE(same.canWatchAds);
    EXPECT_FALSE(same.countingAdTimer);
    EXPECT_EQ(same.adCooldownTimer, 0.0f);
    same.TryOpenAdsScreen();
    EXPECT_FALSE(same.adScreen->activeSelf()) << "20 of 20 counted today";

    Restart();
    Configure();
    // Set before Start, because the manager compares the day with the saved one as it starts. The
    // save is the same as above, and only the date differs.
    today = {2026, 3, 6};
    GameManager& next = Start();
    EXPECT_EQ(next.adsWatchedToday, 0);
    next.TryOpenAdsScreen();
    EXPECT_TRUE(next.adScreen->activeSelf());
}

TEST_F(AdManagerTest, EndAdGoesBackToTheMenuAndClearsTheRunCounters) {
    GameManager& gm = Start();
    gm.adScreen->SetActive(true);
    gm.coins = 42;
    gm.enemyCounter = 3;
    gm.currentSessionDistanceTraveled = 5.0f;
    gm.currentSessionCoinsCollected = 2;
    gm.currentSessionShipScore = 100;
    gm.currentSessionShipsKilled = 4;
    gm.menu->SetActive(false);
    host::GameObject& tally = world().CreateObject("Tally");
    tally.SetActive(false);
    gm.coinsEarned3 = &tally.AddComponent<CoinsEarnedMk3>();
    gm.EndAd();
    EXPECT_FALSE(tally.activeSelf()) << "the results screen goes";
    EXPECT_TRUE(gm.menu->activeSelf());
    EXPECT_FALSE(gm.game->activeSelf());
    EXPECT_FALSE(gm.adScreen->activeSelf());
    // The coins themselves are kept and shown in the menu; EndAd clears just the counters of the
    // run.
    EXPECT_EQ(gm.coinsMainMenu->text(), "42");
    EXPECT_EQ(gm.enemyCounter + gm.currentSessionCoinsCollected + gm.currentSessionShipScore +
                  gm.currentSessionShipsKilled,
              0);
    EXPECT_EQ(gm.currentSessionDistanceTraveled, 0.0f);
}

TEST_F(AdManagerTest, InitialisingReportsEachStepOnceAndMakesTheButtonClickableWhenReady) {
    GameManager& gm = Start();
    AdManager& ads = MakeController();
    // Empties the read-out so that the lines checked below come from the controller's own start.
    gm.rDebug->text->SetText("");
    Step();
    EXPECT_TRUE(service().isInitialized());
    EXPECT_EQ(service().gameId(), "1234567");
    EXPECT_EQ(ads.count, 1);
    EXPECT_EQ(LastOverlay(gm), "<color=green>(AD)Checking... </color>");
    Advance(0.6f);
    EXPECT_EQ(LastOverlay(gm), "<color=green>(AD)coinsAfterRun ready.</color>");
    EXPECT_TRUE(ads.coinsAfterRunAdButton->interactable);
    // The report on initialisation comes later than the ready message: it is not yet the last line
    // after 0.6 seconds, but it is after another 0.5.
    Advance(0.5f);
    EXPECT_EQ(LastOverlay(gm), "<color=green>(AD)Is Ad initialized? True </color>");

    // Neither the count nor the last line changes, so the repeated call stops before it reports
    // anything.
    ads.TryToInitializeAds();
    EXPECT_EQ(ads.count, 1) << "a second call does nothing";
    EXPECT_EQ(LastOverlay(gm), "<color=green>(AD)Is Ad initialized? True </color>");
    ads.AdsReadyDebug();
    EXPECT_EQ(LastOverlay(gm), "<color=green>(AD)Ads Ready?True </color>");
}

TEST_F(AdManagerTest, AFinishedCoinsAdvertPaysCountsAndSavesOnce) {
    GameManager& gm = Start();
    AdManager& ads = MakeController();
    gm.coins = 10;
    Advance(0.6f);
    // The result is set before the click and is delivered by the next Step, without waiting for
    // the 3 seconds of the configured video.
    service().ScriptResult(ShowResult::Finished);
    // Drops the lines logged during the start, so the list compared below holds just those of the
    // payment.
    log().ClearCaptured();
    ASSERT_TRUE(ads.coinsAfterRunAdButton->Click());
    EXPECT_FALSE(ads.coinsAfterRunAdButton->interactable) << "no second press while it runs";
    Step();
    // 10 coins from before plus 50 for the advert.
    EXPECT_EQ(gm.coins, 60);
    EXPECT_EQ(gm.adsWatchedToday, 1);
    EXPECT_FALSE(gm.canWatchAds) << "the cooldown starts";
    EXPECT_EQ(LastOverlay(gm), "<color=green>Ad watched! Got50 coins.</color>");
    EXPECT_EQ(gm.coinNotificationPopUp->text(), "50!");
    EXPECT_EQ(gm.coinsMainMenu->text(), "60");
    // The whole list is compared, so a second save would show up as an extra line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Test", "Game saved! Good job!"}));
    // Read from the save itself and not from the manager, to prove that the reward was written
    // without a separate call to Save.
    const PlayerData saved = ReadSave().value();
    EXPECT_EQ(saved.coins, 60);
    EXPECT_EQ(saved.adsWatchedToday, 1) << "a killed process keeps the count with the coins";
    Advance(0.6f);
    EXPECT_TRUE(ads.coinsAfterRunAdButton->interactable) << "back once the placement is ready";
}

TEST_F(AdManagerTest, AdvertAfterAdvertOnAnOpenOfferStopsPayingAtTheLimit) {
    GameManager& gm = Start();
    AdManager& ads = MakeController();
    gm.dailyAdLimit = 3;
    Advance(0.6f);
    // The clicks do not pass through TryOpenAdsScreen, so neither its limit nor the cooldown holds
    // them back. The payment has to check the limit itself: with a limit of 3 the coins go 50,
    // 100, 150, 150, 150.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        service().ScriptResult(ShowResult::Finished);
        ASSERT_TRUE(ads.coinsAfterRunAdButton->Click());
        Step();
        EXPECT_EQ(gm.coins, 50 * std::min(i + 1, 3));
        EXPECT_EQ(gm.adsWatchedToday, std::min(i + 1, 3));
        if (i >= 3) {
            EXPECT_EQ(LastOverlay(gm), "<color=green>(AD) Daily ad limit reached, no coins.</color>");
        }
        // The placement must become ready again, or the Click of the next round would fail.
        Advance(0.6f);
    }
    EXPECT_EQ(ReadSave()->coins, 150);
}

TEST_F(AdManagerTest, OnlyAFinishedCoinsAdvertPaysAndFailuresShowTheErrorPanel) {
    struct Case {
        const char* what;
        const char* placement;
        bool error;  ///< a service error instead of a result
        ShowResult result;
        const char* overlay;
        const char* panelText;  ///< null: the panel stays hidden
    };
    // "Ad started." as the last line means that the outcome added no line of its own. Of these
    // rows, only a skipped coins advert adds one. A failed result shows a fixed sentence in the
    // panel, while a service error shows the text of the service.
    const Case cases[] = {
        {"another placement finished", kOther, false, ShowResult::Finished, "<color=green>(AD) Ad started.</color>",
         nullptr},
        {"skipped", kCoins, false, ShowResult::Skipped, "<color=green>(AD) Ad skipped!</color>", nullptr},
        {"another placement skipped", kOther, false, ShowResult::Skipped, "<color=green>(AD) Ad started.</color>",
         nullptr},
        {"failed", kOther, false, ShowResult::Failed, "<color=green>(AD) Ad started.</color>",
         "The ad did not finish due to an error."},
        {"a service error", kCoins, true, ShowResult::Failed, "<color=green>(AD) Ad started.</color>", "no fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Configure();
        GameManager& gm = Start();
        AdManager& ads = MakeController();
        Advance(0.6f);
        if (c.error) {
            service().ScriptError("no fill");
        } else {
            service().ScriptResult(c.result);
        }
        // Called directly, because the button's listener always asks for the coins placement.
        ads.ShowRewardedVideo(c.placement);
        Step();
        EXPECT_EQ(gm.coins, 0);
        EXPECT_EQ(gm.adsWatchedToday, 0);
        EXPECT_EQ(LastOverlay(gm), c.overlay);
        EXPECT_EQ(ads.errorPanel->activeSelf(), c.panelText != nullptr);
        if (c.panelText) {
            EXPECT_EQ(ads.errorText->text(), c.panelText);
        }
    }
}

TEST_F(AdManagerTest, ShowingAPlacementThatIsNotReadySaysSo) {
    GameManager& gm = Start();
    AdManager& ads = MakeController();
    // One frame initialises the service, but the placement still needs its 0.5 seconds.
    Step();
    ads.ShowRewardedVideo(kCoins);
    EXPECT_EQ(LastOverlay(gm), "<color=green>(AD) Ads not ready!</color>");
    EXPECT_EQ(service().video(), nullptr);
}

TEST_F(AdManagerTest, ASecondControllerOnAnInitialisedServiceStillListensAndPays) {
    GameManager& gm = Start();
    MakeController();
    Advance(0.6f);
    // The first scene loaded again: a new controller finds the service initialised.
    AdManager& again = MakeController();
    // A single Step is enough here. The ready event has already gone by, so the controller must
    // ask for the state instead of waiting for the event.
    Step();
    EXPECT_EQ(again.count, 1);
    EXPECT_TRUE(again.coinsAfterRunAdButton->interactable) << "the placement was ready before it listened";
    // Searches the whole read-out, so the test does not depend on this being the last line.
    EXPECT_NE(gm.rDebug->text->text().find("<color=green>(AD) Already initialized, listening.</color>"),
              std::string::npos);
    // Both controllers sit on objects of this name. Find has to give the first one, since again is
    // used below.
    world().Destroy(*world().Find("AdManager"));
    // Lets the destruction take effect before an advert is shown. A listener left behind by the
    // first controller would pay a second time and make it 100.
    Step();
    service().ScriptResult(ShowResult::Finished);
    again.ShowRewardedVideo(kCoins);
    Step();
    EXPECT_EQ(gm.coins, 50) << "paid once, by the controller still there";
    EXPECT_EQ(gm.adsWatchedToday, 1);
}

TEST_F(AdManagerTest, AnUnsupportedServiceIsNotInitialisedAndNothingListens) {
    // Set before the controller starts, since its first frame is when it tries to initialise.
    service().SetSupported(false);
    GameManager& gm = Start();
    AdManager& ads = MakeController();
    Step();
    EXPECT_EQ(LastOverlay(gm), "<color=green>(AD) Not initialized.</color>");
    // A successful start makes this 1, so 0 shows that the controller stopped before that.
    EXPECT_EQ(ads.count, 0);
    EXPECT_FALSE(service().isInitialized());
}

}  // namespace
