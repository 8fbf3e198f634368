// The game around the run, walked as a player would with keys, buttons and pointers: the splash,
// the menu and its screens, a run with pause, hold-to-fire and the touch stick, the results and the
// advert offer, the settings and their keeping, and a second load of the game scene.
#include "app/ui/FrontEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>
#include <type_traits>
#include <utility>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/data/GameData.h"
#include "app/scene/Boot.h"
#include "app/ui/ShipControls.h"
#include "core/GameManager.h"
#include "enemies/Wave.h"
#include "enemies/AllWaves.h"
#include "enemies/EnemyEntity.h"
#include "app/ui/BossAlert.h"
#include "core/PoolKeys.h"
#include "core/PoolingSystem.h"
#include "host/Advertising.h"
#include "host/AudioClip.h"
#include "host/AudioSource.h"
#include "host/Button.h"
#include "host/CloneName.h"
#include "host/Collider2D.h"
#include "host/FramePacer.h"
#include "host/GameObject.h"
#include "host/Image.h"
#include "host/MenuNavigator.h"
#include "host/RectTransform.h"
#include "host/SceneManager.h"
#include "host/Selectable.h"
#include "host/Slider.h"
#include "host/Sprite.h"
#include "host/StoredSettings.h"
#include "host/Screen.h"
#include "host/Text.h"
#include "host/TextMarkup.h"
#include "host/Toggle.h"
#include "host/World.h"
#include "host/sdl/SdlSession.h"
#include "host/sdl/SdlWidgetDrawer.h"
#include "player/PlayerShip.h"
#include "progression/AdManager.h"
#include "player/PlayerShipData.h"
#include "presentation/AudioPlayer.h"
#include "presentation/CoinsEarnedMk3.h"
#include "presentation/MixLevels.h"
#include "presentation/MusicController.h"
#include "presentation/SettingsMenu.h"
#include "presentation/TutorialSlides.h"
#include "enemies/EnemySpawner.h"
#include "host/Animator.h"
#include "host/AudioMixer.h"
#include "host/AudioSystem.h"
#include "host/Transform.h"
#include "presentation/AudioPlayer.h"
#include "presentation/UIController.h"
#include "progression/RealDebug.h"
#include "progression/StoreMk2.h"
#include "support/ShippedData.h"
#include "support/WorldFixture.h"

namespace {

using host::InputEvent;
using host::Key;
using host::PadButton;
using Phase = FrontEnd::Phase;
using Panel = FrontEnd::Panel;

// Names the argument at the call: Boot(kDeveloper) says more than Boot(true).
constexpr bool kDeveloper = true;

// Drives the front end through input events and whole frames, then reads the state of the game and
// its widgets. Boot must come first in a test that uses front(), since it is what sets front_.
class FrontEndTest : public testing_support::WorldFixture {
protected:
    // The game data is fetched once for the suite and shared by its tests through a pointer, so a
    // test should change the world or the manager, not this data.
    static void SetUpTestSuite() { data_ = &testing_support::ShippedData(); }

    /// The game as a player starts it: the splash, skipped by a key, then the menu. `developer`
    /// is the game of `--dev`, whose Backspace ends the run.
    void Boot(bool developer = false) {
        // Name lookup before `::` skips functions, so `Boot::` finds the scene starter and not
        // this method of the same name.
        Boot::Start(world(), data_, false, developer);
        Step(3);
        ASSERT_EQ(world().scenes().activeScene(), 0) << "the splash comes first";
        // Tap also steps one frame, and the scene change has to be done within it: scene 0 is the
        // splash and scene 1 the game.
        Tap(Key::Space);
        ASSERT_EQ(world().scenes().activeScene(), 1);
        // The front end belongs to the scene just loaded, so it is looked up after these frames
        // and not before.
        Step(2);
        front_ = FrontEnd::Find(world());
        ASSERT_NE(front_, nullptr);
        ASSERT_EQ(front_->phase(), Phase::Menu);
    }
    // Reads the global on each call, so it follows the manager across a Restart. front() below
    // returns a cached pointer instead, which has to be looked up again after a restart or a scene
    // load.
    GameManager& gm() { return *GameManager::gManager; }
    FrontEnd& front() { return *front_; }
    // `after` counts the frames stepped from the press on. Tests pass 130 after the debug kill: at
    // 60 frames a second that is about 2.17 s, just past the two seconds before the results.
    void Tap(Key k, int after = 1) {
        world().input().TapKey(k);
        Step(after);
    }
    // Press and release fall in separate frames, so the game sees the button held for one frame
    // and let go in the next. The call therefore costs two frames, not one.
    void Button(PadButton b) {
        world().input().Feed(InputEvent::ButtonDown(b));
        Step();
        world().input().Feed(InputEvent::ButtonUp(b));
        Step();
    }
    /// Moves the focus of `screen` to a widget, as a mouse pointing at it does, and confirms it
    /// once the screen takes choices (a moment after it opened).
    void Choose(const BuiltScreen& screen, const std::string& id, int index = -1) {
        // An index of -1 stands for a widget that is single on its screen. Repeated ones, such as
        // the cards of the hangar, are told apart by id and index.
        const Widget& w = index < 0 ? screen.Get(id) : screen.Get(id, index);
        ASSERT_NE(w.selectable, nullptr) << id;
        ASSERT_NE(screen.navigator, nullptr);
        // Waiting must come before the confirm, because a screen that has just opened ignores
        // choices for a moment and the Return would be lost.
        Settle(screen);
        screen.navigator->Focus(w.selectable);
        Tap(Key::Return);
    }
    /// Steps until `screen` takes choices.
    void Settle(const BuiltScreen& screen) {
        // Gives up after 60 frames without reporting it, so a screen that does not settle shows as
        // a failure in the caller's next check. A screen without a navigator returns at once.
        for (int i = 0; i < 60 && screen.navigator && !screen.navigator->choosing(); ++i) Step();
    }
    /// New lasers over `frames` frames: each laser is counted once, when it goes active.
    int LasersOver(int frames) {
        // Lasers come from a pool and are reused, so counting objects would not count shots. The
        // first pass records which are already flying, and a shot is then a change from inactive
        // to active between two frames.
        std::map<const host::GameObject*, bool> was;
        const std::string name = host::CloneName(pool_keys::kDefaultLaser);
        for (const auto& o : world().objects())
            if (o->name() == name) was[o.get()] = o->activeInHierarchy();
        int fired = 0;
        for (int i = 0; i < frames; ++i) {
            Step();
            for (const auto& o : world().objects()) {
                if (o->name() != name) continue;
                const bool now = o->activeInHierarchy();
                // An object created after the first pass is not in the map yet. operator[] inserts
                // false for it, so a new laser that is active counts as fired the first time it is
                // seen.
                if (now && !was[o.get()]) ++fired;
                was[o.get()] = now;
            }
        }
        return fired;
    }

    // The sound tests below derive from this class and set the same static pointer to other data.
    // That works because each suite sets it before its own tests run.
    static GameData* data_;
    FrontEnd* front_ = nullptr;
};

GameData* FrontEndTest::data_ = nullptr;

TEST_F(FrontEndTest, TheWholeLoopWithTheKeyboardAndASaveThatKeepsIt) {
    Boot(kDeveloper);
    // 600 coins cover the one purchase at 500 and leave 100, which is checked after the question
    // is answered.
    gm().coins = 600;
    // The hangar: buy the odyssey (500) and equip it.
    Choose(front().menu, "hangar");
    ASSERT_EQ(front().panel(), Panel::Hangar);
    Choose(front().hangar, "buy", 1);
    EXPECT_FALSE(gm().odyssey) << "a purchase asks first";
    Choose(front().purchase, "yes");
    EXPECT_TRUE(gm().odyssey);
    EXPECT_EQ(gm().coins, 100);
    EXPECT_FALSE(front().hangar.Get("buy", 1).object->activeSelf());
    Choose(front().hangar, "equip", 1);
    EXPECT_EQ(gm().currentlyEquippedShip, 1);
    EXPECT_TRUE(front().hangar.Get("equipped", 1).object->activeSelf());
    Tap(Key::Escape);
    EXPECT_EQ(front().panel(), Panel::None);
    // Play with the equipped ship; pause and resume.
    Choose(front().menu, "play");
    ASSERT_EQ(front().phase(), Phase::Running);
    // The ship chosen in the hangar must reach the run: index 1 in allShips is the odyssey just
    // equipped.
    EXPECT_EQ(gm().playerScript->pShipData, gm().allShips[1]);
    Step(30);
    Tap(Key::P);
    EXPECT_EQ(front().phase(), Phase::Paused);
    // A paused game keeps a tiny time scale instead of 0, while the world's own speed does drop to
    // 0. Both must return when the run resumes.
    EXPECT_FLOAT_EQ(world().time().timeScale(), 0.0001f);
    EXPECT_FLOAT_EQ(gm().worldSpeed, 0.0f);
    Tap(Key::Escape);
    EXPECT_EQ(front().phase(), Phase::Running);
    EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f);
    // Die (the debug kill): two seconds later the tally, which credits its reward at once.
    Step(60);
    // Taken before the kill, since the reward is credited when the tally opens and not when the
    // player goes on.
    const int before = gm().coins;
    Tap(Key::Backspace);
    Step(130);
    ASSERT_EQ(front().phase(), Phase::Results);
    const int reward = gm().coins - before;
    EXPECT_GT(reward, 0);
    // Backspace on the results screen credits nothing a second time.
    Tap(Key::Backspace);
    // Long enough for a second tally to have opened, had the key started one.
    Step(130);
    EXPECT_EQ(gm().coins, before + reward);
    // Continue: the advert offer; watch the advert to its end.
    Tap(Key::Return);
    ASSERT_EQ(front().phase(), Phase::Advert);
    Step(120);  // the placement becomes ready
    // The clip and, below, its position are remembered so that the test can tell a song that waits
    // from one that was stopped and started again.
    const host::AudioClip* song = gm().musicAsource->clip;
    ASSERT_TRUE(gm().musicAsource->isPlaying());
    Choose(front().advert, "watch");
    ASSERT_NE(world().advertising().video(), nullptr);
    // The advert plays its own jingle from the frame it shows; the run's song waits where it was.
    Step();
    ASSERT_NE(front().advertMusic, nullptr);
    EXPECT_TRUE(front().advertMusic->isPlaying());
    EXPECT_STREQ(front().advertMusic->mixerGroup, MixLevels::kMusicGroup);
    EXPECT_FALSE(gm().musicAsource->isPlaying());
    const float waitedAt = gm().musicAsource->time();
    const int beforeAdvert = gm().coins;
    Step(120);
    // Exact equality is meant: after 120 frames of advert the song must not have moved at all, so
    // playing on in silence would fail.
    EXPECT_EQ(gm().musicAsource->time(), waitedAt);
    EXPECT_EQ(gm().musicAsource->clip, song);
    // Fifteen more seconds on top of the two already stepped take the video past its end.
    Step(15 * 60);
    EXPECT_EQ(world().advertising().video(), nullptr);
    // The base is the balance taken after the advert had started, so the run's reward is not
    // counted again in these 50 coins.
    EXPECT_EQ(gm().coins, beforeAdvert + 50);
    EXPECT_EQ(front().phase(), Phase::Menu) << "back to the menu after the advert";
    EXPECT_FALSE(front().advertMusic->isPlaying());
    EXPECT_TRUE(gm().musicAsource->isPlaying()) << "the menu's song";
    EXPECT_EQ(gm().musicAsource->clip, gm().musicController->menuMusic);
    // Going back to the menu also clears the distance of the run that ended.
    EXPECT_EQ(gm().currentSessionDistanceTraveled, 0.0f);
    // Quit from the menu: Escape asks first.
    Tap(Key::Escape);
    EXPECT_EQ(front().panel(), Panel::Quit);
    EXPECT_FALSE(front().quitRequested());
    Tap(Key::Escape);
    EXPECT_EQ(front().panel(), Panel::None) << "back out of the question";
    Tap(Key::Escape);
    // The question was opened by the Escape just before and does not take a choice yet; without
    // the wait the Return would be ignored.
    Settle(front().quit);
    Tap(Key::Return);  // the question's first button: Quit
    EXPECT_TRUE(front().quitRequested());
    // Copied before the world is shut down, to compare with what the next start loads from the
    // save.
    const int coins = gm().coins;
    world().Quit();
    // The save holds the purchase, the equipped ship and the rewards.
    Restart();
    // Boot has to follow Restart: it starts the game in the new world and points front_ at the new
    // front end.
    Boot();
    EXPECT_TRUE(gm().odyssey);
    EXPECT_EQ(gm().currentlyEquippedShip, 1);
    EXPECT_EQ(gm().coins, coins);
}

