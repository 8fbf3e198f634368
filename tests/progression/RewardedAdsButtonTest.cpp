// The self-contained advert button and the older advert controller.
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
#include "progression/AdManager.h"
#include "progression/InitializeAds.h"
#include "progression/RealDebug.h"
#include "progression/RewardedAdsButton.h"

namespace {

using host::ShowResult;
using testing_support::ProgressionFixture;

constexpr const char* kVideo = "rewardedVideo";
constexpr const char* kCoins = "coinsAfterRun";

// Configures the advertising service in the constructor, so both placements exist before a test
// creates a component that uses them. The member heard collects the button's events in order,
// which lets a test check both which event came and how often.
class RewardedAdsButtonTest : public ProgressionFixture {
protected:
    RewardedAdsButtonTest() {
        host::AdvertisingConfig config;
        config.placements = {kVideo, kCoins};
        config.defaultPlacement = kVideo;
        // Tests wait 0.6 seconds after initialisation to get past this delay; a longer value here
        // would leave their adverts unready.
        config.readySeconds = 0.5f;
        world().advertising().Configure(config);
    }

    // Builds an advert button with a listener on each of the three outcome events. With withButton
    // false, myButton is left unset, so the component has no host::Button to enable or listen to.
    // The listeners capture the fixture, so they write into the running test's own list.
    RewardedAdsButton& MakeButton(bool withButton = true) {
        host::GameObject& o = world().CreateObject("AdButton");
        RewardedAdsButton& b = o.AddComponent<RewardedAdsButton>();
        b.gameId = "1234567";
        b.myPlacementId = kVideo;
        if (withButton) b.myButton = &o.AddComponent<host::Button>();
        b.OnAdWatched.AddListener([this] { heard.push_back("watched"); });
        b.OnAdSkip.AddListener([this] { heard.push_back("skip"); });
        b.OnAdFailed.AddListener([this] { heard.push_back("failed"); });
        return b;
    }

