// The game manager: start-up, the run flow, the per-frame world step, pause, sounds and counters.
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "core/PoolKeys.h"
#include "core/PoolingSystem.h"
#include "enemies/EnemySpawner.h"
#include "host/AudioSource.h"
#include "host/GameObject.h"
#include "host/SceneManager.h"
#include "host/Text.h"
#include "host/Toggle.h"
#include "host/World.h"
#include "player/PlayerShip.h"
#include "presentation/CoinsEarnedMk3.h"
#include "presentation/SettingsMenu.h"
#include "progression/SaveFile.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;
using Lines = std::vector<std::string>;

/// Counts how often its object was switched off and on.
class Blinks : public host::BehaviourOf<Blinks> {
public:
    // Adding the component to an active object may already count as an enable, so a test compares
    // enables with a reading taken before the call.
    int disables = 0;
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

/// The scene of a run: the manager with its widgets and references, a pool with the sound and coin
/// templates, the ship, the spawner, the tally and the settings.
class GameManagerTest : public WorldFixture {
protected:
    GameManagerTest() { Build(); }

    // Creates and wires everything between BeginBuild and EndBuild, then runs one frame. A test
    // that calls Restart loses these objects, and the fixture's pointers must not be used after it
    // unless Build runs again.
    void Build() {
        world().BeginBuild();
        host::GameObject& poolObject = world().CreateObject("Pool");
        pool = &poolObject.AddComponent<PoolingSystem>();
        // The order matters: it gives the index into pool->pooledItems that the tests use, 0 for
        // the start sound, 1 for the enemy hit and 2 for the coin.
        for (std::string_view key : {pool_keys::kAudioStart, pool_keys::kAudioEnemyHit, pool_keys::kCoin}) {
            host::GameObject& t = world().CreateTemplate(key);
            t.AddComponent<host::AudioSource>();
            // Three of each are kept in stock. The sound test asks for six at once, so it also
            // covers a pool that has to grow.
            pool->poolingItems.push_back({&t, 3});
        }

        host::GameObject& o = world().CreateObject("GameManager");
        // A position away from the origin, so the test of the start sound can tell that the sound
        // is placed at the manager.
        o.transform().SetPosition({0, 0, -10});
        gm = &o.AddComponent<GameManager>();
        // Creates a text widget below the given parent, or below the manager's own object when
        // none is given.
        const auto text = [&](const char* name, host::GameObject* parent = nullptr) {
            return &world().CreateObject(name, parent ? parent : &o).AddComponent<host::Text>();
        };
        gm->scoreText = text("score");
        gm->coinsMainMenu = text("coinsMenu");
        gm->coinsInGame = text("coinsGame");
        gm->distanceDisplay = text("distance");
        popUp = &world().CreateObject("coinPopUp", &o);
        popUp->AddComponent<Blinks>();
        gm->coinNotificationPopUp = text("coinPopUpText", popUp);
        gm->frontStarA = &world().CreateObject("starA").transform();
        gm->frontStarB = &world().CreateObject("starB").transform();
        gm->panelGoDark = &world().CreateObject("panelGoDark");
        gm->playerDeathExplosion = &world().CreateObject("death");
        gm->menu = &world().CreateObject("menu");
        gm->game = &world().CreateObject("game");

        host::GameObject& ship = world().CreateObject("PlayerShip");
        // Starts switched off, so a test that finds the ship active knows that SetupGame switched
        // it on.
        ship.SetActive(false);
        gm->playerShip = &ship;
        gm->playerScript = &ship.AddComponent<PlayerShip>();
        gm->enemySpawner = &world().CreateObject("Spawner").AddComponent<EnemySpawner>();
        host::GameObject& tally = world().CreateObject("Tally");
        // Off until a run ends with results. Tests read this object's active state to tell whether
        // GameOver opened the tally.
        tally.SetActive(false);
        gm->coinsEarned3 = &tally.AddComponent<CoinsEarnedMk3>();
        gm->settingsMenu = &world().CreateObject("Settings").AddComponent<SettingsMenu>();
        // Set to true so that the change to false at the start of a run can be seen.
        gm->settingsMenu->menu = true;
        host::GameObject& music = world().CreateObject("Music");
        gm->musicAsource = &music.AddComponent<host::AudioSource>();
        // Off at first, so that the manager's music timer has something to switch on.
        gm->musicAsource->SetEnabled(false);
        gm->godModeToggle = &world().CreateObject("godMode").AddComponent<host::Toggle>();
        world().EndBuild();
        Step();  // the pool makes its stock, the manager starts
        log().ClearCaptured();
    }