TEST_F(FrontEndTest, TheAdvertOfferDeclinedGoesBackToTheMenuAndArmsTheChest) {
    Boot(kDeveloper);
    Choose(front().menu, "play");
    // Three dailies complete by the end of the run: the return to the menu arms the chest.
    for (float* goal : {&gm().daily1Goal, &gm().daily2Goal, &gm().daily3Goal}) *goal = 0.0f;
    Tap(Key::Backspace);
    Step(130);
    ASSERT_EQ(front().phase(), Phase::Results);
    Settle(front().results);
    Tap(Key::Return);
    ASSERT_EQ(front().phase(), Phase::Advert);
    Button(PadButton::B);  // No thanks
    EXPECT_EQ(front().phase(), Phase::Menu);
    EXPECT_TRUE(gm().completed3Dailies);
    Choose(front().menu, "dailies");
    // The balance is read after the run's reward has been paid, so the difference below is the
    // chest alone.
    const int before = gm().coins;
    Choose(front().dailies, "chest");
    EXPECT_EQ(gm().coins, before + gm().dailyChestRewardAmount);
    EXPECT_TRUE(gm().openedChest);
    EXPECT_FALSE(front().dailies.Get("chest").selectable->usable()) << "an opened chest cannot be opened again";
}

TEST_F(FrontEndTest, TheDailiesCompletedBarShowsTheShareOfTheThree) {
    Boot();
    // Pairs of pointers to progress and goal, so one loop can set the three dailies, which the
    // manager keeps in separately named members.
    std::array<std::pair<float*, float*>, 3> slots = {std::pair{&gm().daily1Progress, &gm().daily1Goal},
                                                     std::pair{&gm().daily2Progress, &gm().daily2Goal},
                                                     std::pair{&gm().daily3Progress, &gm().daily3Goal}};
    const Widget& bar = front().dailies.Get("threeBar");
    ASSERT_NE(bar.slider, nullptr);
    for (int done = 0; done <= 3; ++done) {
        SCOPED_TRACE(done);
        // The first `done` dailies are filled to their goal and the rest set to 0. With done = 2
        // the text must read "2/3" and the bar stand at 0.6667.
        for (int i = 0; i < 3; ++i) *slots[static_cast<size_t>(i)].first = i < done ? *slots[static_cast<size_t>(i)].second : 0.0f;
        Choose(front().menu, "dailies");
        ASSERT_EQ(front().panel(), Panel::Dailies);
        EXPECT_EQ(front().dailies.Get("threeText").text->text(), std::to_string(done) + "/3");
        EXPECT_NEAR(bar.slider->normalizedValue(), static_cast<float>(done) / 3.0f, 1e-6f);
        // Closing the screen is part of the round: the next one opens it again from the menu, and
        // the new numbers are read from that opening.
        Tap(Key::Escape);
    }
}

TEST_F(FrontEndTest, AHangarPurchaseAsksFirstAndTheFocusStaysOnItsCard) {
    Boot();
    gm().coins = 2000;
    Choose(front().menu, "hangar");
    // The hangar's navigator is kept by reference because the focus is followed over several
    // purchases, including while the question lies over the hangar.
    host::MenuNavigator& hangar = *front().hangar.navigator;
    EXPECT_EQ(hangar.focused(), front().hangar.Get("equipped", 0).selectable) << "the first card's button";
    Tap(Key::Right);
    ASSERT_EQ(hangar.focused(), front().hangar.Get("buy", 1).selectable) << "the hangar's first offer";
    Settle(front().hangar);
    // Four confirms, one move to Yes in the question: one ship bought, and equipped.
    Tap(Key::Return);
    ASSERT_TRUE(front().purchase.root->activeSelf());
    EXPECT_EQ(front().purchase.Get("question").text->text(), "Buy Odyssey for 500 coins?");
    EXPECT_EQ(front().purchase.navigator->focused(), front().purchase.Get("no").selectable) << "No first";
    // The question opened one frame ago and still ignores choices, so a double press on Buy cannot
    // answer it.
    Tap(Key::Return);  // pressed again at once: no choice on the question
    EXPECT_TRUE(front().purchase.root->activeSelf());
    Settle(front().purchase);
    // The focus rests on No, and one move to the left reaches Yes.
    Tap(Key::Left);
    Tap(Key::Return);
    EXPECT_FALSE(front().purchase.root->activeSelf());
    EXPECT_TRUE(gm().odyssey);
    EXPECT_EQ(gm().coins, 1500);
    // Buy, equip and equipped are three widgets in the same place on a card. When the purchase
    // hides the focused one, the focus must pass to the one that takes its place, or the next
    // confirm would act elsewhere.
    ASSERT_EQ(hangar.focused(), front().hangar.Get("equip", 1).selectable) << "the card's button now reads Equip";
    EXPECT_EQ(hangar.focused()->GetComponent<host::Text>()->text(), "Equip");
    Settle(front().hangar);
    Tap(Key::Return);
    EXPECT_EQ(gm().currentlyEquippedShip, 1);
    ASSERT_EQ(hangar.focused(), front().hangar.Get("equipped", 1).selectable);
    EXPECT_EQ(hangar.focused()->GetComponent<host::Text>()->text(), "Equipped");
    // Starts at 2 because ship 0 is owned from the start and ship 1 was just bought.
    for (int i = 2; i < GameManager::kShipCount; ++i) EXPECT_FALSE(gm().OwnsShip(i)) << i;
    EXPECT_EQ(gm().coins, 1500);
    // Confirms alone on the next offer buy nothing: the question opens on No.
    Tap(Key::Right);
    ASSERT_EQ(hangar.focused(), front().hangar.Get("buy", 2).selectable);
    // Presses alternate between opening the question and answering No, and the 20 frames give each
    // screen time to take the next one. The even count leaves the question closed.
    for (int press = 0; press < 4; ++press) {
        Tap(Key::Return);
        Step(20);
    }
    EXPECT_FALSE(gm().phantom);
    EXPECT_EQ(gm().coins, 1500);
    EXPECT_EQ(hangar.focused(), front().hangar.Get("buy", 2).selectable) << "back on the card asked about";
    // Escape leaves the question, and a second Escape the hangar.
    Tap(Key::Return);
    ASSERT_TRUE(front().purchase.root->activeSelf());
    // The question and the hangar are separate layers: this first Escape may close the question
    // alone, and the panel stays the hangar.
    Tap(Key::Escape);
    EXPECT_FALSE(front().purchase.root->activeSelf());
    EXPECT_EQ(front().panel(), Panel::Hangar);
    Tap(Key::Escape);
    EXPECT_EQ(front().panel(), Panel::None);
}

TEST_F(FrontEndTest, EveryScreenOpensOnItsFirstChoiceAndARestingPointerMovesNothing) {
    // The mouse rests over Dailies in the middle of the window from the start.
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerMove, 0, 640, 378));
    Boot(kDeveloper);
    const auto focused = [](const BuiltScreen& s) { return s.navigator ? s.navigator->focused() : nullptr; };
    EXPECT_EQ(focused(front().menu), front().menu.Get("play").selectable);
    // Ties a menu button to the screen it opens and to the widget that must have the focus there.
    // "equipped0" is the indexed widget written as one id.
    struct Case {
        const char* button;
        const BuiltScreen* screen;
        const char* first;
    };
    for (const Case& c : {Case{"hangar", &front().hangar, "equipped0"}, Case{"dailies", &front().dailies, "back"},
                          Case{"settings", &front().settings, "volume"}, Case{"tutorial", &front().tutorial, "next"},
                          Case{"quit", &front().quit, "yes"}}) {
        SCOPED_TRACE(c.button);
        Choose(front().menu, c.button);
        EXPECT_EQ(focused(*c.screen), c.screen->Get(c.first).selectable);
        // Moved elsewhere and closed, it opens on its first choice again.
        Tap(Key::Down);
        Tap(Key::Escape);
        Choose(front().menu, c.button);
        EXPECT_EQ(focused(*c.screen), c.screen->Get(c.first).selectable);
        Tap(Key::Escape);
        ASSERT_EQ(front().panel(), Panel::None);
        // The menu behaves differently from the screens it opens: it comes back to the button that
        // was used, not to its first one.
        EXPECT_EQ(focused(front().menu), front().menu.Get(c.button).selectable) << "the menu keeps its place";
    }
    // Enter on the menu with the pointer still resting there: Play.
    front().menu.navigator->FocusFirst();
    Settle(front().menu);
    Tap(Key::Return);
    ASSERT_EQ(front().phase(), Phase::Running);
    Tap(Key::Escape);
    EXPECT_EQ(focused(front().pause), front().pause.Get("resume").selectable);
    Tap(Key::Escape);
    Tap(Key::Backspace, 130);
    ASSERT_EQ(front().phase(), Phase::Results);
    EXPECT_EQ(focused(front().results), front().results.Get("continue").selectable);
}