    host::Advertising& service() { return world().advertising(); }
    std::vector<std::string> heard;
};

TEST_F(RewardedAdsButtonTest, TheButtonIsClickableWhileItsPlacementIsReady) {
    RewardedAdsButton& b = MakeButton();
    Step();
    EXPECT_FALSE(b.myButton->interactable);
    // Readies the other placement first, to show that the button follows its own placement and not
    // the service as a whole.
    service().SetReady(kCoins, true);
    Step();
    EXPECT_FALSE(b.myButton->interactable) << "another placement's readiness";
    EXPECT_TRUE(service().isInitialized());
    EXPECT_TRUE(service().testMode()) << "the button initialises in test mode";
    Advance(0.6f);
    EXPECT_TRUE(b.myButton->interactable);
    // A banner has to be up before the click; otherwise the later check that it is hidden would
    // prove nothing.
    service().ShowBanner(kVideo);
    ASSERT_TRUE(b.myButton->Click());
    EXPECT_FALSE(b.myButton->interactable) << "no second press while it runs";
    EXPECT_FALSE(service().bannerShown());
    ASSERT_NE(service().video(), nullptr);
    EXPECT_EQ(service().video()->placementId, kVideo);
}

TEST_F(RewardedAdsButtonTest, EachResultOfItsOwnAdvertLogsShowsTheBannerAndRaisesItsEvent) {
    struct Case {
        ShowResult result;
        const char* event;
        host::LogLevel level;
        const char* line;
    };
    // Each row pairs a scripted result with the one event and the one log line it must cause. A
    // failed advert logs a warning where the other two log at info level, so the lines are read
    // back by level.
    const Case cases[] = {
        {ShowResult::Finished, "watched", host::LogLevel::Info, "Finished"},
        {ShowResult::Skipped, "skip", host::LogLevel::Info, "Skipped"},
        {ShowResult::Failed, "failed", host::LogLevel::Warning, "The ad did not finish due to an error."},
    };
    RewardedAdsButton& b = MakeButton();
    Advance(0.6f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        heard.clear();
        log().ClearCaptured();
        // Hiding the banner again for each case makes the later bannerShown() check speak for this
        // result and not for the one before.
        service().HideBanner();
        service().SetReady(kVideo, true);
        // The outcome is scripted before the advert is shown, and the Step() after showing
        // delivers it to the button.
        service().ScriptResult(c.result);
        b.ShowRewardedVideo();
        Step();
        EXPECT_EQ(heard, std::vector<std::string>{c.event});
        EXPECT_EQ(Lines(c.level), std::vector<std::string>{c.line});
        EXPECT_TRUE(service().bannerShown());
        EXPECT_EQ(service().bannerPlacement(), kVideo);
    }
    service().SetReady(kVideo, true);
    // An error is a separate path from ShowResult::Failed: it arrives with a message, which the
    // button logs behind "Error: ".
    service().ScriptError("no fill");
    b.ShowRewardedVideo();
    Step();
    EXPECT_TRUE(Logged("Error: no fill"));
}

TEST_F(RewardedAdsButtonTest, AnAdvertShownByTheControllerIsNotTheButtonsToReport) {
    // The button's OnAdWatched counts the advert, as a scene may wire it.
    GameManager& gm = StartManager();
    RewardedAdsButton& b = MakeButton();
    // This second listener makes a wrong claim visible in the manager too: if the button also
    // reported the controller's advert, adsWatchedToday would be 2 instead of 1.
    b.OnAdWatched.AddListener([&gm] { gm.AdWatched(); });
    host::GameObject& o = world().CreateObject("AdManager");
    AdManager& ads = o.AddComponent<AdManager>();
    ads.gameId = "1234567";
    // Sharing a placement means its id cannot tell the two apart, so the button has to know
    // whether it started the advert itself.
    ads.placementIdCoinsAfterRun = kVideo;  // both on one placement
    Advance(0.6f);

    service().ScriptResult(ShowResult::Finished);
    ads.ShowRewardedVideo(kVideo);
    Step();
    EXPECT_EQ(gm.coins, 50);
    EXPECT_EQ(gm.adsWatchedToday, 1) << "counted once, by the controller";
    EXPECT_TRUE(heard.empty());

    service().SetReady(kCoins, true);
    service().ScriptResult(ShowResult::Finished);
    // Shown straight through the service, so neither the button nor the controller started this
    // one.
    service().Show(kCoins);
    Step();
    EXPECT_TRUE(heard.empty()) << "another placement";

    // The button's own advert is reported once; the controller's next one is not.
    Advance(0.6f);
    service().ScriptResult(ShowResult::Finished);
    b.ShowRewardedVideo();
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"watched"});
    Advance(0.6f);
    service().ScriptResult(ShowResult::Finished);
    ads.ShowRewardedVideo(kVideo);
    Step();
    // The list is not cleared between adverts, so a second "watched" would show up here if the
    // button still took the controller's advert for its own.
    EXPECT_EQ(heard, std::vector<std::string>{"watched"});

    // The button's own advert ends in an error, with no result: the controller's next advert on
    // the placement is still not the button's.
    Advance(0.6f);
    service().ScriptError("no fill");
    b.ShowRewardedVideo();
    Step();
    Advance(0.6f);
    service().ScriptResult(ShowResult::Finished);
    ads.ShowRewardedVideo(kVideo);
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"watched"}) << "an errored advert leaves nothing pending";
}

// Covers a component whose myButton was never set: readiness updates, showing and reporting must
// all cope without it.
TEST_F(RewardedAdsButtonTest, WithoutItsButtonItStillShowsAndReports) {
    RewardedAdsButton& b = MakeButton(false);
    Advance(0.6f);
    service().ScriptResult(ShowResult::Finished);
    b.ShowRewardedVideo();
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"watched"});
}