    /// Coins lying in the field, taken from the pool as the enemies drop them.
    std::vector<host::GameObject*> DropCoins(int n) {
        std::vector<host::GameObject*> dropped;
        for (int i = 0; i < n; ++i) {
            host::GameObject* coin = pool->InstantiateAPS(pool_keys::kCoin, {float(i), 0, 0}, {});
            // GameOver walks this list to return the coins and then empties it. The separate list
            // returned here lets a test still reach the coins afterwards.
            gm->coinsToDisable.push_back(coin);
            dropped.push_back(coin);
        }
        return dropped;
    }

    /// Lines logged since the last ClearCaptured, at every level; only those starting with
    /// `prefix` when one is given.
    Lines Logs(std::string_view prefix = {}) {
        Lines out;
        for (const auto& l : log().Lines())
            if (l.text.starts_with(prefix)) out.push_back(l.text);
        return out;
    }

    PoolingSystem* pool = nullptr;
    GameManager* gm = nullptr;
    host::GameObject* popUp = nullptr;
};

TEST_F(GameManagerTest, TheFirstManagerPublishesItselfAndSurvivesSceneLoads) {
    EXPECT_EQ(GameManager::gManager, gm);
    EXPECT_TRUE(gm->gameObject().keptOnLoad());
    EXPECT_EQ(world().screen().orientation, host::ScreenOrientation::LandscapeLeft);

    // The first scene loaded again brings a second manager, which removes its own object.
    Restart();
    // Built by hand after the restart, without the fixture's scene. From here on gm belongs to the
    // old world, and the test uses first instead.
    GameManager& first = world().CreateObject("GameManager").AddComponent<GameManager>();
    GameManager* second = nullptr;
    // The builder runs when scene 1 is loaded, not here, and hands its manager out through the
    // captured pointer. The pointer must therefore still be null until the load.
    world().scenes().Register(1, [&](host::World& w) {
        second = &w.CreateObject("GameManager").AddComponent<GameManager>();
    });
    // Changed away from the value that the first manager set, so the check below can show that the
    // duplicate sets the orientation again.
    world().screen().orientation = host::ScreenOrientation::Portrait;
    log().ClearCaptured();
    ASSERT_TRUE(world().scenes().LoadScene(1));
    Step();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GameManager::gManager, &first);
    EXPECT_EQ(world().screen().orientation, host::ScreenOrientation::LandscapeLeft) << "the duplicate still sets it";
    // The log was cleared after the first manager had claimed the slot, so this line could come
    // only from the duplicate.
    EXPECT_FALSE(Logged("Game Manager null. Assigning"));
    // The duplicate's object is gone after this further frame, so second must not be dereferenced
    // any more. Both objects share one name, which is why the lookup below compares addresses.
    Step();
    EXPECT_EQ(world().Find("GameManager"), &first.gameObject()) << "only the first is left";
    EXPECT_EQ(GameManager::gManager, &first);
}

TEST_F(GameManagerTest, AFreshWorldStartsWithoutAManager) {
    Restart();
    EXPECT_EQ(GameManager::gManager, nullptr);
    host::GameObject& o = world().CreateObject("GameManager");
    GameManager& fresh = o.AddComponent<GameManager>();
    // The manager publishes itself while the component is being added; no frame has to run first.
    EXPECT_EQ(GameManager::gManager, &fresh);
    EXPECT_EQ(log().Lines().front().text, "Game Manager null. Assigning");
    world().Destroy(o);
    Step();
    // The static pointer is cleared when its manager is destroyed. Otherwise it would dangle, and
    // a later manager would take itself for a duplicate.
    EXPECT_EQ(GameManager::gManager, nullptr);
}