TEST_F(FrontEndTest, TheAdvertOfferOpensOnNoThanksAndWatchingIsAChoiceOfItsOwn) {
    Boot(kDeveloper);
    const host::Text& notice = *front().menu.Get("notice").text;
    // Plays for a second so there is distance to reward, then ends the run by the debug key, which
    // is why this test boots in developer mode.
    auto endRun = [&] {
        Choose(front().menu, "play");
        Step(60);
        Tap(Key::Backspace, 130);
        ASSERT_EQ(front().phase(), Phase::Results);
    };
    // Confirm mashed from the tally on: the offer opens on No thanks, and the mashing declines it.
    gm().canWatchAds = true;
    endRun();
    const int coins = gm().coins;
    bool offered = false;
    // One press in three frames for at most 120 presses, as someone hammering the key would. The
    // presses cross the tally, the change of screen and the offer, and the loop stops as soon as
    // the menu is back.
    for (int i = 0; i < 120 && front().phase() != Phase::Menu; ++i) {
        // The focus is checked just once, on the first pass that finds the offer open, before the
        // next press can change anything.
        if (front().phase() == Phase::Advert && !offered) {
            offered = true;
            EXPECT_EQ(front().advert.navigator->focused(), front().advert.Get("skip").selectable);
        }
        Tap(Key::Return, 3);
    }
    EXPECT_TRUE(offered);
    EXPECT_EQ(front().phase(), Phase::Menu);
    // The confirm must not carry over from the tally into the offer; the unchanged balance and the
    // notice say the same from two other sides.
    EXPECT_EQ(world().advertising().video(), nullptr) << "no advert started by a carried-over confirm";
    EXPECT_EQ(gm().coins, coins);
    EXPECT_EQ(notice.text(), "No advert watched: nothing was paid.");

    // Watched to its end: "+50" and the coin sound; Skip never took the focus.
    gm().canWatchAds = true;
    endRun();
    Choose(front().results, "continue");
    ASSERT_EQ(front().phase(), Phase::Advert);
    Step(120);  // the placement becomes ready
    const int beforeWatch = gm().coins;
    Choose(front().advert, "watch");
    ASSERT_NE(world().advertising().video(), nullptr);
    const Widget& skip = front().advert.Get("videoSkip");
    bool skipShown = false;
    // The limit of 16 seconds keeps a video that does not end from hanging the test; normally the
    // loop leaves when the video is gone.
    for (int i = 0; i < 16 * 60 && world().advertising().video(); ++i) {
        Step();
        // Remembers that the button was seen, because by the end of the loop the video and its
        // button are gone again.
        skipShown = skipShown || skip.object->activeSelf();
        ASSERT_FALSE(skip.selectable->focused) << "frame " << i;
    }
    EXPECT_TRUE(skipShown);
    // One more frame lets the front end notice that the video has ended and go back to the menu.
    Step();
    EXPECT_EQ(front().phase(), Phase::Menu);
    // The amount comes from the loaded data, so a change of the reward there does not break the
    // test.
    const int amount = front().adManager->coinPerAdAfterRun;  // the data's
    EXPECT_EQ(gm().coins, beforeWatch + amount);
    EXPECT_EQ(notice.text(), "+" + std::to_string(amount) + " coins");
    // The sound is looked for among the one-shots still playing, so this check has to stay close
    // to the frame of the payment.
    const auto& shots = gm().aPlayer->aSource->oneShots();
    EXPECT_TRUE(std::any_of(shots.begin(), shots.end(), [&](const host::AudioSource::OneShot& s) {
        return s.clip && s.clip == gm().aPlayer->coinSfx;
    })) << "with the coin sound";

    // Skipped: nothing paid, and it says so.
    gm().canWatchAds = true;
    // Clears the wait that the advert watched above started, so that another offer can follow
    // straight away.
    gm().countingAdTimer = false;
    endRun();
    const int before = gm().coins;
    Choose(front().results, "continue");
    ASSERT_EQ(front().phase(), Phase::Advert);
    Step(120);
    Choose(front().advert, "watch");
    ASSERT_NE(world().advertising().video(), nullptr);
    // Waits for the skip button to appear, since Choose needs it on screen to confirm it.
    for (int i = 0; i < 16 * 60 && !skip.object->activeSelf(); ++i) Step();
    Choose(front().advert, "videoSkip");
    Step(3);
    EXPECT_EQ(world().advertising().video(), nullptr);
    EXPECT_EQ(front().phase(), Phase::Menu);
    EXPECT_EQ(gm().coins, before);
    EXPECT_EQ(notice.text(), "Advert skipped: nothing was paid.");
    // The notice goes when the player goes on.
    Choose(front().menu, "hangar");
    EXPECT_EQ(notice.text(), "");
}

TEST_F(FrontEndTest, TheTutorialNamesTheControlsAsBoundForTheDeviceInUse) {
    Boot();
    // Steer up's and fire's first keys become I and K in the settings.
    Choose(front().menu, "settings");
    // The id picks the column and the index the action: "key0" is the first key, row 0 is steer up
    // and row 2 is fire.
    Choose(front().settings, "key0", 0);
    Tap(Key::I);
    Choose(front().settings, "key0", 2);
    Tap(Key::K);
    ASSERT_EQ(world().input().bindings().key(host::Action::SteerUp, 0), Key::I);
    ASSERT_EQ(world().input().bindings().key(host::Action::Fire, 0), Key::K);
    Tap(Key::Escape);
    EXPECT_NE(front().menu.Get("prompt").text->text().find("|I]]"), std::string::npos)
        << "the menu moves by the steer keys as bound: " << front().menu.Get("prompt").text->text();
    Choose(front().menu, "tutorial");
    const auto page = [&](int i) { return front().tutorial.Get("page", i).text->text(); };
    EXPECT_EQ(page(0), "Steer with I/↓ or W/S, or drag on the left half of the screen.");
    EXPECT_EQ(page(1), "Hold K or J, or the right half of the screen, to fire.");
    EXPECT_EQ(page(2), "Enemies drop coins: fly through them. Coins buy ships in the hangar. Complete all three daily "
                       "challenges to open the chest. Esc or P pauses.");
    // A controller's button: the pages name its buttons.
    Button(PadButton::DpadDown);
    EXPECT_EQ(page(0), "Steer with the d-pad or the left stick, or drag on the left half of the screen.");
    EXPECT_EQ(page(1), "Hold A or RT, or the right half of the screen, to fire.");
    EXPECT_EQ(page(2), "Enemies drop coins: fly through them. Coins buy ships in the hangar. Complete all three daily "
                       "challenges to open the chest. Start pauses.");
    // Back on the keyboard: its pages, as composed for the keys now bound.
    Tap(Key::Left);
    EXPECT_EQ(page(0), "Steer with I/↓ or W/S, or drag on the left half of the screen.");
    EXPECT_EQ(page(1), "Hold K or J, or the right half of the screen, to fire.");
}

TEST_F(FrontEndTest, EveryTextOfEveryScreenFitsItsBoxAt1280x720) {
    std::string error;
    // Whether a text fits is known only to the drawer that measures it, so this test opens a real
    // drawing session, headless so that it needs no window.
    host::SdlSession::Options options;
    options.headless = true;
    const std::unique_ptr<host::SdlSession> sdl = host::SdlSession::Open(options, error);
    ASSERT_NE(sdl, nullptr) << error;
    Boot(kDeveloper);
    std::vector<std::string> cut;
    const auto look = [&](const std::string& where) {
        // The list of overflowing texts belongs to the frame drawn last, so each look draws first
        // and then collects.
        sdl->Draw(world());
        for (const host::Component* c : sdl->widgetDrawer().overflowing()) {
            const auto* t = c->GetComponent<host::Text>();
            cut.push_back(where + ": " + c->gameObject().name() + " \"" + (t ? t->text() : "") + "\"");
        }
    };
    // Device prompts differ in width, so a screen is looked at under both. The two presses also
    // move the focus, which does no harm because Choose sets it anew.
    const auto both = [&](const std::string& where) {  // with keyboard and controller prompts
        look(where + " (keyboard)");
        Button(PadButton::DpadLeft);
        look(where + " (controller)");
        Tap(Key::Left);
    };
    // The drawer tells a text too big for its box even at the smallest size.
    front().menu.Get("notice").text->SetText(std::string(300, 'W'));
    look("probe");
    ASSERT_EQ(cut.size(), 1u) << "the probe is found";
    cut.clear();
    // The longest words the screens show.
    front().menu.Get("notice").text->SetText("Advert skipped: nothing was paid.");
    both("menu");
    Choose(front().menu, "hangar");  // a new player: every offer out of reach
    both("hangar");
    // Enough for the ship asked about next; without the coins the question would not open and its
    // text would go unseen.
    gm().coins = 20000;
    Choose(front().hangar, "buy", 5);  // the longest name
    both("purchase question");
    // The first Escape closes the question and the second leaves the hangar, so that the next
    // choice is made on the menu.
    Tap(Key::Escape);
    Tap(Key::Escape);
    Choose(front().menu, "dailies");
    both("dailies");
    Tap(Key::Escape);
    Choose(front().menu, "settings");
    both("settings");
    Choose(front().settings, "pad0", 4);  // the longest question of the settings
    // Looked at once and not under both devices, because the screen is waiting for a button and
    // would take the one pressed to switch.
    look("settings, rebinding");
    // Cancels the rebinding. The Escape that follows can then close the settings instead of being
    // taken as an answer.
    Button(PadButton::B);
    Tap(Key::Escape);
    Choose(front().menu, "tutorial");
    // The tutorial has three pages, so the fourth round looks at the first page again after it has
    // come round.
    for (int i = 0; i < 4; ++i) {
        both("tutorial page " + std::to_string(i + 1));
        Choose(front().tutorial, "next");
    }
    // The first Escape leaves the tutorial, the second asks on the menu whether to quit.
    Tap(Key::Escape);
    Tap(Key::Escape);
    both("quit question");
    Tap(Key::Escape);
    Choose(front().menu, "play");
    Tap(Key::F3);
    both("HUD with the read-out");
    Tap(Key::F3);
    Tap(Key::Escape);
    both("pause");
    Tap(Key::Escape);
    Tap(Key::Backspace, 130);
    both("results");
    // The offer depends on this flag, and without the offer its texts and the video could not be
    // looked at.
    gm().canWatchAds = true;
    Choose(front().results, "continue");
    ASSERT_EQ(front().phase(), Phase::Advert);
    both("advert offer");
    Step(120);
    Choose(front().advert, "watch");
    Step(400);
    look("advert video");
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

TEST_F(FrontEndTest, HoldToFireGivesOneLaserPerCooldown) {
    Boot();
    Choose(front().menu, "play");
    Step(5);
    const float cooldown = gm().playerScript->coolDown;
    // The key stays down for the whole count, so the shots come from holding and not from repeated
    // presses.
    world().input().PressKey(Key::Space);
    const int frames = 120;
    const int fired = LasersOver(frames);
    world().input().ReleaseKey(Key::Space);
    // The cooldown timer restarts from 0 each time, so a shot takes ceil(cooldown / dt) frames,
    // plus the frame that fires.
    const int framesPerShot = static_cast<int>(std::ceil(cooldown * 60.0f - 1e-4f));
    // With 15 frames a shot, 120 frames must give at least 120 / 16 = 7 lasers and at most 120 /
    // 15 + 1 = 9. The extra one is the shot fired as the key goes down.
    EXPECT_GE(fired, frames / (framesPerShot + 1));
    EXPECT_LE(fired, frames / framesPerShot + 1);
    // Guards the two bounds: with a very long cooldown they would accept almost no shots and prove
    // nothing.
    EXPECT_GT(fired, 3);
    // A tap fires once; nothing more while nothing is held.
    Step(30);
    world().input().TapKey(Key::J);
    EXPECT_EQ(LasersOver(60), 1);
}

TEST_F(FrontEndTest, AControllerAndATouchFireAndSteerToo) {
    Boot();
    Settle(front().menu);
    Button(PadButton::A);  // Play has the focus
    ASSERT_EQ(front().phase(), Phase::Running);
    Step(30);
    // The trigger is fed as a press with no release, so it counts as held until the ButtonUp after
    // the count.
    world().input().Feed(InputEvent::ButtonDown(PadButton::RightTrigger));
    EXPECT_GT(LasersOver(60), 2);
    world().input().Feed(InputEvent::ButtonUp(PadButton::RightTrigger));
    Step(30);
    // The mouse's button on the right half fires, a finger on the left half steers from where it
    // went down.
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerDown, 0, 1000, 300));
    EXPECT_GT(LasersOver(60), 2);
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerUp, 0, 1000, 300));
    const float y0 = gm().playerScript->transform().position().y;
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerDown, 2, 200, 400));
    Step();
    // Screen y grows downwards and world y upwards, so moving from 400 to 300 is a drag up and the
    // ship's y must rise.
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerMove, 2, 200, 300));
    Step(20);
    EXPECT_GT(gm().playerScript->transform().position().y, y0 + 0.5f) << "dragged up: the ship climbs";
    EXPECT_TRUE(gm().playerScript->gettingTouchPosition);
    const auto* controls = world().Find("FrontEnd")->GetComponent<ShipControls>();
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->stickPointer(), 2);
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerUp, 2, 200, 300));
    Step();
    // -1 means that no pointer holds the stick. Letting go must also bring the steering back to 0,
    // or the ship would go on climbing.
    EXPECT_EQ(controls->stickPointer(), -1);
    EXPECT_FLOAT_EQ(gm().playerScript->vertical, 0.0f);
    // After a touch the keys still steer.
    const float y1 = gm().playerScript->transform().position().y;
    // Touch steering sets a state of its own on the ship; this makes sure that it does not lock
    // the keyboard out afterwards.
    world().input().PressKey(Key::S);
    Step(20);
    world().input().ReleaseKey(Key::S);
    EXPECT_LT(gm().playerScript->transform().position().y, y1 - 0.5f);
}