// Walks the older controller along one timeline. It starts, initialises the service after one
// second, refuses an advert that is not ready, shows one that is, and repeats its status line a
// second after initialising. The Advance calls add up, so changing one shifts the checks after it.
TEST_F(RewardedAdsButtonTest, TheOlderControllerInitialisesASecondLaterAndShowsOrSaysItCannot) {
    GameManager& gm = StartManager([this](GameManager& g) {
        host::GameObject& debug = world().CreateObject("RealDebug");
        g.rDebug = &debug.AddComponent<RealDebug>();
        g.rDebug->text = &world().CreateObject("RealDebugText", &debug).AddComponent<host::Text>();
    });
    host::GameObject& o = world().CreateObject("InitializeAds");
    InitializeAds& old = o.AddComponent<InitializeAds>();
    old.gameId = "1234567";
    old.errorPanel = &world().CreateObject("ErrorPanel");
    old.errorPanel->SetActive(false);
    // The text sits under the inactive panel, so the message can be seen only once the controller
    // has activated that panel.
    old.errorText = &world().CreateObject("ErrorText", old.errorPanel).AddComponent<host::Text>();
    // Stops at 0.9 seconds, just short of the one-second delay; the next 0.2 takes the clock to
    // 1.1 and past it.
    Advance(0.9f);
    EXPECT_FALSE(service().isInitialized());
    Advance(0.2f);
    EXPECT_TRUE(service().isInitialized());
    EXPECT_TRUE(service().testMode());
    EXPECT_TRUE(Logged("Advertisement supported AND it is not initialized. Initializing."));
    EXPECT_TRUE(Logged("(AD) Trying to initialize ad..."));
    EXPECT_TRUE(Logged("(AD) Is advertisement initialized? True"));
    EXPECT_NE(gm.rDebug->text->text().find("(AD) Is advertisement initialized? True\n"), std::string::npos);

    // About 0.1 seconds have passed since initialisation and readiness takes 0.5, so this request
    // must end in the error panel. After a further 0.6 seconds the same call succeeds.
    old.ShowRewardedVideo(kCoins);
    EXPECT_TRUE(old.errorPanel->activeSelf());
    EXPECT_EQ(old.errorText->text(), "Rewarded video is not ready at the moment! Please try again later!");
    Advance(0.6f);
    old.ShowRewardedVideo(kCoins);
    EXPECT_TRUE(Logged("Showing ad..."));
    ASSERT_NE(service().video(), nullptr);
    EXPECT_EQ(service().video()->placementId, kCoins);

    // The clock now stands at 0.9 + 0.2 + 0.6 + 0.4 = 2.1 seconds, a second and more after
    // initialisation at about 1.0, so the repeated status line has been logged.
    Advance(0.4f);  // a second after initialising
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "(AD) Is advertisement initialized? True"), 2)
        << "once after initialising, once a second later";

    log().ClearCaptured();
    // A direct call on an initialised service still logs the attempt and then says that it is
    // already done, whereas StartAdProcess below stays silent.
    old.InitAds();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"(AD) Trying to initialize ad...", "(AD) Ad already initialized!"}));
    log().ClearCaptured();
    old.StartAdProcess();
    EXPECT_TRUE(Lines().empty()) << "an initialised service is left alone";
}

// Starts the manager without a callback, so the test gives it no RealDebug. The controller's
// messages must still reach the log, and initialising and showing must go on as before.
TEST_F(RewardedAdsButtonTest, TheOlderControllerWorksWithoutAReadOut) {
    StartManager();
    InitializeAds& old = world().CreateObject("InitializeAds").AddComponent<InitializeAds>();
    old.gameId = "1234567";
    Advance(1.1f);
    EXPECT_TRUE(service().isInitialized());
    EXPECT_TRUE(Logged("(AD) Is advertisement initialized? True"));
    // Waits out the 0.5 seconds of readiness, since this controller has been given no error panel
    // to fall back on.
    Advance(0.6f);
    // ShowAds names no placement, so the service picks the default set in the fixture's
    // constructor.
    old.ShowAds();
    ASSERT_NE(service().video(), nullptr);
    EXPECT_EQ(service().video()->placementId, kVideo) << "the default placement";
}

}  // namespace
