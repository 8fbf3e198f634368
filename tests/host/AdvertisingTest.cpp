// The advertising service: readiness after a delay, the simulated video, scripted outcomes, and
// events delivered only during the frame step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Advertising.h"
#include "support/WorldFixture.h"

namespace {

using host::ShowResult;
using testing_support::WorldFixture;

/// Writes down every event it hears, as text.
struct Recorder : host::AdvertisingListener {
    // One entry per event in order of arrival, such as "finished coins Skipped", so a single
    // comparison covers kind, placement, result and order.
    std::vector<std::string> heard;
    void OnAdReady(std::string_view p) override { heard.push_back("ready " + std::string(p)); }
    void OnAdStarted(std::string_view p) override { heard.push_back("started " + std::string(p)); }
    void OnAdFinished(std::string_view p, ShowResult r) override {
        // Indexed by the value of the result, so the order here must follow the enumerators of
        // ShowResult.
        const char* names[] = {"Failed", "Skipped", "Finished"};
        heard.push_back("finished " + std::string(p) + " " + names[static_cast<int>(r)]);
    }
    void OnAdError(std::string_view m) override { heard.push_back("error " + std::string(m)); }
};

// Fixture with two placements and short times: ready after 0.5 s, a video of 2 s, skippable after
// 1 s. The waits in the tests are chosen just under or over these values, so changing one means
// checking them all.
class AdvertisingTest : public WorldFixture {
protected:
    AdvertisingTest() {
        host::AdvertisingConfig config;
        config.placements = {"rewardedVideo", "coins"};
        config.defaultPlacement = "rewardedVideo";
        config.readySeconds = 0.5f;
        config.videoSeconds = 2.0f;
        config.skipAfterSeconds = 1.0f;
        ads().Configure(config);
        ads().AddListener(&rec);
    }
    // The service belongs to the world in the base class, which outlives `rec`; without this it
    // would keep a pointer to a destroyed listener.
    ~AdvertisingTest() override { ads().RemoveListener(&rec); }
    host::Advertising& ads() { return world().advertising(); }
    Recorder rec;
};

TEST_F(AdvertisingTest, PlacementsBecomeReadyAShortWhileAfterInitialising) {
    EXPECT_TRUE(ads().isSupported());
    EXPECT_FALSE(ads().isInitialized());
    // Twice the ready delay passes without an event, so the delay counts from Initialize and not
    // from Configure.
    Advance(1.0f);
    EXPECT_TRUE(rec.heard.empty()) << "nothing before initialising";
    ads().Initialize("1234567", true);
    EXPECT_TRUE(ads().isInitialized());
    EXPECT_EQ(ads().gameId(), "1234567");
    EXPECT_TRUE(ads().testMode());
    ads().Initialize("7654321", false);
    EXPECT_EQ(ads().gameId(), "1234567") << "a second initialise changes nothing";
    // 0.4 s is short of the 0.5 s delay; the next 0.2 s carries it past.
    Advance(0.4f);
    EXPECT_FALSE(ads().IsReady("coins"));
    Advance(0.2f);
    EXPECT_TRUE(ads().IsReady("coins"));
    EXPECT_FALSE(ads().IsReady("unknown"));
    // One event for each placement, in the order of the configuration.
    EXPECT_EQ(rec.heard, (std::vector<std::string>{"ready rewardedVideo", "ready coins"}));
}

TEST_F(AdvertisingTest, AVideoRunsItsLengthOrIsSkippedAndThePlacementComesBackLater) {
    ads().Initialize("1234567", false);
    Advance(0.6f);
    rec.heard.clear();

    // Show takes effect on the state at once, with the video present and the placement no longer
    // ready, while its event stays queued until the next step.
    ads().Show("coins");
    EXPECT_TRUE(rec.heard.empty()) << "events wait for the frame step";
    EXPECT_FALSE(ads().IsReady("coins"));
    ASSERT_NE(ads().video(), nullptr);
    EXPECT_EQ(ads().video()->placementId, "coins");
    EXPECT_FALSE(ads().Skip()) << "not yet skippable";
    Step();
    EXPECT_EQ(rec.heard, std::vector<std::string>{"started coins"});
    // About 1.5 s into the 2 s video. That is longer than the ready delay, so the delay cannot
    // have been counted from Show.
    Advance(1.5f);
    EXPECT_FALSE(ads().IsReady("coins")) << "not ready again while its own video plays";
    // Passes the 2 s mark, which ends the video; the ready delay starts only now, and the 0.6 s
    // below covers it.
    Advance(0.5f);
    EXPECT_EQ(ads().video(), nullptr);
    Advance(0.6f);
    EXPECT_EQ(rec.heard, (std::vector<std::string>{"started coins", "finished coins Finished", "ready coins"}))
        << "ready once, the ready delay after the video";

    ads().Show();  // the default placement
    // Just past the 1 s after which skipping is allowed, leaving about 0.9 s of the video.
    Advance(1.1f);
    ASSERT_NE(ads().video(), nullptr);
    EXPECT_TRUE(ads().video()->canSkip());
    EXPECT_LT(ads().video()->secondsLeft(), 1.0f);
    EXPECT_TRUE(ads().Skip());
    Step();
    EXPECT_EQ(rec.heard.back(), "finished rewardedVideo Skipped");
}

TEST_F(AdvertisingTest, ShowingWhatIsNotReadyFailsAtOnce) {
    ads().Show("coins");
    Step();
    EXPECT_EQ(rec.heard, std::vector<std::string>{"finished coins Failed"}) << "before initialising";
    ads().Initialize("1234567", false);
    Advance(0.6f);
    rec.heard.clear();
    ads().Show("nowhere");
    ads().Show("coins");
    // This placement is ready itself; it fails because one video is already running. The failure
    // is queued behind the start of the coins video, so events keep the order of the calls.
    ads().Show("rewardedVideo");  // while the coins video plays
    Step();
    EXPECT_EQ(rec.heard, (std::vector<std::string>{"finished nowhere Failed", "started coins",
                                                   "finished rewardedVideo Failed"}));
}

TEST_F(AdvertisingTest, ScriptedOutcomesAndErrorsReplaceTheVideo) {
    ads().Initialize("1234567", false);
    // Makes the placement ready without the delay, and queues a ready event as well.
    ads().SetReady("coins", true);
    // Each Show uses up one scripted outcome in the order given: the first is skipped, the second
    // ends in the error. No video runs, so start and finish arrive in the same step.
    ads().ScriptResult(ShowResult::Skipped);
    ads().ScriptError("no fill");
    ads().Show("coins");
    Step();
    EXPECT_EQ(rec.heard, (std::vector<std::string>{"ready coins", "started coins", "finished coins Skipped"}));
    EXPECT_EQ(ads().video(), nullptr);
    // The first Show used up the readiness, so it is set again for the second.
    ads().SetReady("coins", true);
    ads().Show("coins");
    Step();
    EXPECT_EQ(rec.heard.back(), "error no fill");
    ads().SetReady("coins", false);
    EXPECT_FALSE(ads().IsReady("coins"));
}

TEST_F(AdvertisingTest, AListenerMayWithdrawWhileEventsAreDelivered) {
    struct Leaver : Recorder {
        host::Advertising* ads = nullptr;
        void OnAdReady(std::string_view p) override {
            Recorder::OnAdReady(p);
            ads->RemoveListener(this);
        }
    } leaver;
    leaver.ads = &ads();
    // Taken out and added again so that `leaver` comes first in the list. Its removal in the
    // middle of a delivery must not make the service pass over the listener behind it.
    ads().RemoveListener(&rec);
    ads().AddListener(&leaver);
    ads().AddListener(&rec);
    ads().Initialize("1234567", false);
    Advance(0.6f);
    EXPECT_EQ(leaver.heard, std::vector<std::string>{"ready rewardedVideo"}) << "gone after its first event";
    EXPECT_EQ(rec.heard, (std::vector<std::string>{"ready rewardedVideo", "ready coins"}));
}

TEST_F(AdvertisingTest, AnUnsupportedServiceNeverInitialisesAndTheBannerFollowsItsCalls) {
    ads().SetSupported(false);
    ads().Initialize("1234567", false);
    EXPECT_FALSE(ads().isInitialized());
    // The banner has a state of its own: it shows even though the service is unsupported and was
    // not initialised.
    ads().ShowBanner("rewardedVideo");
    EXPECT_TRUE(ads().bannerShown());
    EXPECT_EQ(ads().bannerPlacement(), "rewardedVideo");
    ads().HideBanner();
    EXPECT_FALSE(ads().bannerShown());
}

}  // namespace