TEST_F(FrontEndTest, TheTouchStickIsDrawnWhereTheFingerWentDownAndReportsItsLean) {
    Boot();
    Choose(front().menu, "play");
    Step(5);
    const auto* controls = world().Find("FrontEnd")->GetComponent<ShipControls>();
    ASSERT_NE(controls, nullptr);
    const Widget& base = front().hud.Get("stickBase");
    const Widget& knob = front().hud.Get("stickKnob");
    // A rect is stored by its corner and size, while the stick is placed by its middle, so the two
    // have to be converted before they are compared.
    auto centre = [](const Widget& w) {
        return std::pair<float, float>{w.rect->x + w.rect->width * 0.5f, w.rect->y + w.rect->height * 0.5f};
    };
    using P = std::pair<float, float>;
    EXPECT_FALSE(base.object->activeSelf());
    // One event for each frame, so that the controls handle every step of a gesture by itself and
    // the checks see its result.
    auto feed = [&](InputEvent::Type t, int id, float x, float y) {
        world().input().Feed(InputEvent::Pointer(t, id, x, y));
        Step();
    };
    feed(InputEvent::Type::PointerDown, 0, 200, 400);  // the mouse's button on the left half
    EXPECT_EQ(controls->stickPointer(), 0);
    EXPECT_TRUE(base.object->activeSelf());
    EXPECT_TRUE(knob.object->activeSelf());
    // A finger that has gone down but not moved gives a lean of 0: the stick is measured from the
    // touch point and not from a fixed place on the screen.
    EXPECT_EQ(centre(base), (P{200.0f, 400.0f}));
    EXPECT_FLOAT_EQ(gm().playerScript->vertical, 0.0f);
    // Half the stick's travel up leans it half way up; the knob follows the finger.
    feed(InputEvent::Type::PointerMove, 0, 200, 400 - controls->stickTravel * 0.5f);
    EXPECT_FLOAT_EQ(gm().playerScript->vertical, 0.5f);
    EXPECT_EQ(centre(knob), (P{200.0f, 400 - controls->stickTravel * 0.5f}));
    EXPECT_EQ(centre(base), (P{200.0f, 400.0f})) << "the base stays where the finger went down";
    // Far below the touch point, 300 down from where it began, the lean is full down and reads
    // exactly -1.
    feed(InputEvent::Type::PointerMove, 0, 200, 700);
    EXPECT_FLOAT_EQ(gm().playerScript->vertical, -1.0f);
    // A finger on the left half does not take the stick the mouse holds.
    feed(InputEvent::Type::PointerDown, 3, 100, 100);
    EXPECT_EQ(controls->stickPointer(), 0);
    feed(InputEvent::Type::PointerUp, 3, 100, 100);
    feed(InputEvent::Type::PointerUp, 0, 200, 700);
    EXPECT_EQ(controls->stickPointer(), -1);
    // The middle of the screen belongs to the right half: it fires.
    feed(InputEvent::Type::PointerDown, 1, 640, 300);
    EXPECT_TRUE(controls->firing());
    EXPECT_EQ(controls->stickPointer(), -1);
    feed(InputEvent::Type::PointerUp, 1, 640, 300);
    EXPECT_FALSE(controls->firing());
    EXPECT_FALSE(base.object->activeSelf());
    EXPECT_FALSE(knob.object->activeSelf());
    EXPECT_FLOAT_EQ(gm().playerScript->vertical, 0.0f);
    // Pausing lets go of the stick.
    feed(InputEvent::Type::PointerDown, 2, 200, 400);
    feed(InputEvent::Type::PointerMove, 2, 200, 300);
    // No PointerUp is fed here: the finger is still down when the pause comes, so the controls
    // have to drop the stick by themselves.
    Tap(Key::Escape);
    EXPECT_EQ(controls->stickPointer(), -1);
    EXPECT_FLOAT_EQ(gm().playerScript->vertical, 0.0f);
    EXPECT_FALSE(base.object->activeSelf());
}

TEST_F(FrontEndTest, APickedUpCoinShowsOnTheHudAtOnce) {
    Boot();
    Choose(front().menu, "play");
    Step(5);
    const int coins = gm().coins;
    // The coin is put on the ship itself, so the two touch at once and the pickup does not depend
    // on movement or waves.
    host::GameObject* coin = PoolingSystem::Instance->InstantiateAPS(
        pool_keys::kCoin, gm().playerScript->transform().position(), host::Quaternion::Identity());
    ASSERT_NE(coin, nullptr);
    Step(2);
    // Three places must agree: the counter of this run, its text on the HUD, and the total, which
    // was read before the pickup.
    EXPECT_EQ(gm().currentSessionCoinsCollected, 1);
    EXPECT_EQ(front().hud.Get("runCoins").text->text(), "1");
    EXPECT_EQ(gm().coinsInGame->text(), std::to_string(coins + 1));
}

TEST_F(FrontEndTest, LosingTheFocusPausesUnlessTheSettingIsOff) {
    Boot();
    Choose(front().menu, "play");
    Step(10);
    world().input().Feed(InputEvent::FocusLost());
    Step();
    EXPECT_EQ(front().phase(), Phase::Paused);
    EXPECT_FLOAT_EQ(world().time().timeScale(), 0.0001f);
    // The pause that the lost focus causes is an ordinary one, and Resume on its screen ends it.
    Choose(front().pause, "resume");
    EXPECT_EQ(front().phase(), Phase::Running);
    // Settings are kept as floats, and 0 stands for off. The change is made while the run goes on
    // and must count for the very next loss of focus.
    world().settings().SetFloat(FrontEnd::kPauseOnFocusLoss, 0.0f);
    world().input().Feed(InputEvent::FocusLost());
    Step();
    EXPECT_EQ(front().phase(), Phase::Running);
}

TEST_F(FrontEndTest, QuitToMenuEndsTheRunWithoutResults) {
    Boot();
    // The same source plays the menu's and the run's music. The pointer is kept and its clip is
    // what changes.
    const host::AudioSource* music = gm().musicController->aSource;
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip, nullptr);
    EXPECT_EQ(music->clip->name, "MainMenu");
    Choose(front().menu, "play");
    Step(60);
    ASSERT_NE(music->clip, nullptr);
    EXPECT_NE(music->clip->name, "MainMenu") << "a run plays a gameplay song";
    Tap(Key::Escape);
    Choose(front().pause, "quitToMenu");
    EXPECT_EQ(front().phase(), Phase::Menu);
    EXPECT_EQ(music->clip->name, "MainMenu") << "the menu plays its own song again";
    // Leaving a run has to undo what the run and the pause set: distance counting, the slowed time
    // and the ship on screen. Results are not opened, because the run was abandoned and not
    // finished.
    EXPECT_FALSE(gm().currentSessionDistanceCounting);
    EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_FALSE(gm().playerShip->activeSelf());
    EXPECT_FALSE(front().results.root->activeSelf());
}