TEST_F(GameManagerTest, TheDefaultsAreTheDesignValues) {
    // Constructed without a world or an object, so these are the plain member initialisers, before
    // any load can change them.
    const GameManager fresh;
    EXPECT_EQ(fresh.worldSpeed, 1.0f);
    EXPECT_EQ(fresh.shipDifficultyMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(fresh.shipDifficultyMultiplierIncreaseRate, 0.01f);
    EXPECT_TRUE(fresh.firstTimePlaying);
    EXPECT_TRUE(fresh.apprentice);
    EXPECT_FALSE(fresh.odyssey);
    EXPECT_EQ(fresh.playerDamageMultiplier, 1.0f);
    EXPECT_EQ(fresh.dailyAdLimit, 20);
    EXPECT_EQ(fresh.cooldownBetweenAds, 60.0f);
    // Not a day of any month, so a manager that has never loaded cannot match today's date.
    EXPECT_EQ(fresh.lastDatePlayed, -10);
    EXPECT_EQ(fresh.musicTimer, 0.5f);
    // An empty tag is what the load reports as a null daily and answers by drawing new ones.
    EXPECT_FALSE(fresh.daily1Tag.has_value());
    EXPECT_EQ(GameManager::rightSideXSpawning, 15.0f);
    EXPECT_EQ(GameManager::leftSideXDespawning, -15.0f);
    EXPECT_EQ(GameManager::topLimitSpawning, 9.0f);
    EXPECT_EQ(GameManager::bottomLimitSpawning, -9.0f);
}

TEST_F(GameManagerTest, TheMusicSourceIsSwitchedOnHalfASecondAfterTheFirstFrame) {
    EXPECT_TRUE(gm->musicCounting);
    // The delay is 0.5 s: at 0.45 s the source is still off, and by 0.55 s it has been switched
    // on.
    Advance(0.45f);
    EXPECT_FALSE(gm->musicAsource->enabled());
    Advance(0.1f);
    EXPECT_TRUE(gm->musicAsource->enabled());
    EXPECT_EQ(gm->musicTimer, 0.0f);
    EXPECT_TRUE(gm->musicCounting) << "the flag stays set";

    // Strictly below 0: a timer that reaches exactly 0 waits one more frame.
    gm->musicAsource->SetEnabled(false);
    // Loaded with exactly one frame time. The first frame brings the timer to 0, which is not
    // below 0, and the second takes it under and switches the source on. This works without
    // setting musicCounting again because the flag was never cleared.
    gm->musicTimer = world().time().deltaTime();
    Step();
    EXPECT_EQ(gm->musicTimer, 0.0f);
    EXPECT_FALSE(gm->musicAsource->enabled());
    Step();
    EXPECT_TRUE(gm->musicAsource->enabled());
}

TEST_F(GameManagerTest, SetupAndStartBeginARun) {
    // The values below differ from those a fresh run has, so a field that is not reset shows up in
    // the checks.
    gm->coins = 120;
    gm->score = 7;
    gm->currentSessionShipScore = 40;
    gm->currentSessionDistanceTraveled = 12.0f;
    gm->currentSessionCoinsCollected = 5;
    gm->currentSessionShipsKilled = 9;
    gm->enemyCounter = 11;
    gm->shipDifficultyMultiplier = 1.7f;
    gm->panelGoDark->SetActive(true);
    EnemySpawner& spawner = *gm->enemySpawner;
    spawner.currentWave = 3;
    spawner.currentEnemy = 4;
    spawner.timer = 8.0f;

    // The two calls are checked as a pair, setup first. The backspace test shows that SetupGame
    // alone already activates the ship and starts the distance count.
    gm->SetupGame();
    gm->StartGame();

    EXPECT_FALSE(gm->settingsMenu->menu);
    EXPECT_EQ(gm->currentSessionShipScore, 0);
    EXPECT_EQ(gm->currentSessionDistanceTraveled, 0.0f);
    EXPECT_EQ(gm->currentSessionCoinsCollected, 0);
    EXPECT_EQ(gm->currentSessionShipsKilled, 9) << "kills carry over until the return to the menu";
    EXPECT_EQ(gm->enemyCounter, 11);
    EXPECT_TRUE(gm->currentSessionDistanceCounting);
    EXPECT_TRUE(spawner.counting);
    EXPECT_EQ(spawner.currentWave, 0);
    EXPECT_EQ(spawner.currentEnemy, 0);
    EXPECT_EQ(spawner.timer, 0.0f);
    EXPECT_FALSE(gm->panelGoDark->activeSelf());
    EXPECT_FALSE(gm->playerDeathExplosion->activeSelf());
    EXPECT_TRUE(gm->playerShip->activeSelf());
    EXPECT_EQ(gm->shipDifficultyMultiplier, 1.0f);
    EXPECT_TRUE(gm->difficultyCounting);
    EXPECT_EQ(gm->coinsMainMenu->text(), "120");
    EXPECT_EQ(gm->coinsInGame->text(), "120");
    EXPECT_EQ(gm->scoreText->text(), "7") << "the stored score until the first points of the run";

    // Row 0 holds the start sounds, and the first of them is taken since no sound has been played
    // before.
    host::GameObject* start = pool->pooledItems[0][0];
    EXPECT_TRUE(start->activeSelf()) << "the start sound";
    EXPECT_EQ(start->transform().position(), (host::Vec3{0, 0, -10}));
    EXPECT_EQ(start->GetComponent<host::AudioSource>()->pitch, 1.0f);

    gm->AddToScore(25);
    // The display changes to the points of the run, 0 + 25, and not to the stored score plus 25,
    // which would be 32.
    EXPECT_EQ(gm->scoreText->text(), "25");

    // Sixty seconds of run: the multiplier has grown to 1.6 and the world has flown 60 units.
    Advance(60.0f);
    // The tolerances allow for rounding, as both values are summed up frame by frame.
    EXPECT_NEAR(gm->shipDifficultyMultiplier, 1.6f, 1e-3f);
    EXPECT_NEAR(gm->currentSessionDistanceTraveled, 60.0f, 1e-2f);
}

// The cases run one after another on the same manager, so each pass first closes the tally and
// sets up a new run. They cover an end with and without results, and an end with no coins in the
// field.
TEST_F(GameManagerTest, GameOverEndsTheRun) {
    struct Case {
        bool coinsEarned;
        int coinsInFlight;
    };
    for (const Case c : {Case{true, 3}, Case{false, 3}, Case{true, 0}}) {
        SCOPED_TRACE(testing::Message() << "coinsEarned " << c.coinsEarned << ", coins " << c.coinsInFlight);
        gm->coinsEarned3->gameObject().SetActive(false);
        gm->SetupGame();
        gm->StartGame();
        // Two dailies ask for distance and one for coins, to show that GameOver credits the
        // distance by tag and to more than one daily.
        gm->daily1Tag = "distance";
        gm->daily2Tag = "coin";
        gm->daily3Tag = "distance";
        gm->daily1Progress = gm->daily2Progress = gm->daily3Progress = 0.0f;
        const auto coins = DropCoins(c.coinsInFlight);
        // Two seconds take the difficulty multiplier to about 1.02, so the reset to 1 below is a
        // real change.
        Advance(2.0f);
        // Set after the time has passed, because the run adds to the distance while it counts.
        // 37.99 shows that the credit is cut to 37 and not rounded to 38.
        gm->currentSessionDistanceTraveled = 37.99f;
        log().ClearCaptured();

        gm->GameOver(c.coinsEarned);

        EXPECT_FALSE(gm->difficultyCounting);
        EXPECT_EQ(gm->shipDifficultyMultiplier, 1.0f);
        EXPECT_FALSE(gm->currentSessionDistanceCounting);
        EXPECT_EQ(gm->coinsEarned3->gameObject().activeSelf(), c.coinsEarned) << "the tally only with results";
        // One line per coin, numbered from 0 in the order of the list. With no coins the list
        // stays empty and no such line may be logged.
        Lines expected;
        for (int i = 0; i < c.coinsInFlight; ++i) expected.push_back("-=== Destroy coin " + std::to_string(i));
        EXPECT_EQ(Logs("-=== Destroy coin"), expected);
        for (host::GameObject* coin : coins) EXPECT_FALSE(coin->activeSelf()) << "back in the pool";
        EXPECT_TRUE(gm->coinsToDisable.empty());
        EXPECT_EQ(gm->daily1Progress, 37.0f) << "whole units, cut toward zero";
        EXPECT_EQ(gm->daily2Progress, 0.0f);
        EXPECT_EQ(gm->daily3Progress, 37.0f);

        const float distance = gm->currentSessionDistanceTraveled;
        Advance(1.0f);
        EXPECT_EQ(gm->currentSessionDistanceTraveled, distance) << "the distance stops";
    }
}

// Pausing sets the world speed to 0 after storing it, and slows game time to a ten-thousandth.
// Resuming puts both back, either through SetPause(false) or through ResumeGame directly, which
// logs no "Set pause..." line.
TEST_F(GameManagerTest, PauseFreezesTheWorldAndResumeRestoresItsSpeed) {
    struct Case {
        const char* name;
        int pauses;
        bool viaResumeGame;
        Lines logged;
    };
    const Case cases[] = {
        {"pause, resume", 1, false, {"Set pause...", "Pausing...", "Set pause...", "Resuming..."}},
        {"pause, ResumeGame", 1, true, {"Set pause...", "Pausing...", "Resuming..."}},
        {"pause twice, resume", 2, false,
         {"Set pause...", "Pausing...", "Set pause...", "Pausing...", "Set pause...", "Resuming..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm->worldSpeed = 1.5f;
        gm->SetupGame();
        log().ClearCaptured();
        // If the second pause stored the speed again it would store 0, and the world would stand
        // still after resuming.
        for (int i = 0; i < c.pauses; ++i) gm->SetPause(true);
        EXPECT_EQ(world().time().timeScale(), 0.0001f);
        EXPECT_EQ(gm->worldSpeed, 0.0f);
        EXPECT_EQ(gm->storedWorldspeed, 1.5f) << "a second pause keeps the speed of the first";
        const float distance = gm->currentSessionDistanceTraveled;
        Advance(1.0f);
        // Exact equality is right although game time still creeps: the distance depends on the
        // world speed, which is 0.
        EXPECT_EQ(gm->currentSessionDistanceTraveled, distance);
        EXPECT_EQ(gm->frontStarA->localScale().x, 2.0f);

        if (c.viaResumeGame) {
            gm->ResumeGame();
        } else {
            gm->SetPause(false);
        }
        EXPECT_EQ(world().time().timeScale(), 1.0f);
        EXPECT_EQ(gm->worldSpeed, 1.5f);
        EXPECT_EQ(Logs(), c.logged);
        Advance(1.0f);
        // One second at the restored speed of 1.5 adds about 1.5 units; the bound of 1.4 leaves
        // room for frame rounding.
        EXPECT_GT(gm->currentSessionDistanceTraveled, distance + 1.4f);
    }
}

// Advance counts unscaled time, so 10 s while paused give 10 * 0.0001 = 0.001 s of game time. The
// cooldown timer therefore moves a little instead of stopping.
TEST_F(GameManagerTest, TimersCreepWhilePaused) {
    gm->countingAdTimer = true;
    gm->SetPause(true);
    Advance(10.0f);
    EXPECT_NEAR(gm->adCooldownTimer, 10.0f * 0.0001f, 1e-5f);
}

TEST_F(GameManagerTest, StarStreaksStretchWithTheWorldSpeed) {
    struct Case {
        float speed;
        float scale;
    };
    // The scale runs in a straight line from 2 at speed 0.1 to 30 at speed 5 and is held at those
    // ends outside that range. Speed 1 gives 2 + 28 * 0.9 / 4.9 = 7.142857, and 2.55 is the
    // midpoint, so it gives 16.
    for (const Case c : {Case{0.0f, 2.0f}, Case{0.05f, 2.0f}, Case{0.1f, 2.0f}, Case{1.0f, 7.142857f},
                         Case{2.55f, 16.0f}, Case{5.0f, 30.0f}, Case{5.01f, 30.0f}, Case{40.0f, 30.0f}}) {
        SCOPED_TRACE(c.speed);
        gm->worldSpeed = c.speed;
        Step();
        for (const host::Transform* star : {gm->frontStarA, gm->frontStarB}) {
            EXPECT_NEAR(star->localScale().x, c.scale, 1e-4f);
            // The streaks stretch along x alone; y and z must not follow the speed.
            EXPECT_EQ(star->localScale().y, 2.0f);
            EXPECT_EQ(star->localScale().z, 0.0f);
        }
    }
}

TEST_F(GameManagerTest, TheDistanceShowsTwoDecimalsAndTheUnit) {
    struct Case {
        float distance;
        const char* shown;
    };
    gm->currentSessionDistanceCounting = true;
    // With the world standing still a frame adds no distance, so the value set in each case is the
    // value shown.
    gm->worldSpeed = 0.0f;
    // The display rounds, so 1234.567 is shown as 1234.57, unlike the daily credit, which is cut
    // to whole units.
    for (const Case c : {Case{37.99f, "37.99au"}, Case{12.5f, "12.50au"}, Case{0.0f, "0.00au"},
                         Case{1234.567f, "1234.57au"}}) {
        gm->currentSessionDistanceTraveled = c.distance;
        Step();
        EXPECT_EQ(gm->distanceDisplay->text(), c.shown);
    }
    gm->currentSessionDistanceCounting = false;
    gm->currentSessionDistanceTraveled = 3.0f;
    Step();
    EXPECT_EQ(gm->distanceDisplay->text(), "1234.57au") << "the display rests with the count";
}

TEST_F(GameManagerTest, TheAdvertCooldownEndsAfterItsTime) {
    gm->cooldownBetweenAds = 1.0f;
    gm->countingAdTimer = true;
    gm->canWatchAds = false;
    // 0.9 s is under the cooldown of 1 s. The next 0.2 s bring the total to 1.1 s, which ends it
    // and sets the timer back to 0.
    Advance(0.9f);
    EXPECT_FALSE(gm->canWatchAds);
    EXPECT_GT(gm->adCooldownTimer, 0.85f);
    Advance(0.2f);
    EXPECT_TRUE(gm->canWatchAds);
    EXPECT_FALSE(gm->countingAdTimer);
    EXPECT_EQ(gm->adCooldownTimer, 0.0f);

    // Strictly greater: a cooldown of one frame time has not ended after one frame.
    gm->cooldownBetweenAds = world().time().deltaTime();
    gm->countingAdTimer = true;
    gm->canWatchAds = false;
    Step();
    EXPECT_FALSE(gm->canWatchAds) << "equal is not over";
    Step();
    EXPECT_TRUE(gm->canWatchAds);
}

TEST_F(GameManagerTest, SoundsComeFromThePoolWithADrawnPitch) {
    std::set<float> pitches;
    for (int i = 0; i < 6; ++i) {
        gm->PlaySFX(pool_keys::kAudioEnemyHit, 0.8f, 1.1f);
        // The earlier sounds are still active, so call i gets item i: the first three come from
        // the stock and the others are added to the end of the row.
        const host::GameObject* hit = pool->pooledItems[1][static_cast<size_t>(i)];
        const float pitch = hit->GetComponent<host::AudioSource>()->pitch;
        EXPECT_TRUE(hit->activeSelf());
        EXPECT_GE(pitch, 0.8f);
        EXPECT_LE(pitch, 1.1f);
        pitches.insert(pitch);
    }
    // Five of six leaves room for two draws that happen to be equal.
    EXPECT_GE(pitches.size(), 5u) << "each sound draws its own pitch";
    EXPECT_EQ(pool->pooledItems[1].size(), 6u);
    EXPECT_TRUE(log().Lines().empty());

    // A key without a template is skipped with a warning and no sound, so a wrong key does not
    // stop the game.
    gm->PlaySFX("audio_missing", 1.0f, 1.0f);
    EXPECT_EQ(log().LinesAt(host::LogLevel::Warning),
              Lines{"No pooled object for key \"audio_missing\"; skipped."});
}

TEST_F(GameManagerTest, CountersAndDisplays) {
    gm->AddShipKilled(2);
    gm->AddShipKilled(1);
    EXPECT_EQ(gm->currentSessionShipsKilled, 3);

    gm->coins = 10;
    gm->AddToCoins(15);
    EXPECT_EQ(gm->coins, 25);

    auto* blinks = popUp->GetComponent<Blinks>();
    // Read before the call, because the pop-up may have been enabled when the scene was built.
    const int enables = blinks->enables;
    gm->NotifyAquiredCoins(50);
    EXPECT_EQ(gm->coinNotificationPopUp->text(), "50!");
    EXPECT_EQ(blinks->disables, 1) << "the pop-up is switched off and on again";
    EXPECT_EQ(blinks->enables, enables + 1);
    EXPECT_TRUE(popUp->activeSelf());

    gm->currentSessionShipScore = 4;
    gm->currentSessionCoinsCollected = 5;
    gm->currentSessionDistanceTraveled = 6.0f;
    gm->enemyCounter = 7;
    // Clears more than the start of a run does: the enemy counter and the kills go back to 0 here,
    // while SetupGame and StartGame leave them alone.
    gm->ClearPreviousSessionInfo();
    EXPECT_EQ(gm->currentSessionShipScore, 0);
    EXPECT_EQ(gm->currentSessionCoinsCollected, 0);
    EXPECT_EQ(gm->currentSessionDistanceTraveled, 0.0f);
    EXPECT_EQ(gm->enemyCounter, 0);
    EXPECT_EQ(gm->currentSessionShipsKilled, 0);

    gm->godModeToggle->SetIsOn(true);
    // CheckCheat takes the god mode from the toggle in both directions, so switching the toggle
    // off also ends it.
    gm->CheckCheat();
    EXPECT_TRUE(gm->godMode);
    gm->godModeToggle->SetIsOn(false);
    gm->CheckCheat();
    EXPECT_FALSE(gm->godMode);

    log().ClearCaptured();
    // The colour tags must reach the log unchanged.
    gm->DebugSomething("<color=green>hello</color>");
    EXPECT_EQ(Logs(), Lines{"<color=green>hello</color>"});
}

TEST_F(GameManagerTest, TheEndOfARunCoinsAndQuittingSave) {
    // A second reader over the same file store, so the test sees what was really written and not
    // the manager's live fields.
    SaveFile file(world().files(), log());
    gm->Save();
    ASSERT_TRUE(file.Load()) << "Save() writes the record";

    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything; the
        // manager and the world come in as arguments.
        void (*act)(GameManager&, host::World&);
        int coins;
        float daily1Progress;
    };
    const Case cases[] = {
        // The tally credits the run's 37 whole distance units before the save.
        {"GameOver(true)", [](GameManager& m, host::World&) { m.GameOver(true); }, 47, 37.0f},
        {"GameOver(false)", [](GameManager& m, host::World&) { m.GameOver(false); }, 10, 37.0f},
        {"AddToCoins", [](GameManager& m, host::World&) { m.AddToCoins(5); }, 15, 0.0f},
        {"quit", [](GameManager&, host::World& w) { w.Quit(); }, 10, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm->coins = 10;
        gm->daily1Tag = "distance";
        gm->daily1Progress = 0.0f;
        gm->currentSessionDistanceTraveled = 37.99f;
        gm->runCredited = false;  // each case ends a run of its own
        // Closed before each case, so that GameOver(true) opens the tally anew and its credit is
        // counted.
        gm->coinsEarned3->gameObject().SetActive(false);
        // Both the file and its backup are removed. A record left from the case before could
        // otherwise be loaded and hide a missing save.
        world().files().Remove(SaveFile::kFileName);
        world().files().Remove(file.BackupName());
        log().ClearCaptured();
        c.act(*gm, world());
        const auto saved = file.Load();
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->coins, c.coins);
        EXPECT_EQ(saved->daily1Progress, c.daily1Progress) << "distance progress is credited before the save";
    }
    // The log is cleared at the start of each case and quitting is the last one, so the line comes
    // from there.
    EXPECT_TRUE(Logged("Quitting..."));
}

// The manager has no widgets, ship, spawner, tally or pool here, so each call below has to get
// past null references.
TEST_F(GameManagerTest, NothingBreaksWithoutTheSceneReferences) {
    Restart();
    GameManager& bare = world().CreateObject("GameManager").AddComponent<GameManager>();
    bare.SetupGame();
    bare.StartGame();
    bare.NotifyAquiredCoins(3);
    bare.UpdateUIInformation();
    bare.CheckCheat();
    // A null entry in the coin list is still logged under its number but must not be dereferenced.
    bare.coinsToDisable.push_back(nullptr);
    world().input().TapKey(host::Key::Backspace);
    Advance(1.0f);
    bare.GameOver(true);
    EXPECT_TRUE(Logged("-=== Destroy coin 0"));
    // Without a pool the start sound ends in the same warning as an unknown key.
    EXPECT_TRUE(Logged("No pooled object for key \"audio_start\"; skipped."));
}

}  // namespace

namespace {

TEST_F(GameManagerTest, BackspaceDestroysTheShipInEveryPhaseAndTheRunEndsTwoSecondsLater) {
    // In the menu, before any run: the ship is set up and active as a run would have it.
    gm->SetupGame();
    ASSERT_TRUE(gm->playerShip->activeSelf());
    // A player's game: the debug key does nothing.
    ASSERT_FALSE(gm->debugKeys);
    world().input().TapKey(host::Key::Backspace);
    // Longer than the two seconds between a kill and the end of the run, so a delayed end would
    // have shown by now.
    Advance(2.5f);
    EXPECT_TRUE(gm->playerShip->activeSelf());
    EXPECT_TRUE(gm->currentSessionDistanceCounting);
    EXPECT_FALSE(gm->coinsEarned3->gameObject().activeSelf());

    // Developer mode.
    gm->debugKeys = true;
    // Developer mode is already on, so it is god mode alone that keeps the ship here.
    gm->godMode = true;
    world().input().TapKey(host::Key::Backspace);
    Step();
    EXPECT_TRUE(gm->playerShip->activeSelf()) << "nothing in god mode";

    gm->godMode = false;
    world().input().TapKey(host::Key::Backspace);
    Step();
    EXPECT_FALSE(gm->playerShip->activeSelf());
    // The ship is gone at once, but the run is still counting; GameOver follows later and stops
    // it.
    EXPECT_TRUE(gm->currentSessionDistanceCounting);
    // Slightly more than 2 s, so that the delayed call has run whatever the rounding of the frame
    // times.
    Advance(2.05f);
    EXPECT_FALSE(gm->currentSessionDistanceCounting) << "the run end came 2 s of game time later";
    EXPECT_TRUE(gm->coinsEarned3->gameObject().activeSelf()) << "with the tally";
    EXPECT_TRUE(Logged("Game saved! Good job!"));
}

}  // namespace

namespace {

TEST_F(GameManagerTest, ARunIsCreditedOnceHoweverOftenItEnds) {
    gm->SetupGame();
    gm->StartGame();
    gm->daily1Tag = "distance";
    gm->daily1Progress = 0.0f;
    gm->daily1Goal = 1000.0f;  // the run's end shows the dailies, clamped to their goals
    gm->coins = 0;
    // Set after the two start calls, since the start of a run puts the collected coins back to 0.
    gm->currentSessionShipsKilled = 4;
    gm->currentSessionCoinsCollected = 3;
    gm->debugKeys = true;
    // Taps the key, runs one frame for the manager to see it, then waits past the two seconds
    // until the run has ended.
    const auto kill = [&] {
        world().input().TapKey(host::Key::Backspace);
        Step();
        Advance(2.05f);
    };
    kill();
    ASSERT_TRUE(gm->coinsEarned3->gameObject().activeSelf()) << "the results screen";
    // Cut to whole units in the same way as the credit. The count stops when the run ends, so this
    // stays valid through the repeated ends below.
    const int distance = static_cast<int>(gm->currentSessionDistanceTraveled);
    ASSERT_GT(distance, 0);
    // Kills, whole distance units and collected coins are added one for one. With a distance of 2
    // that is 4 + 2 + 3 = 9.
    EXPECT_EQ(gm->coins, 4 + distance + 3);
    EXPECT_EQ(gm->daily1Progress, static_cast<float>(distance));

    // The debug kill on the results screen ends the run again: nothing more is credited, also
    // when the screen is opened afresh by that second end.
    kill();
    EXPECT_EQ(gm->coins, 4 + distance + 3);
    EXPECT_EQ(gm->daily1Progress, static_cast<float>(distance));
    // Closing the screen makes the next end open it afresh. The tally then runs again, and it must
    // still not pay out a second time.
    gm->coinsEarned3->gameObject().SetActive(false);
    kill();
    EXPECT_TRUE(gm->coinsEarned3->gameObject().activeSelf()) << "the screen still shows";
    EXPECT_EQ(gm->coins, 4 + distance + 3);
    EXPECT_EQ(gm->daily1Progress, static_cast<float>(distance));
    // An end without results takes the other path through GameOver, which must not credit the
    // daily again either.
    gm->GameOver(false);
    EXPECT_EQ(gm->daily1Progress, static_cast<float>(distance));

    // A new run is credited again.
    gm->coinsEarned3->gameObject().SetActive(false);
    // Starting a new run lifts the block on crediting, so the next end pays again.
    gm->SetupGame();
    gm->StartGame();
    Advance(1.0f);
    kill();
    const int second = static_cast<int>(gm->currentSessionDistanceTraveled);
    // The collected coins were reset and add nothing this time. With distances of 2 and 3 the
    // total is 9 + 4 + 3 = 16, and the daily stands at 2 + 3 = 5.
    EXPECT_EQ(gm->coins, 4 + distance + 3 + 4 + second) << "kills carry over; coins and distance start again";
    EXPECT_EQ(gm->daily1Progress, static_cast<float>(distance + second));
}

}  // namespace