TEST_F(FrontEndTest, ARemappedFireKeyFiresAndTheOldOneDoesNot) {
    Boot();
    Choose(front().menu, "settings");
    ASSERT_EQ(front().panel(), Panel::Settings);
    Choose(front().settings, "key0", 2);  // Fire, first key
    Tap(Key::K);
    EXPECT_EQ(world().input().bindings().key(host::Action::Fire, 0), Key::K);
    EXPECT_EQ(front().settings.Get("key0", 2).text->text(), "K");
    // A key another action uses at the same time is refused.
    Choose(front().settings, "key1", 2);
    Tap(Key::W);
    EXPECT_EQ(world().input().bindings().key(host::Action::Fire, 1), Key::J);
    EXPECT_NE(front().settings.Get("message").text->text().find("Refused: W is already Steer up"), std::string::npos);
    Tap(Key::Escape);
    Choose(front().menu, "play");
    Step(30);
    // Space was Fire's first key until K replaced it. Pressing it must now give no laser, while
    // the one from K shows that firing itself still works.
    world().input().TapKey(Key::Space);
    EXPECT_EQ(LasersOver(30), 0);
    world().input().TapKey(Key::K);
    EXPECT_EQ(LasersOver(30), 1);
}

TEST_F(FrontEndTest, TheFrameRateStepsByKeyboardControllerAndMouseAndIsKept) {
    // Set before the start so that the text on the button can name it.
    world().screen().refreshRate = 144;  // as the window finds the display
    Boot();
    Choose(front().menu, "settings");
    const Widget& button = front().settings.Get("frameRate");
    ASSERT_NE(button.text, nullptr);
    EXPECT_EQ(button.text->text(), "Frame rate: display (144 Hz)");
    // Reads the stored value instead of the text, so the checks cover what is kept as well as what
    // is shown.
    const auto stored = [&] { return world().settings().GetFloat(host::FrameRateSetting::kSettingKey); };
    // Keyboard: focused and confirmed.
    Choose(front().settings, "frameRate");
    // Each confirm moves one step on: from the display's rate to 30, then 60, then 120.
    EXPECT_FLOAT_EQ(stored(), 30.0f);
    EXPECT_EQ(button.text->text(), "Frame rate: 30 fps");
    // Controller: A on the focused button.
    Button(PadButton::A);
    EXPECT_FLOAT_EQ(stored(), 60.0f);
    // Mouse: a click on it.
    const host::RectTransform* r = button.rect;
    ASSERT_NE(r, nullptr);
    // Move, press and release come in separate frames, and the point lies 20 right and 10 down
    // from the button's corner.
    for (auto type : {InputEvent::Type::PointerMove, InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}) {
        world().input().Feed(InputEvent::Pointer(type, 0, r->x + 20, r->y + 10));
        Step();
    }
    EXPECT_FLOAT_EQ(stored(), 120.0f);
    EXPECT_EQ(button.text->text(), "Frame rate: 120 fps");
    // Two steps on from 120, with another value passed between them, lead to unlimited.
    Button(PadButton::A);
    Button(PadButton::A);
    EXPECT_FLOAT_EQ(stored(), host::FrameRateSetting::kUnlimited);
    EXPECT_EQ(button.text->text(), "Frame rate: unlimited");
    world().Quit();
    Restart();
    Boot();
    EXPECT_FLOAT_EQ(stored(), host::FrameRateSetting::kUnlimited) << "kept in settings.json";
    Choose(front().menu, "settings");
    Choose(front().settings, "frameRate");
    EXPECT_FLOAT_EQ(stored(), host::FrameRateSetting::kDisplay) << "round again to the display's rate";
    // The 144 Hz were set on the world that was shut down. The new one has its own rate of 60,
    // which the text must take up.
    EXPECT_EQ(front().settings.Get("frameRate").text->text(), "Frame rate: display (60 Hz)");
}

TEST_F(FrontEndTest, TheSettingsSurviveARestart) {
    Boot();
    Choose(front().menu, "settings");
    host::Slider* volume = front().settings.Get("volume").slider;
    volume->SetValue(-30.0f);
    EXPECT_FLOAT_EQ(front().settingsMenu->volume, -30.0f);
    // The music and effects levels, each shown as a number beside its slider.
    front().settings.Get("musicVolume").slider->SetValue(-12.4f);
    front().settings.Get("effectsVolume").slider->SetValue(-6.0f);
    const auto shown = [&](const char* id) { return std::string(front().settings.Get(id).text->text()); };
    EXPECT_EQ(shown("volumeValue"), "-30 dB");
    EXPECT_EQ(shown("musicValue"), "-12 dB");
    EXPECT_EQ(shown("effectsValue"), "-6 dB");
    // GetFloat reports success by its return value and hands the level back through this variable,
    // so each call is asserted before the level is compared.
    float level = 0.0f;
    ASSERT_TRUE(world().audio().mixer().GetFloat(MixLevels::kMusicGroup, level));
    EXPECT_FLOAT_EQ(level, -12.4f);
    ASSERT_TRUE(world().audio().mixer().GetFloat(MixLevels::kEffectsGroup, level));
    EXPECT_FLOAT_EQ(level, -6.0f);
    // One confirm changes each of these from its default, so that after the restart a value which
    // was not kept would show as the default again.
    Choose(front().settings, "focusPause");
    Choose(front().settings, "shake");
    Choose(front().settings, "fullscreen");
    Choose(front().settings, "prompts");
    // Row 3 waits for a button after the confirm, and the next press becomes the new binding.
    Choose(front().settings, "pad0", 3);  // Pause on the controller
    Button(PadButton::Y);
    world().Quit();
    Restart();
    Boot();
    // The checks after the restart read several layers: the front end's view of a setting, the
    // stored number, and the screen, mixer levels and bindings it is applied to.
    EXPECT_FALSE(front().pauseOnFocusLoss());
    EXPECT_FALSE(front().screenShake());
    EXPECT_FALSE(world().screen().shakeEnabled) << "applied to the view";
    EXPECT_EQ(front().prompts(), FrontEnd::Prompts::Keyboard);
    EXPECT_FLOAT_EQ(world().settings().GetFloat(FrontEnd::kFullscreen), 1.0f);
    EXPECT_FLOAT_EQ(front().settingsMenu->volume, -30.0f);
    EXPECT_FLOAT_EQ(front().mixLevels->music, -12.4f);
    EXPECT_FLOAT_EQ(front().mixLevels->effects, -6.0f);
    EXPECT_FLOAT_EQ(front().settings.Get("musicVolume").slider->value(), -12.4f);
    EXPECT_EQ(world().input().bindings().pad(host::Action::Pause, 0), PadButton::Y);
    // Restoring the defaults is kept too.
    Choose(front().menu, "settings");
    Choose(front().settings, "defaults");
    EXPECT_EQ(world().input().bindings().pad(host::Action::Pause, 0), PadButton::Start);
    Choose(front().settings, "mute");
    // Mute moves the volume below the silent limit and remembers the old level. M brings back -30,
    // which also shows that restoring the default controls left the volume alone.
    EXPECT_LT(front().settingsMenu->volume, SettingsMenu::kSilent);
    EXPECT_EQ(std::string(front().settings.Get("volumeValue").text->text()), "-80 dB") << "the number follows a mute";
    Tap(Key::M);
    EXPECT_FLOAT_EQ(front().settingsMenu->volume, -30.0f) << "M unmutes";
}

TEST_F(FrontEndTest, TheMenuIsWorkedByTheMouseAlone) {
    Boot();
    const host::RectTransform* r = front().menu.Get("dailies").rect;
    ASSERT_NE(r, nullptr);
    // The buttons wear the layout's art.
    const host::Image* face = front().menu.Get("dailies").image;
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->sprite, nullptr);
    EXPECT_EQ(face->sprite->id, "ui_button");
    // The mouse resting over Dailies as the window opens reports its place: no move, no focus.
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerMove, 0, r->x + 10, r->y + 10));
    Step(20);
    EXPECT_TRUE(front().menu.Get("play").selectable->focused);
    // Two pixels further is enough to count as a movement, and the focus follows.
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerMove, 0, r->x + 12, r->y + 10));
    Step();
    EXPECT_TRUE(front().menu.Get("dailies").selectable->focused) << "moved onto it";
    // A click is a press and a release on the same button, each seen in its own frame.
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerDown, 0, r->x + 10, r->y + 10));
    Step();
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerUp, 0, r->x + 10, r->y + 10));
    Step();
    EXPECT_EQ(front().panel(), Panel::Dailies);
}

TEST_F(FrontEndTest, TheHangarShowsEachShipByItsArtTitleAndWhetherItIsInReach) {
    Boot();
    // Ownership and coins are set before the hangar opens, so the cards are filled in from them
    // when it does.
    gm().odyssey = true;
    gm().coins = 1200;
    Choose(front().menu, "hangar");
    ASSERT_EQ(front().panel(), Panel::Hangar);
    const BuiltScreen& h = front().hangar;
    // Sets drop duplicates, so eight entries at the end prove that no two ships share a title or a
    // picture.
    std::set<std::string> titles;
    std::set<const host::Sprite*> pictures;
    for (int i = 0; i < 8; ++i) {
        const PlayerShipData& ship = *gm().allShips[static_cast<size_t>(i)];
        SCOPED_TRACE(ship.name);
        ASSERT_NE(h.Get("ship", i).image, nullptr);
        EXPECT_EQ(h.Get("ship", i).image->sprite, ship.bodyGraphic) << "the card shows the ship's own hull";
        pictures.insert(ship.bodyGraphic);
        EXPECT_EQ(h.Get("name", i).text->text(), data_->shipLooks[static_cast<size_t>(i)].title);
        EXPECT_EQ(h.Get("shipId", i).text->text(), ship.name) << "the save's name beside the title";
        titles.insert(h.Get("name", i).text->text());
    }
    EXPECT_EQ(titles.size(), 8u);
    EXPECT_EQ(pictures.size(), 8u);
    // Owned, in reach (the phantom at 1200 with 1200 coins) and out of reach (the nebulaTerror at 2500).
    struct Row {
        int ship;
        const char* price;
        const char* shortBy;
        bool coinShown, outOfReach;
    };
    for (const Row& r : {Row{0, "Owned", "", false, false}, Row{1, "Owned", "", false, false},
                         Row{2, "1200", "", true, false}, Row{3, "2500", "need 1300 more", true, true}}) {
        SCOPED_TRACE(r.ship);
        const Widget& price = h.Get("price", r.ship);
        EXPECT_EQ(price.text->text(), r.price);
        EXPECT_EQ(h.Get("short", r.ship).text->text(), r.shortBy);
        EXPECT_EQ(h.Get("priceCoin", r.ship).object->activeSelf(), r.coinShown);
        // A widget's layout holds two colours, and the second one marks a price out of reach. The
        // Buy button has to change together with the price.
        EXPECT_EQ(price.text->color, r.outOfReach ? price.layout->altColour : price.layout->colour);
        const Widget& buy = h.Get("buy", r.ship);
        EXPECT_EQ(buy.text->color, r.outOfReach ? buy.layout->altColour : buy.layout->colour);
    }
    // The checks in the loop would also pass if both colours were the same, so their difference is
    // tested here.
    EXPECT_NE(h.Get("price", 3).layout->altColour, h.Get("price", 3).layout->colour) << "told apart at a glance";
    // The equipped ship's card is marked, and the mark follows the equip.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(h.Get("equippedFrame", i).object->activeSelf(), i == 0) << i;
    Choose(h, "equip", 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(h.Get("equippedFrame", i).object->activeSelf(), i == 1) << i;
}

TEST_F(FrontEndTest, TheTutorialShowsEachPictureAboveItsTitledTextWithItsCountAndOpensOnNext) {
    Boot();
    Choose(front().menu, "tutorial");
    ASSERT_EQ(front().panel(), Panel::Tutorial);
    Step(30);  // past the moment in which a new screen takes no choice
    const BuiltScreen& t = front().tutorial;
    EXPECT_EQ(t.navigator->focused(), t.Get("next").selectable) << "the way forward has the focus";
    const Widget& picture = t.Get("slide");
    EXPECT_EQ(picture.image->color, host::Color::White()) << "the picture in its own colours, not dimmed";
    const size_t pages = front().slides->slides.size();
    // The page texts below are written with "/3", so the count is asserted first.
    ASSERT_EQ(pages, 3u);
    for (size_t page = 0; page < pages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(t.Get("pageNumber").text->text(), std::to_string(page + 1) + "/3");
        // Texts and titles of the pages lie in the same place, so exactly the current page's pair
        // may be active.
        for (size_t i = 0; i < pages; ++i) {
            const int at = static_cast<int>(i);
            EXPECT_EQ(t.Get("page", at).object->activeSelf(), i == page);
            EXPECT_EQ(t.Get("pageTitle", at).object->activeSelf(), i == page);
        }
        const Widget& text = t.Get("page", static_cast<int>(page));
        EXPECT_FALSE(text.text->text().empty());
        // Screen y grows downwards, so the bottom edge of the picture must be at or above the top
        // of the text.
        EXPECT_LE(picture.rect->y + picture.rect->height, text.rect->y) << "the picture above the text, not under it";
        EXPECT_FALSE(t.Get("pageTitle", static_cast<int>(page)).text->text().empty()) << "titled in the game's text";
        // Return works page after page because Next keeps the focus. Three presses lead through
        // the three pages and back to the first.
        Tap(Key::Return);  // Next, still focused
        Step();
    }
    EXPECT_EQ(t.Get("pageNumber").text->text(), "1/3") << "round to the first page";
}

TEST_F(FrontEndTest, AFirstRunShowsHowToSteerAndFireForItsFirstSecondsOnly) {
    Boot();
    const BuiltScreen& hud = front().hud;
    Choose(front().menu, "play");
    ASSERT_EQ(front().phase(), Phase::Running);
    Step();
    EXPECT_NE(hud.Get("prompt").text->text().find("steer"), std::string::npos) << "the prompt line names steering";
    EXPECT_TRUE(hud.Get("firstRunSteer").object->activeSelf());
    EXPECT_TRUE(hud.Get("firstRunFire").object->activeSelf());
    EXPECT_NE(hud.Get("firstRunSteer").text->text().find("steer"), std::string::npos);
    EXPECT_NE(hud.Get("firstRunFire").text->text().find("fire"), std::string::npos);
    // The length is read from the front end, and a tenth of a second more carries the clock safely
    // past it.
    Advance(front().firstRunPromptSeconds + 0.1f);
    EXPECT_FALSE(hud.Get("firstRunSteer").object->activeSelf()) << "only its first seconds";
    // The next run, and the next start, show them no more.
    Tap(Key::Escape);
    Choose(front().pause, "quitToMenu");
    ASSERT_EQ(front().phase(), Phase::Menu);
    Step(30);
    Choose(front().menu, "play");
    Step();
    EXPECT_FALSE(hud.Get("firstRunSteer").object->activeSelf());
    world().Quit();
    Restart();
    Boot();
    Choose(front().menu, "play");
    Step();
    EXPECT_FALSE(front().hud.Get("firstRunSteer").object->activeSelf());
}

TEST_F(FrontEndTest, AFirstRunsPromptsChangeNothingOfTheRun) {
    // The same run twice from the same seed, each by a new player, one of them on a first run: the
    // same state frame by frame.
    const auto play = [&](bool first) {
        testing_support::TempDir dir;
        host::WorldConfig config;
        config.seed = 5;
        config.dataDir = dir.path();
        config.captureLog = true;
        host::World w(config);
        // Marks the prompts as shown already, which makes this player one who is not on a first
        // run.
        if (!first) w.settings().SetFloat(FrontEnd::kFirstRunPromptsShown, 1.0f);
        Boot::Start(w, data_, false);
        for (int i = 0; i < 3; ++i) w.Step();
        w.input().TapKey(Key::Space);  // past the splash
        for (int i = 0; i < 3; ++i) w.Step();
        FrontEnd* f = FrontEnd::Find(w);
        EXPECT_NE(f, nullptr);
        std::vector<double> states;
        if (!f) return states;
        // Starts the run directly instead of through the menu, so that both worlds reach it in the
        // same number of frames.
        f->Play();
        w.input().PressKey(Key::Space);
        for (int i = 0; i < 360; ++i) {
            w.Step();
            if (i == 0) {
                // Makes sure that the two runs really differ in their prompts; otherwise equal
                // states would say nothing.
                EXPECT_EQ(f->hud.Get("firstRunSteer").object->activeSelf(), first);
            }
            // Samples on frames 29, 59 and so on up to 359: twelve samples over six seconds.
            if (i % 30 != 29) continue;
            // The run: the waves, the counters, and every body in play and where it is.
            const GameManager& g = *GameManager::gManager;
            const EnemySpawner& sp = *g.enemySpawner;
            states.insert(states.end(), {static_cast<double>(sp.currentWave), static_cast<double>(sp.currentEnemy),
                                         sp.timer, static_cast<double>(g.score), g.currentSessionDistanceTraveled,
                                         static_cast<double>(g.currentSessionShipsKilled), g.playerScript->currentHealth});
            // Bodies are added as pairs of coordinates in the world's own order, so one object
            // more, one less or a changed order also makes the lists differ.
            for (const auto& o : w.objects())
                if (o->activeInHierarchy() && o->GetComponent<host::Collider2D>())
                    states.insert(states.end(), {o->transform().position().x, o->transform().position().y});
        }
        return states;
    };
    const std::vector<double> first = play(true);
    // Twelve samples of seven counters make 84 numbers, so more than 100 proves that positions of
    // bodies were recorded too.
    EXPECT_GT(first.size(), 100u);
    // Compared without tolerance: a single extra random draw by the prompts would shift the run
    // that follows.
    EXPECT_EQ(first, play(false));
}

TEST_F(FrontEndTest, TheHangarOffersAnAdvertForCoinsWithinTheDailyLimitAndTheCooldown) {
    Boot();
    Choose(front().menu, "hangar");
    ASSERT_EQ(front().panel(), Panel::Hangar);
    Step(120);  // the coins placement becomes ready
    const BuiltScreen& h = front().hangar;
    const Widget& advert = h.Get("advert");
    ASSERT_TRUE(advert.object->activeSelf()) << "offered: nothing watched today, no cooldown";
    EXPECT_TRUE(advert.button->interactable) << "its placement is ready";
    EXPECT_NE(advert.text->text().find("+50 coins"), std::string::npos) << advert.text->text();
    // Balance and count of the day are read before the advert, so that paying or counting twice
    // would show.
    const int coins = gm().coins;
    const int watched = gm().adsWatchedToday;
    Choose(h, "advert");
    ASSERT_NE(world().advertising().video(), nullptr);
    EXPECT_EQ(world().advertising().video()->placementId, data_->progression.adverts.coinsPlacement);
    Step();
    EXPECT_TRUE(h.Get("video").object->activeSelf()) << "the video over the hangar";
    // The hangar stays on screen under the video, so its navigator has to be switched off, or a
    // press meant for the video could buy a ship.
    EXPECT_FALSE(h.navigator->enabled()) << "nothing under it takes a press";
    EXPECT_FALSE(advert.object->activeSelf());
    Step(16 * 60);
    EXPECT_EQ(world().advertising().video(), nullptr);
    EXPECT_FALSE(h.Get("video").object->activeSelf());
    EXPECT_EQ(gm().coins, coins + 50) << "paid once";
    EXPECT_EQ(gm().adsWatchedToday, watched + 1) << "and counted once";
    EXPECT_EQ(h.Get("message").text->text(), "+50 coins");
    EXPECT_EQ(h.Get("coins").text->text(), std::to_string(coins + 50));
    EXPECT_EQ(front().panel(), Panel::Hangar);
    // The cooldown closes the offer, and its end opens it again.
    Step();
    EXPECT_FALSE(advert.object->activeSelf()) << "cooling down";
    // Advance takes seconds. One more than the cooldown puts the clock past its end, and the offer
    // returns without the hangar being opened again.
    Advance(gm().cooldownBetweenAds + 1.0f);
    EXPECT_TRUE(advert.object->activeSelf());
    // The day's limit closes it for the day.
    gm().adsWatchedToday = gm().dailyAdLimit;
    Step();
    EXPECT_FALSE(advert.object->activeSelf());
}

TEST_F(FrontEndTest, BackspaceIsNeverAMenusBackKey) {
    Boot();
    Choose(front().menu, "hangar");
    Tap(Key::Backspace);
    EXPECT_EQ(front().panel(), Panel::Hangar);
    // The controller's B does go back, which shows that the hangar could be left and that
    // Backspace was ignored on purpose.
    Button(PadButton::B);
    EXPECT_EQ(front().panel(), Panel::None);
}

TEST_F(FrontEndTest, TheDebugKeysDoNothingInAPlayersGame) {
    Boot();
    const int coins = gm().coins;
    // Backspace in the menu, in the hangar and in a run; F3 anywhere.
    Tap(Key::Backspace, 130);
    EXPECT_EQ(front().phase(), Phase::Menu);
    Choose(front().menu, "hangar");
    Tap(Key::Backspace, 130);
    EXPECT_EQ(front().panel(), Panel::Hangar);
    EXPECT_FALSE(gm().coinsEarned3->gameObject().activeSelf()) << "no tally, no advert after it";
    Tap(Key::Escape);
    Choose(front().menu, "play");
    ASSERT_EQ(front().phase(), Phase::Running);
    Tap(Key::Backspace, 130);
    Tap(Key::F3);
    EXPECT_EQ(front().phase(), Phase::Running);
    EXPECT_TRUE(gm().playerShip->activeSelf());
    EXPECT_FALSE(gm().rDebug->shown());
    EXPECT_EQ(front().hud.Get("prompt").text->text().find("Developer"), std::string::npos);
    // The last check covers the whole walk: a tally opened anywhere on the way would have credited
    // coins.
    EXPECT_EQ(gm().coins, coins);
}

TEST_F(FrontEndTest, DeveloperModeSaysSoAndItsDebugKeysAct) {
    Boot(kDeveloper);
    Choose(front().menu, "play");
    ASSERT_EQ(front().phase(), Phase::Running);
    EXPECT_NE(front().hud.Get("prompt").text->text().find("Developer mode: Backspace ends the run, F3 read-out"),
              std::string::npos)
        << front().hud.Get("prompt").text->text();
    // F3 shows the read-out over the screens, and hides it again.
    Tap(Key::F3);
    ASSERT_TRUE(gm().rDebug->shown());
    // activeInHierarchy also asks the parents, so this fails if the panel is on while the screen
    // that holds it is off.
    EXPECT_TRUE(front().readout.Get("panel").object->activeInHierarchy());
    EXPECT_EQ(gm().rDebug->text, front().readout.Get("readout").text);
    // rfind with position 0 can match at the very start alone, so this tests that the text begins
    // with the heading.
    EXPECT_EQ(gm().rDebug->text->text().rfind("Dailies:\n", 0), 0u) << gm().rDebug->text->text();
    Tap(Key::F3);
    EXPECT_FALSE(gm().rDebug->shown());
    EXPECT_FALSE(front().readout.Get("panel").object->activeInHierarchy());
    // Backspace ends the run: the tally two seconds later.
    Tap(Key::Backspace, 130);
    EXPECT_EQ(front().phase(), Phase::Results);
}

TEST_F(FrontEndTest, ACountWithoutADumpShowsTheRewardAndTheNextCountStartsFromEmptyCaptions) {
    Boot(kDeveloper);
    const Widget& dump = front().results.Get("dump");
    const Widget& dumpText = front().results.Get("dumpText");
    const Widget& prompt = front().results.Get("prompt");
    // Two runs of distance alone (no shot fired: no kills, no coins), so neither count drains.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Choose(front().menu, "play");
        ASSERT_EQ(front().phase(), Phase::Running);
        Step(150);
        const int before = gm().coins;
        Tap(Key::Backspace);
        // Stops on the first frame of the results instead of after a fixed 130 frames, because the
        // empty captions must be seen before the count has filled them.
        for (int i = 0; i < 300 && front().phase() != Phase::Results; ++i) Step();
        ASSERT_EQ(front().phase(), Phase::Results);
        const int reward = gm().coins - before;
        ASSERT_GT(reward, 0) << "whole distance units";
        ASSERT_EQ(gm().currentSessionCoinsCollected, 0);
        // Nothing of the run before shows; the prompt to go on waits for the count's end.
        EXPECT_EQ(dumpText.text->text(), "");
        EXPECT_FLOAT_EQ(dump.slider->value(), 0.0f);
        EXPECT_FALSE(prompt.object->activeSelf());
        for (int i = 0; i < 600 && !front().tally->counted(); ++i) Step();
        ASSERT_TRUE(front().tally->counted());
        // The count is over, and one more frame lets the screen show its final state.
        Step();
        EXPECT_FALSE(front().tally->emptying) << "a count without a dump phase";
        // Value and full scale both equal the reward, so the bar stands full; the check of 1.0
        // below would fail if the scale still came from another count.
        EXPECT_FLOAT_EQ(dump.slider->value(), static_cast<float>(reward));
        EXPECT_FLOAT_EQ(dump.slider->normalizedValue(), 1.0f);
        EXPECT_EQ(dumpText.text->text(), std::to_string(reward));
        EXPECT_TRUE(prompt.object->activeSelf());
        // The prompt contains key-cap markup; PlainText leaves the words a player reads.
        EXPECT_EQ(host::PlainText(prompt.text->text()), "Enter: continue");
        Tap(Key::Return);
        // Whether an advert is offered can differ between the two rounds, so it is declined only
        // when it is there.
        if (front().phase() == Phase::Advert) Button(PadButton::B);
        ASSERT_EQ(front().phase(), Phase::Menu);
    }
}

TEST_F(FrontEndTest, ASecondLoadOfTheGameSceneLeavesNoDanglingReference) {
    Boot(kDeveloper);
    GameManager* survivor = GameManager::gManager;
    // Loads the game scene over itself. The manager outlives the load while the objects it points
    // to are replaced, so its references have to be bound anew.
    world().scenes().LoadScene(1);
    Step(3);
    ASSERT_EQ(GameManager::gManager, survivor) << "the first manager survives";
    // The cached front end belonged to the old scene and must be looked up again before front() is
    // used.
    front_ = FrontEnd::Find(world());
    ASSERT_NE(front_, nullptr);
    // Every reference of the survivor into its scene is set and points into the new scene. (The
    // sanitizer build reuses no freed memory, so there a reference the rebind forgot fails here.)
    const auto objectOf = [](const auto* p) -> const host::GameObject* {
        using T = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        if constexpr (std::is_base_of_v<host::GameObject, T>) return p;
        else return p ? &p->gameObject() : nullptr;
    };
    // Null references are collected by name instead of failing at once, so that the one expected
    // below can be compared with the complete list.
    std::vector<std::string_view> unset;
    const auto expectLive = [&](std::string_view name, const auto* p) {
        const host::GameObject* o = objectOf(p);
        if (!o) unset.push_back(name);
        if (o) {
            EXPECT_TRUE(world().Exists(o)) << name << " dangles";
        }
    };
    // kSceneReferences is a tuple of entries, each with a name and a pointer to a member of the
    // manager. The fold at the end of the lambda visits them all, so a reference added to that
    // tuple is tested without a change here.
    std::apply(
        [&](const auto&... ref) {
            const auto check = [&](const auto& r) {
                const auto& value = gm().*(r.member);
                // A member may be a single pointer or a container of pointers; for a container
                // each element is checked under the member's name.
                if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(value)>>) {
                    expectLive(r.name, value);
                } else {
                    for (const auto* element : value) expectLive(r.name, element);
                }
            };
            (check(ref), ...);
        },
        kSceneReferences);
    // Comparing the whole list catches both a reference that the rebind left null and a toggle
    // that suddenly exists.
    EXPECT_EQ(unset, std::vector<std::string_view>{"godModeToggle"}) << "the screens place no god-mode toggle";
    EXPECT_TRUE(gm().coinsToDisable.empty());
    EXPECT_EQ(gm().menu, front().menu.root);
    // A whole run on the new scene, under the sanitizers in the sanitizer build.
    Choose(front().menu, "play");
    world().input().PressKey(Key::Space);
    // Five seconds with the fire key held make the pools, waves and HUD of the new scene work
    // through the survivor's references.
    Step(300);
    world().input().ReleaseKey(Key::Space);
    Tap(Key::Backspace);
    Step(130);
    EXPECT_EQ(front().phase(), Phase::Results);
    Settle(front().results);
    Tap(Key::Return);
    Tap(Key::Escape);
    EXPECT_EQ(front().phase(), Phase::Menu);
}

TEST_F(FrontEndTest, PromptsShowTheButtonsOfTheControllerInUseTheFrameItChanges) {
    Boot();
    auto prompt = [&](const BuiltScreen& s) { return s.Get("prompt").text->text(); };
    auto has = [](const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; };
    // The keyboard's prompts are key caps.
    EXPECT_TRUE(has(prompt(front().menu), "[[cap:ui_key_cap_wide|Enter]]: choose")) << prompt(front().menu);
    EXPECT_TRUE(has(prompt(front().menu), "[[cap:ui_key_cap_wide|Esc]]: back")) << prompt(front().menu);
    struct Row {
        host::PadFamily family;
        const char* confirm;
        const char* back;
    };
    // Buttons are meant by their place on the pad, so the same confirm is drawn as a cross, a B or
    // an A depending on the family.
    const Row rows[] = {
        {host::PadFamily::PlayStation, "[[img:ui_glyph_ps_cross|Cross]]: choose", "[[img:ui_glyph_ps_circle|Circle]]: back"},
        {host::PadFamily::Nintendo, "[[img:ui_glyph_nin_b|B]]: choose", "[[img:ui_glyph_nin_a|A]]: back"},
        {host::PadFamily::Xbox, "[[img:ui_glyph_xbox_a|A]]: choose", "[[img:ui_glyph_xbox_b|B]]: back"},
        {host::PadFamily::Generic, "[[img:ui_glyph_pad_south|A]]: choose", "[[img:ui_glyph_pad_east|B]]: back"},
    };
    for (const Row& r : rows) {
        // A controller of another family plugged in: its pictures, one frame later.
        world().input().Feed(InputEvent::Controller(r.family));
        Step();
        EXPECT_TRUE(has(prompt(front().menu), r.confirm)) << prompt(front().menu);
        EXPECT_TRUE(has(prompt(front().menu), r.back)) << prompt(front().menu);
    }
    // The settings screen's controller column follows the family too; a key brings the caps back.
    Choose(front().menu, "settings");
    world().input().Feed(InputEvent::Controller(host::PadFamily::PlayStation));
    Step();
    // The settings show the picture followed by the name, and the change arrives while the screen
    // is open.
    EXPECT_EQ(front().settings.Get("pad0", 2).text->text(), "[[img:ui_glyph_ps_cross|Cross]] Cross") << "Fire";
    EXPECT_EQ(front().settings.Get("pad0", 3).text->text(), "[[img:ui_glyph_ps_options|Options]] Options") << "Pause";
    world().input().Feed(InputEvent::Controller(host::PadFamily::Nintendo));
    Step();
    EXPECT_EQ(front().settings.Get("pad0", 2).text->text(), "[[img:ui_glyph_nin_b|B]] B");
    Choose(front().settings, "pad0", 2);
    EXPECT_EQ(host::PlainText(front().settings.Get("message").text->text()),
              "Press the new controller button for Fire (A cancels)") << "Nintendo's B sits where the cancel is";
    // PadButton names a position and not the printed letter: this is the button that a Nintendo
    // pad labels A, the one the message names as cancel.
    Button(PadButton::B);
    EXPECT_EQ(front().settings.Get("message").text->text(), "Unchanged.");
    // Closes the settings and, being a key, also makes the keyboard the device in use, which is
    // why the caps are back on the menu.
    Tap(Key::Escape);
    ASSERT_EQ(front().panel(), Panel::None);
    EXPECT_TRUE(has(prompt(front().menu), "[[cap:ui_key_cap_wide|Enter]]: choose")) << prompt(front().menu);
    // A button of the pad in use brings its pictures back.
    Button(PadButton::DpadDown);
    EXPECT_TRUE(has(prompt(front().menu), "[[img:ui_glyph_nin_b|B]]: choose")) << prompt(front().menu);
    // Prompts set to the keyboard stay key caps whatever is plugged in.
    world().settings().SetFloat(FrontEnd::kPrompts, 1.0f);
    world().input().Feed(InputEvent::Controller(host::PadFamily::Xbox));
    Step();
    // The controller pictures in the rows above share the "ui_glyph" prefix, so its absence means
    // that none of them is used.
    EXPECT_FALSE(has(prompt(front().menu), "ui_glyph")) << prompt(front().menu);
}

TEST_F(FrontEndTest, TheCursorHidesDuringARunAndShowsWhenTheMouseMovesOrAMenuOpens) {
    Boot(kDeveloper);  // its Backspace ends the run
    const host::Screen& screen = world().screen();
    EXPECT_TRUE(screen.cursorVisible) << "the menu";
    Choose(front().menu, "play");
    ASSERT_EQ(front().phase(), Phase::Running);
    EXPECT_FALSE(screen.cursorVisible) << "a run starts with the cursor hidden";
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerMove, 0, 300.0f, 200.0f));
    Step();
    EXPECT_TRUE(screen.cursorVisible) << "the mouse moved";
    // Half a second short of the limit. The second move follows here, and after the same wait
    // again the cursor would be gone if the time still ran from the first move.
    Advance(FrontEnd::kCursorHideSeconds - 0.5f);
    EXPECT_TRUE(screen.cursorVisible) << "still within the time a still mouse keeps it";
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerMove, 0, 310.0f, 200.0f));
    Advance(FrontEnd::kCursorHideSeconds - 0.5f);
    EXPECT_TRUE(screen.cursorVisible) << "a move starts the time again";
    // Goes half a second past the limit, counted from the second move.
    Advance(1.0f);
    EXPECT_FALSE(screen.cursorVisible) << "a still mouse hides it again";
    world().input().Feed(InputEvent::Controller(host::PadFamily::Xbox));
    // The axis is held at full tilt without any mouse movement, so steering by itself must not
    // count as a reason to show the cursor.
    world().input().Feed(InputEvent::AxisValue(host::Axis::Vertical, 1.0f));
    Step(5);
    EXPECT_FALSE(screen.cursorVisible) << "steering with a controller leaves it hidden";
    Tap(Key::P);
    ASSERT_EQ(front().phase(), Phase::Paused);
    EXPECT_TRUE(screen.cursorVisible) << "the pause menu";
    Tap(Key::P);
    ASSERT_EQ(front().phase(), Phase::Running);
    EXPECT_FALSE(screen.cursorVisible) << "back in the run";
    Tap(Key::Backspace);
    Step(130);
    ASSERT_EQ(front().phase(), Phase::Results);
    EXPECT_TRUE(screen.cursorVisible) << "the results";
    Tap(Key::Return);
    // Holds for either outcome of the Return, so the test does not depend on whether an advert is
    // offered.
    EXPECT_TRUE(screen.cursorVisible) << "the advert offer or the menu";
}

/// The screens as a headless run loads them, with the clips of the sounds (their lengths).
class FrontEndSoundTest : public FrontEndTest {
protected:
    // Hides the base's method, and the test framework calls this one for the suite. It points the
    // inherited data_ at data that carries the sound clips.
    static void SetUpTestSuite() { data_ = &testing_support::ShippedRunData(); }
    /// One-shots of that clip sounding on the screens' cue source.
    int Sounding(std::string_view clip) {
        int n = 0;
        // Each comparison yields 0 or 1 and is added up. A sound that has played to its end no
        // longer counts, so a check must come soon after the cue.
        for (const auto& s : front().cueSource->oneShots()) n += s.clip && s.clip->name == clip;
        return n;
    }
    void CompleteTheDailies() {
        // Progress equal to the goal is enough; it does not have to go beyond it.
        gm().daily1Progress = gm().daily1Goal;
        gm().daily2Progress = gm().daily2Goal;
        gm().daily3Progress = gm().daily3Goal;
    }
};

TEST_F(FrontEndSoundTest, TheChestOpensWithItsSoundItsArtABurstOfCoinsAndTheNewBalance) {
    Boot();
    CompleteTheDailies();
    gm().coins = 120;
    Choose(front().menu, "dailies");
    Step(30);
    const BuiltScreen& d = front().dailies;
    const Widget& chest = d.Get("chest");
    ASSERT_NE(chest.altSprite, nullptr);
    EXPECT_EQ(chest.image->sprite, chest.sprite) << "closed while it waits";
    EXPECT_TRUE(chest.button->interactable) << "armed by the three";
    // Makes sure the cue is silent before the chest is opened, so the 1 that follows can come from
    // the opening alone.
    EXPECT_EQ(Sounding("chest"), 0);
    Choose(d, "chest");
    const int reward = gm().dailyChestRewardAmount;
    ASSERT_GT(reward, 0);
    EXPECT_EQ(gm().coins, 120 + reward);
    EXPECT_EQ(Sounding("chest"), 1) << "the chest's own sound";
    EXPECT_EQ(chest.image->sprite, chest.altSprite) << "and its open art";
    EXPECT_EQ(d.Get("rewardBalance").text->text(), "Balance: " + std::to_string(120 + reward) + " coins");
    Step();
    EXPECT_TRUE(d.Get("rewardBalance").object->activeSelf()) << "shown with the reward";
    // The coins burst out of the chest, rise, and are gone after the burst.
    const Widget& coin = d.Get("rewardBurst", 0);
    ASSERT_TRUE(coin.object->activeSelf());
    const float startY = coin.rect->y;
    Step(10);
    // Smaller y is higher on the screen.
    EXPECT_LT(coin.rect->y, startY) << "rising";
    Step(120);
    EXPECT_FALSE(coin.object->activeSelf());
    // Open, it takes no second payment and makes no second sound, and is drawn in full.
    chest.button->Click();
    Step();
    EXPECT_EQ(gm().coins, 120 + reward);
    // More than two seconds have passed and the first sound is over, so a second one would be
    // counted here as 1.
    EXPECT_EQ(Sounding("chest"), 0);
    EXPECT_FALSE(chest.button->dimWhenOff);
    EXPECT_FALSE(d.Get("chestHint", 1).object->activeSelf());
    EXPECT_TRUE(d.Get("chestHint", 2).object->activeSelf()) << "it says it is open";
}

TEST_F(FrontEndSoundTest, ADailyReachingItsGoalPlaysItsCueOnceAndANewDrawPlaysNone) {
    Boot();
    Choose(front().menu, "play");
    // One short of the goal, so the next step can cross it exactly once.
    gm().daily1Progress = gm().daily1Goal - 1.0f;
    Step();
    EXPECT_EQ(Sounding("daily_toggle"), 0);
    gm().daily1Progress += 1.0f;  // the event that completes it, as AddDailyProgress counts it
    Step();
    EXPECT_EQ(Sounding("daily_toggle"), 1);
    Step(5);
    // The daily stays complete in these frames; a cue started again in each of them would give
    // more than 1.
    EXPECT_EQ(Sounding("daily_toggle"), 1) << "once";
    Step(60);
    // After a second the clip has run out, and 0 shows that nothing started it again in the
    // meantime.
    EXPECT_EQ(Sounding("daily_toggle"), 0);
    // A new draw comes with progress 0 and completes nothing.
    gm().ForceDailyChange();
    Step();
    EXPECT_EQ(Sounding("daily_toggle"), 0);
}

TEST_F(FrontEndSoundTest, ABossComesWithAWarningAndItsSoundAndAHealthBarWhileItLives) {
    Boot();
    Choose(front().menu, "play");
    const BuiltScreen& hud = front().hud;
    Step();
    EXPECT_FALSE(hud.Get("bossBanner").object->activeSelf());
    EXPECT_FALSE(hud.Get("bossBar").object->activeSelf());
    // A boss wave's first member: the Vizarai matriarch, as its wave brings it.
    EnemySpawner& spawner = *gm().enemySpawner;
    // The wave is found by its first enemy and not by its place in the list, so a changed order of
    // the bosses does not matter.
    Wave* wave = nullptr;
    for (Wave* w : spawner.allWaves->bossList)
        if (w->enemyTypes[0] == "viz_enemy_boss") wave = w;
    ASSERT_NE(wave, nullptr);
    // Replaces the planned waves by the boss wave and makes it the current one, so the alert finds
    // its name without playing up to it.
    spawner.enemyWaves = {wave, wave};
    spawner.currentWave = 0;
    host::GameObject* boss = PoolingSystem::Instance->InstantiateAPS("viz_enemy_boss", {13, 0, 0},
                                                                     host::Quaternion::Identity());
    ASSERT_NE(boss, nullptr);
    // The boss was taken from the pool by hand, so it also has to be entered in the spawner's list
    // of enemies.
    spawner.enemiesToDisable.push_back(boss);
    Step();
    EXPECT_TRUE(hud.Get("bossBanner").object->activeSelf());
    EXPECT_EQ(hud.Get("bossName").text->text(), wave->name);
    EXPECT_EQ(Sounding("boss_warning"), 1);
    EXPECT_TRUE(hud.Get("bossBar").object->activeSelf());
    EXPECT_EQ(hud.Get("bossBarName").text->text(), wave->name);
    EXPECT_FLOAT_EQ(hud.Get("bossBar").slider->value(), 1.0f);
    // Its health, as hits take it.
    EnemyEntity& e = *boss->GetComponent<EnemyEntity>();
    const float full = e.localHealth;
    // A quarter of the full health is taken, so the bar must go from 1 to 0.75; it shows a share
    // and not the points themselves.
    e.TakeDmg(full * 0.25f);
    Step();
    EXPECT_NEAR(hud.Get("bossBar").slider->value(), 0.75f, 1e-4f);
    // The banner goes after its seconds; the bar stays while the boss lives, and no second warning.
    Advance(front().gameObject().GetComponent<BossAlert>()->bannerSeconds + 0.1f);
    EXPECT_FALSE(hud.Get("bossBanner").object->activeSelf());
    EXPECT_TRUE(hud.Get("bossBar").object->activeSelf());
    // Three quarters were left, so a hit for the full amount is more than enough to destroy it.
    e.TakeDmg(full);
    Step();
    // A destroyed enemy goes back to the pool switched off and is not deleted, so the pointer can
    // still be asked here.
    EXPECT_FALSE(boss->activeSelf()) << "destroyed";
    EXPECT_FALSE(hud.Get("bossBar").object->activeSelf());
    EXPECT_FALSE(hud.Get("bossBanner").object->activeSelf());
}

}  // namespace
