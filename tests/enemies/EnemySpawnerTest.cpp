// The wave spawner: wave lists, spawning by the members' times, the end of waves and of lists,
// the kill switch and the debug spawn.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "enemies/Asteroid.h"
#include "enemies/EnemyEntity.h"
#include "enemies/WaveScene.h"
#include "host/GameObject.h"
#include "host/SpriteRenderer.h"
#include "host/TextFormat.h"
#include "host/TextMesh.h"
#include "host/World.h"

namespace {

using testing_support::Member;
using testing_support::WaveScene;

// Due at time 0 and still in flight until a test kills it, so a wave of these ends exactly when
// the test says. Two in one wave still come one frame apart.
const Member kShip{"inc_enemy_small", "waitForever", 0.0f};

class EnemySpawnerTest : public WaveScene {
protected:
    /// Three waves per pool, each of one ship spawning at once: "easy0".."boss2".
    void FillPools() {
        // Each kind has four letters, which Kinds relies on when it cuts a wave's name back to its
        // kind.
        for (const char* kind : {"easy", "hard", "boss"}) {
            std::vector<Wave*>& list = std::string(kind) == "easy"   ? pools.easyList
                                       : std::string(kind) == "hard" ? pools.hardList
                                                                     : pools.bossList;
            for (int i = 0; i < 3; ++i) list.push_back(&MakeWave(kind + std::to_string(i), {kShip}));
        }
    }

    /// The kinds of the listed waves, from their names ("easy", "hard", "boss").
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        // "hard2" gives "hard". The index is dropped because which wave of a pool gets drawn
        // varies, while the order of kinds does not.
        for (const Wave* w : spawner->enemyWaves) kinds.push_back(w->name.substr(0, 4));
        return kinds;
    }

    /// Steps until the playing wave's next member has spawned; the new listed object.
    host::GameObject* NextSpawn() {
        // The object is found by the old list size, since a spawned member is appended. The loop
        // stops after 600 steps, so a member that never comes gives nullptr instead of a hang. A
        // list that shrinks also ends the loop, and Listed then gives nullptr as well.
        const size_t before = spawner->enemiesToDisable.size();
        for (int i = 0; i < 600 && spawner->enemiesToDisable.size() == before; ++i) Step();
        return Listed(before);
    }
};

TEST_F(EnemySpawnerTest, AListIsEasyTimesNThenHardTimesNThenBossThenEasyAndNeverAPoolsLastWave) {
    struct Case {
        int howManyWavesToAdd;
        std::vector<std::string> kinds;
    };
    // A list holds 2 * N + 2 waves: N easy, N hard, one boss and one trailing easy. N = 2 gives 6,
    // N = 1 gives 4 and N = 0 leaves just the last two.
    const Case cases[] = {
        {2, {"easy", "easy", "hard", "hard", "boss", "easy"}},
        {1, {"easy", "hard", "boss", "easy"}},
        {0, {"boss", "easy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.howManyWavesToAdd);
        Restart();
        // FillPools appends, so without this reset the second case would start with six waves in
        // each pool.
        pools = {};
        FillPools();
        Build([&](EnemySpawner& s) { s.howManyWavesToAdd = c.howManyWavesToAdd; });
        EXPECT_EQ(Kinds(), c.kinds);
        EXPECT_FALSE(waveName->gameObject().activeSelf()) << "the wave name shows only with the debug list";
    }

    // Names are collected over thirty draws and compared as a whole set. A drawn "easy2", "hard2"
    // or "boss2" fails the test, and so does a wave with index 0 or 1 that never comes up.
    std::set<std::string> drawn;
    spawner->howManyWavesToAdd = 2;
    for (int i = 0; i < 30; ++i) {
        spawner->SetupWaveList();
        for (const Wave* w : spawner->enemyWaves) drawn.insert(w->name);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"easy0", "easy1", "hard0", "hard1", "boss0", "boss1"}));
}

TEST_F(EnemySpawnerTest, TheAllWavesDebugListHoldsEveryWaveInOrderAndShowsTheWaveName) {
    FillPools();
    Build([](EnemySpawner& s) { s.debugAllWaves = true; });
    std::vector<std::string> names;
    for (const Wave* w : spawner->enemyWaves) names.push_back(w->name);
    // Nothing is drawn here: the pools follow one another whole, including each pool's last wave,
    // which the ordinary list leaves out.
    EXPECT_EQ(names, (std::vector<std::string>{"easy0", "easy1", "easy2", "hard0", "hard1", "hard2", "boss0",
                                               "boss1", "boss2"}));
    EXPECT_TRUE(waveName->gameObject().activeSelf());
}

TEST_F(EnemySpawnerTest, TheForcedWaveLeadsOnlyTheListBuiltAtStart) {
    FillPools();
    Wave& forced = MakeWave("forced", {kShip});
    Build([&](EnemySpawner& s) {
        s.debugForceWave = true;
        s.forcedWave = &forced;
    });
    EXPECT_EQ(spawner->enemyWaves.front(), &forced);
    // Seven is the forced wave in front of an ordinary list of six (two easy, two hard, boss,
    // easy); it is added, and replaces none of them.
    EXPECT_EQ(spawner->enemyWaves.size(), 7u);
    // Building the list uses up the switch, which is why the second SetupWaveList below finds no
    // forced wave to put in front.
    EXPECT_FALSE(spawner->debugForceWave);
    spawner->SetupWaveList();
    EXPECT_EQ(std::count(spawner->enemyWaves.begin(), spawner->enemyWaves.end(), &forced), 0);
}

TEST_F(EnemySpawnerTest, AfterTheBossWaveANewListIsDrawnAndPlayResumesOneSecondLater) {
    for (int howMany : {2, 0}) {
        SCOPED_TRACE(howMany);
        Restart();
        pools = {};
        FillPools();
        Build([&](EnemySpawner& s) { s.howManyWavesToAdd = howMany; });
        RunUntilCounting();
        // With howMany = 2 the list has six waves and indexes 0 to 4 are played; with 0 it has two
        // and just the boss wave at index 0 is played.
        const int played = 2 * howMany + 1;  // the trailing easy wave is never played
        for (int wave = 0; wave < played; ++wave) {
            host::GameObject* ship = NextSpawn();
            Step();  // every member is out: spawning stops
            EXPECT_EQ(spawner->currentWave, wave);
            // Dead holds one flag for each member spawned so far, not for each member planned;
            // false means that member is still out.
            EXPECT_EQ(spawner->enemyWaves[size_t(wave)]->Dead, std::vector<bool>{false});
            Kill(ship);
        }
        EXPECT_EQ(spawner->currentWave, 0);
        EXPECT_EQ(spawner->currentEnemy, 0);
        // Between waves of one list counting stays on, but after the boss wave it goes off until
        // the new list starts, which is the one second measured below.
        EXPECT_FALSE(spawner->counting) << "spawning waits for the new list's start";
        EXPECT_TRUE(spawner->enemiesToDisable.empty());
        EXPECT_EQ(Kinds().size(), size_t(played + 1));

        // Taken straight after the last kill, before another frame runs, so the difference covers
        // the whole pause. The tolerance of 2.5 frames at 60 per second allows for the steps on
        // which the start and the spawn fall.
        const float end = world().time().time();
        host::GameObject* first = NextSpawn();
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(world().time().time() - end, 1.0f, 2.5f / 60.0f);
    }
}

TEST_F(EnemySpawnerTest, MembersSpawnAtTheirTimesFromTheWavesStartOnePerFrame) {
    pools.easyList = {&MakeWave("easy", {{"inc_enemy_small", "waitForever", 0.0f},
                                         {"inc_enemy_large", "waitForever", 2.0f},
                                         {"prefab_asteroid", "", 2.0f}})};
    // The same single wave fills all the pools, so whichever pool is drawn from, the wave played
    // is known. A pool's last wave is left out only when the pool has others; a pool of one still
    // gives its wave.
    pools.hardList = pools.bossList = pools.easyList;
    Build();
    RunUntilCounting();
    Step();
    EXPECT_EQ(spawner->enemiesToDisable.size(), 1u) << "the first member comes on the wave's first frame";
    // Keeps the timer from before the step that brought the second member. The time 2.0 must lie
    // between the two readings: before it the member may not come, and at or after it the member
    // must.
    float before = 0.0f;
    while (spawner->enemiesToDisable.size() == 1) {
        before = spawner->timer;
        Step();
    }
    EXPECT_LT(before, 2.0f);
    EXPECT_GE(spawner->timer, 2.0f);
    // The third member is due at 2.0 as well, but a frame spawns one member at most, so it has to
    // wait for this step.
    Step();
    EXPECT_EQ(spawner->enemiesToDisable.size(), 3u) << "a member whose time has passed comes on the next frame";
    EXPECT_EQ(spawner->enemyWaves[0]->Dead, (std::vector<bool>{false, false, false}));

    // A member comes on the frame its time is reached exactly, not one later.
    Wave& exact = MakeWave("exact", {kShip, {"inc_enemy_large", "waitForever", 1.0f}});
    spawner->enemyWaves[0] = &exact;
    // Member 1 is made the next one due, so the ship at time 0 is passed over and the single step
    // below can only bring the one timed at 1.0.
    spawner->currentEnemy = 1;
    spawner->counting = true;
    const float dt = world().time().deltaTime();
    spawner->timer = 1.0f - dt;
    // Guards the float arithmetic: if 1.0 - dt + dt did not round back to exactly 1.0, the step
    // would land beside the limit and the test would say nothing about equality.
    ASSERT_EQ(spawner->timer + dt, 1.0f);
    const size_t listed = spawner->enemiesToDisable.size();
    Step();
    EXPECT_EQ(spawner->enemiesToDisable.size(), listed + 1);
}

TEST_F(EnemySpawnerTest, KillingTheFirstMemberBeforeTheSecondsTimeEndsTheWave) {
    pools.easyList = {&MakeWave("early", {kShip, {"inc_enemy_large", "waitForever", 3.0f}})};
    // A wave with no members: after the early wave ends nothing else can spawn, so a large ship
    // seen later could only be the one the ended wave still owed.
    pools.hardList = {&MakeWave("next")};
    pools.bossList = pools.hardList;
    Build([](EnemySpawner& s) { s.howManyWavesToAdd = 1; });
    RunUntilCounting();
    // The wave has one flag at this point, for the ship already out. Killing it makes all existing
    // flags true, and that ends the wave although the second member has not come yet.
    Kill(NextSpawn());
    EXPECT_EQ(spawner->currentWave, 1);
    EXPECT_EQ(spawner->currentEnemy, 0);
    EXPECT_EQ(spawner->timer, 0.0f);
    EXPECT_TRUE(spawner->counting) << "the next wave starts at once";
    EXPECT_EQ(waveName->text(), "next");
    // Five seconds run well past the 3.0 at which the second member was due.
    Advance(5.0f);
    EXPECT_EQ(ActiveCopies("inc_enemy_large"), 0) << "the rest of an ended wave never comes";
}

TEST_F(EnemySpawnerTest, AMemberGoneSetsItsFlagAndChecksTheWaveOrReportsWhyItCouldNot) {
    using Flag = EnemySpawner::MemberFlag;
    pools.easyList = {&MakeWave("pair", {kShip, kShip})};
    pools.hardList = pools.bossList = {&MakeWave("next", {kShip})};
    Build([](EnemySpawner& s) { s.howManyWavesToAdd = 1; });
    RunUntilCounting();
    NextSpawn();
    NextSpawn();
    Wave& pair = *spawner->enemyWaves[0];

    // An index outside the flags, or a playing wave outside the list: nothing is marked.
    struct Case {
        const char* what;
        int currentWave;
        int member;
        Flag flag;
        size_t flags;
    };
    // The list is easy, hard, boss, easy, so this is 4, the first index outside it. Together with
    // 7 it checks both the edge and a value far beyond.
    const int listEnd = static_cast<int>(spawner->enemyWaves.size());
    for (const Case c : {Case{"below the flags", 0, -1, Flag::NoSuchFlag, 2},
                         Case{"past the flags", 0, 2, Flag::NoSuchFlag, 2},
                         Case{"a playing wave just past the list", listEnd, 0, Flag::NoPlayingWave, 0},
                         Case{"no playing wave", 7, 0, Flag::NoPlayingWave, 0}}) {
        SCOPED_TRACE(c.what);
        spawner->currentWave = c.currentWave;
        // The report gives the reason and the number of flags the playing wave has: 2 when the
        // wave was found but the index did not fit, 0 when there was no wave to look in.
        const EnemySpawner::MemberGoneReport r = spawner->MemberGone(c.member);
        EXPECT_EQ(r.flag, c.flag);
        EXPECT_EQ(r.flags, c.flags);
        EXPECT_EQ(pair.Dead, (std::vector<bool>{false, false}));
        EXPECT_EQ(spawner->currentWave, c.currentWave) << "no wave ended";
    }
    // The cases moved the playing wave, so the index goes back to the pair before its members are
    // reported gone.
    spawner->currentWave = 0;

    // The second member goes: its flag is set, the wave goes on.
    EXPECT_EQ(spawner->MemberGone(1).flag, Flag::Set);
    EXPECT_EQ(pair.Dead, (std::vector<bool>{false, true}));
    EXPECT_EQ(spawner->currentWave, 0);
    // The first goes too: the wave ends and the next starts at once.
    EXPECT_EQ(spawner->MemberGone(0).flag, Flag::Set);
    EXPECT_EQ(spawner->currentWave, 1);
    // Ending a wave empties its flags. The same Wave object can be drawn again, and flags left
    // over would be counted with those of its next members.
    EXPECT_TRUE(pair.Dead.empty());
    EXPECT_TRUE(spawner->counting);

    spawner->enemyWaves.clear();
    // The empty list is reported first: currentWave is 1 here and lies outside the list too, yet
    // the answer is not NoPlayingWave.
    EXPECT_EQ(spawner->MemberGone(0).flag, Flag::NoWaveList);
}

TEST_F(EnemySpawnerTest, ARunSetUpWhileMembersAreOutStartsWithFreshFlagsAndItsWaveEnds) {
    pools.easyList = {&MakeWave("pair", {kShip, kShip})};
    pools.hardList = pools.bossList = {&MakeWave("next", {kShip})};
    Build([](EnemySpawner& s) { s.howManyWavesToAdd = 1; });
    RunUntilCounting();
    host::GameObject* first = NextSpawn();
    NextSpawn();  // still out when the new run is set up (a menu over a running field)
    Kill(first);
    // One flag is set and one is not. If these stayed, the new run's ships would be numbered 2 and
    // 3, nobody would ever set flag 1, and the wave could not end.
    ASSERT_EQ(spawner->enemyWaves[0]->Dead, (std::vector<bool>{true, false}));

    // Setting up the game clears the flags and the list of spawned objects, so the ship still out
    // from the old run has no say in the new one.
    gm->SetupGame();
    EXPECT_TRUE(spawner->enemyWaves[0]->Dead.empty()) << "the run starts with fresh flags";
    EXPECT_TRUE(spawner->enemiesToDisable.empty());
    host::GameObject* a = NextSpawn();
    host::GameObject* b = NextSpawn();
    Kill(a);
    EXPECT_EQ(spawner->currentWave, 0);
    Kill(b);
    EXPECT_EQ(spawner->currentWave, 1) << "the new run's first wave ends with its own members";
}

TEST_F(EnemySpawnerTest, AWaveWithoutMembersNeverEnds) {
    pools.easyList = {&MakeWave("empty")};
    pools.hardList = pools.bossList = {&MakeWave("hard", {kShip})};
    Build();
    RunUntilCounting();
    Advance(20.0f);
    EXPECT_EQ(spawner->currentWave, 0);
    // Spawning stops because no member is left to bring, but without flags there is no death to
    // end the wave either. The spawner stays on this wave, even after 20 seconds.
    EXPECT_FALSE(spawner->counting);
    EXPECT_TRUE(spawner->enemiesToDisable.empty());
}

TEST_F(EnemySpawnerTest, MembersAreListedConfiguredAndNumbered) {
    // All members wait 2.5 s so that the time since start is above zero when they appear and its
    // share of the sorting order can be seen.
    pools.easyList = {&MakeWave("mixed", {{"inc_enemy_small", "ramNormal", 2.5f},
                                          {"prefab_asteroid", "", 2.5f},
                                          {"inc_enemy_large", "waitForever", 2.5f}})};
    pools.hardList = pools.bossList = pools.easyList;
    Build();
    // Starting from 5, the small ship takes the counter to 6 and the large one to 7; the rock
    // between them leaves it alone.
    gm->enemyCounter = 5;
    RunUntilCounting();

    // A ship starts where its first action puts it ("enterPlayer", no player: (15, 0)).
    const EnemyEntity* small = NextSpawn()->GetComponent<EnemyEntity>();
    EXPECT_EQ(small->transform().position(), (host::Vec3{15, 0, 0}));
    EXPECT_EQ(small->behavior, "ramNormal");
    EXPECT_TRUE(small->isMoving) << "enabled again with its new behaviour";
    EXPECT_EQ(small->myNumber, 0);
    const int shownAt = static_cast<int>(world().time().time());
    // Four steps per counted ship plus the whole seconds since start: at 3 s this is 24 + 3 + 1 =
    // 28. The large ship, with counter 7, gets at least 4 more, so a later ship is drawn over an
    // earlier one.
    EXPECT_EQ(small->bodySprite->sortingOrder, 4 * 6 + shownAt + 1) << "drawn by counter and time since start";

    // An asteroid enters at (13, 0, 0), whatever the spawner's place.
    const Asteroid* rock = NextSpawn()->GetComponent<Asteroid>();
    EXPECT_EQ(rock->transform().position(), (host::Vec3{13, 0, 0}));
    EXPECT_TRUE(rock->fatherAsteroid);
    EXPECT_EQ(rock->myNumber, 1);

    const EnemyEntity* large = NextSpawn()->GetComponent<EnemyEntity>();
    EXPECT_EQ(large->behavior, "waitForever");
    EXPECT_EQ(large->myNumber, 2);
    EXPECT_EQ(gm->enemyCounter, 7) << "ships count, asteroids do not";
    EXPECT_GT(large->bodySprite->sortingOrder, small->bodySprite->sortingOrder);
    EXPECT_EQ(spawner->enemiesToDisable,
              (std::vector<host::GameObject*>{&small->gameObject(), &rock->gameObject(), &large->gameObject()}));
    EXPECT_EQ(spawner->enemyWaves[0]->Dead, (std::vector<bool>{false, false, false}));
}

TEST_F(EnemySpawnerTest, AShipStartsWithItsWavesBehaviourAndOnlyAnUnknownOneIsReported) {
    // Fresh copies of the pool's stock: their first enable step already has the wave's behaviour.
    pools.easyList = {&MakeWave("known", {kShip, {"inc_enemy_small", "ramNormal", 0.0f}}),
                      &MakeWave("unknown", {{"inc_enemy_small", "RamNormal", 0.0f}})};
    // The easy pool has two waves and its last is not drawn, so "known" plays first. The hard pool
    // has only "unknown", which therefore comes second. Its behaviour differs from a real one in
    // its first letter alone, so the lookup is case-sensitive.
    pools.hardList = pools.bossList = {pools.easyList[1]};
    Build([](EnemySpawner& s) { s.howManyWavesToAdd = 1; });
    RunUntilCounting();
    // Cleared just before the ships come, so a warning found below belongs to their spawning. A
    // ship enabled before its behaviour is set would leave one here.
    log().ClearCaptured();
    EnemyEntity* a = NextSpawn()->GetComponent<EnemyEntity>();
    EnemyEntity* b = NextSpawn()->GetComponent<EnemyEntity>();
    EXPECT_EQ(a->actions, (std::vector<std::string_view>{"enterMiddle", "waitForever"}));
    EXPECT_EQ(b->actions, (std::vector<std::string_view>{"enterPlayer", "ramStraight"}));
    EXPECT_TRUE(log().LinesAt(host::LogLevel::Warning).empty());
    EXPECT_FALSE(Logged("Actions array empty."));
    // A behaviour the table lacks is still reported, once, with the empty list it gives.
    Kill(&a->gameObject());
    Kill(&b->gameObject());
    ASSERT_EQ(spawner->currentWave, 1);
    log().ClearCaptured();
    const EnemyEntity* c = NextSpawn()->GetComponent<EnemyEntity>();
    EXPECT_TRUE(c->actions.empty());
    EXPECT_EQ(log().LinesAt(host::LogLevel::Warning), std::vector<std::string>{"Behavior: RamNormal. -Invalid."});
    EXPECT_TRUE(Logged("Actions array empty."));
}

TEST_F(EnemySpawnerTest, AMemberThePoolCannotGiveIsSkippedWithoutAFlag) {
    pools.easyList = {&MakeWave("gap", {{"inc_enemy_huge", "waitForever", 0.0f}, kShip})};
    pools.hardList = pools.bossList = {&MakeWave("next", {kShip})};
    Build();
    RunUntilCounting();
    Step();
    EXPECT_TRUE(Logged("No pooled object for key \"inc_enemy_huge\"; skipped."));
    // The missing member takes up its turn but adds no flag. A flag for it could never be set,
    // since no object exists to report itself gone, and the wave would hang.
    EXPECT_TRUE(spawner->enemyWaves[0]->Dead.empty());
    host::GameObject* ship = NextSpawn();
    EXPECT_EQ(spawner->enemyWaves[0]->Dead, std::vector<bool>{false});
    // The ship is second in the wave but first to get a flag. Numbered 1 by its place, it would
    // point past the single flag and its death would mark nothing.
    EXPECT_EQ(ship->GetComponent<EnemyEntity>()->myNumber, 0) << "numbered by its flag";
    Kill(ship);
    EXPECT_EQ(spawner->currentWave, 1) << "the wave can still end";
}

TEST_F(EnemySpawnerTest, WaveDataBeyondItsListsIsSkippedAtRunTime) {
    Wave& shortTimes = MakeWave("shortTimes", {kShip});
    // Two types now stand against one time and one behaviour. The other wave below also gets a
    // second time, so there the behaviour is the first entry found missing.
    shortTimes.enemyTypes.push_back("inc_enemy_large");
    Wave& shortBehaviours = MakeWave("shortBehaviours", {kShip});
    shortBehaviours.enemyTypes.push_back("inc_enemy_large");
    shortBehaviours.intervals.push_back(0.0f);
    struct Case {
        Wave* wave;
        const char* error;
    };
    for (const Case& c : {Case{&shortTimes, "Wave \"shortTimes\": intervals has no entry for member 1; skipped."},
                          Case{&shortBehaviours,
                               "Wave \"shortBehaviours\": enemyBehavors has no entry for member 1; skipped."}}) {
        SCOPED_TRACE(c.wave->name);
        Restart();
        pools = {};
        pools.easyList = pools.hardList = pools.bossList = {c.wave};
        Build();
        RunUntilCounting();
        // More frames than members, so the spawner has passed the bad entry and switched counting
        // off by the time it is checked.
        Step(3);
        EXPECT_TRUE(Logged(c.error));
        EXPECT_EQ(spawner->enemiesToDisable.size(), 1u);
        EXPECT_EQ(c.wave->Dead, std::vector<bool>{false});
        EXPECT_FALSE(spawner->counting);
    }

    // A wave index past the list's end plays nothing and ends nothing.
    spawner->currentWave = 9;
    spawner->counting = true;
    Step();
    spawner->WaveCheck();
    EXPECT_FALSE(spawner->CheckIfWaveEnded());
    EXPECT_EQ(spawner->currentWave, 9);
}

TEST_F(EnemySpawnerTest, AOneWaveListPlaysItsWaveAndThenDrawsAgain) {
    pools.easyList = {&MakeWave("only", {kShip})};
    Build([](EnemySpawner& s) { s.debugAllWaves = true; });
    // Only the easy pool is filled, so the debug list is that one wave. It is first and last at
    // once, and it is still played, unlike the trailing wave of a longer list.
    ASSERT_EQ(spawner->enemyWaves.size(), 1u);
    waveName->SetText("before");
    RunUntilCounting();
    host::GameObject* ship = NextSpawn();
    Step();
    Kill(ship);
    EXPECT_EQ(waveName->text(), "before") << "no wave after the last to name";
    EXPECT_EQ(spawner->currentWave, 0);
    EXPECT_EQ(spawner->enemyWaves.size(), 1u);
}

TEST_F(EnemySpawnerTest, TheKillSwitchKillsOnlyShipsStillInFlight) {
    const Member asteroid{"prefab_asteroid", "", 0.0f};
    const Member lateShip{kShip.key, kShip.behaviour, 1.0f};
    pools.easyList = {&MakeWave("mixed", {kShip, kShip, asteroid, lateShip})};
    // Its ship is 30 s away, so if the mixed wave did end by mistake, no new ship would blur the
    // counts.
    pools.hardList = pools.bossList = {&MakeWave("next", {{"inc_enemy_large", "waitForever", 30.0f}})};
    Build();
    RunUntilCounting();
    host::GameObject* first = NextSpawn();
    NextSpawn();
    Kill(first);  // listed, no longer in flight
    host::GameObject* rock = NextSpawn();
    // The list now reads first, second, rock, first. The same object stands in it twice, so a
    // switch that did not check whether a ship is still in flight would kill it twice.
    ASSERT_EQ(NextSpawn(), first) << "the pool hands the first ship out again";
    ASSERT_EQ(spawner->enemiesToDisable.size(), 4u);
    // The Kill above was counted too; from zero, the count holds just what the switch does.
    gm->currentSessionShipsKilled = 0;

    spawner->killWave = true;
    Step();
    EXPECT_FALSE(spawner->killWave);
    EXPECT_EQ(gm->currentSessionShipsKilled, 2) << "each ship in flight dies once";
    EXPECT_TRUE(rock->activeSelf()) << "asteroids are left alone";
    // The rock's flag is still false, so the wave does not end, and nothing else clears the list.
    EXPECT_EQ(spawner->enemiesToDisable.size(), 4u) << "the list is not emptied";
}

TEST_F(EnemySpawnerTest, TheKillSwitchEndingTheBossWaveGoesOnSafelyToTheNewList) {
    // With no easy or hard waves the list is boss, easy: killing the boss wave's ships ends the
    // list while the switch is still walking its entries, and the clear-all empties the list.
    pools.easyList = {&MakeWave("after", {{"inc_enemy_large", "waitForever", 30.0f}})};
    pools.hardList = {&MakeWave("unused", {kShip})};
    pools.bossList = {&MakeWave("boss", {kShip, kShip, kShip})};
    Build([](EnemySpawner& s) { s.howManyWavesToAdd = 0; });
    RunUntilCounting();
    // No step follows the third spawn: the frame that would find all members out and stop the
    // counting has not run when the switch is thrown.
    for (int i = 0; i < 3; ++i) NextSpawn();
    ASSERT_EQ(spawner->enemiesToDisable.size(), 3u);
    gm->currentSessionShipsKilled = 0;

    spawner->killWave = true;
    Step();
    EXPECT_EQ(gm->currentSessionShipsKilled, 3) << "each ship dies once";
    EXPECT_EQ(spawner->currentWave, 0) << "a new list";
    // Spawning was still on, so the new list's first wave spawned its first member in the same
    // frame; the three killed ships are back in the pool.
    ASSERT_EQ(spawner->enemiesToDisable.size(), 1u);
    EXPECT_EQ(ActiveCopies(kShip.key), 1);
}

TEST_F(EnemySpawnerTest, TheDebugSpawnTakesByShortKeyAndLogsTheTime) {
    FillPools();
    Build();
    struct Case {
        const char* key;
        const char* templateKey;
        int size;  // asteroid size, or -1
    };
    const Case cases[] = {
        {"ast_small", "prefab_asteroid", 0}, {"ast_medium", "prefab_asteroid", 1},
        {"ast_large", "prefab_asteroid", 2}, {"inc_small", "inc_enemy_small", -1},
        {"inc_medium", "inc_enemy_medium", -1}, {"inc_large", "inc_enemy_large", -1},
        {"inc_boss", "inc_enemy_boss", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Emptied for each key, so the one object listed afterwards is the one this call spawned.
        spawner->DestroyAllEnemies();
        log().ClearCaptured();
        spawner->Spawn(c.key);
        EXPECT_TRUE(Logged(host::Concat("Spawninig ", host::TextFormat::Float(world().time().time()))));
        ASSERT_EQ(spawner->enemiesToDisable.size(), 1u);
        host::GameObject* o = Listed(0);
        EXPECT_EQ(o->name(), host::Concat(c.templateKey, "(Clone)"));
        // This is the spawner's own place as BuildScene sets it. Wave members come in elsewhere,
        // an asteroid for example at (13, 0, 0).
        EXPECT_EQ(o->transform().position(), (host::Vec3{20, 5, 0}));
        if (c.size >= 0) {
            EXPECT_EQ(static_cast<int>(o->GetComponent<Asteroid>()->size), c.size);
        }
    }
    spawner->DestroyAllEnemies();
    spawner->Spawn("ast_huge");
    // An unknown key adds nothing to the list.
    EXPECT_TRUE(spawner->enemiesToDisable.empty());
}

TEST_F(EnemySpawnerTest, AShortListPlaysThroughByKillsLeavesAndBreaksToANewList) {
    // The small ship rams and leaves 5 s after it enters; the others wait to be shot down.
    Wave& convoy =
        MakeWave("convoy", {{"inc_enemy_small", "ramNormal", 0.0f}, {"inc_enemy_medium", "waitForever", 0.5f}});
    Wave& rocks = MakeWave("rocks", {{"prefab_asteroid", "", 0.0f}, {"inc_enemy_large", "waitForever", 1.0f}});
    Wave& boss = MakeWave("boss", {{"inc_enemy_boss", "basicBoss", 0.0f}});
    pools.easyList = {&convoy};
    pools.hardList = {&rocks};
    pools.bossList = {&boss};
    Build([](EnemySpawner& s) { s.howManyWavesToAdd = 1; });
    // With one wave in each pool and N = 1 the draw has no choice, so the complete list can be
    // compared.
    ASSERT_EQ(spawner->enemyWaves, (std::vector<Wave*>{&convoy, &rocks, &boss, &convoy}));
    RunUntilCounting();

    // convoy: the first ship leaves at its list's end, the second is shot down.
    host::GameObject* leaver = NextSpawn();
    host::GameObject* victim = NextSpawn();
    while (leaver->activeSelf()) Step();
    EXPECT_EQ(convoy.Dead, (std::vector<bool>{true, false}));
    // A ship that leaves goes off the list as well as setting its flag; a killed one sets its flag
    // but stays listed.
    EXPECT_EQ(spawner->enemiesToDisable, std::vector<host::GameObject*>{victim});
    EXPECT_EQ(spawner->currentWave, 0);
    Kill(victim);
    EXPECT_EQ(spawner->currentWave, 1);
    EXPECT_EQ(waveName->text(), "rocks");
    EXPECT_TRUE(convoy.Dead.empty());

    // rocks: the tracked asteroid breaks, the ship is shot down.
    host::GameObject* rock = NextSpawn();
    host::GameObject* ship = NextSpawn();
    // Breaking counts as gone for the wave, although the pieces fly on; they carry no flag of
    // their own, so the wave can end with them still out.
    rock->GetComponent<Asteroid>()->Break();
    EXPECT_EQ(rocks.Dead, (std::vector<bool>{true, false}));
    Kill(ship);
    EXPECT_EQ(spawner->currentWave, 2);
    EXPECT_EQ(waveName->text(), "boss");

    // boss: its end draws a new list; what is still listed goes back to the pool.
    host::GameObject* bossShip = NextSpawn();
    Step();
    const std::vector<Asteroid*> pieces = ActiveAsteroids();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(&pieces[0]->gameObject(), rock) << "the pool made the first piece of the rock's own object";
    // The list still holds the rock's pointer from the wave before, and that object is now a
    // piece. Clearing the list therefore takes away this piece and not the other.
    Kill(bossShip);
    EXPECT_EQ(spawner->currentWave, 0);
    EXPECT_EQ(waveName->text(), "convoy") << "the old list's trailing wave, never played";
    EXPECT_TRUE(spawner->enemiesToDisable.empty());
    EXPECT_FALSE(rock->activeSelf()) << "listed as the rock, it goes back";
    EXPECT_TRUE(pieces[1]->gameObject().activeSelf()) << "pieces are not listed and stay in flight";
    for (const Wave* w : {&convoy, &rocks, &boss}) EXPECT_TRUE(w->Dead.empty());
    // The new list starts after one second, so convoy is about 0.1 s old: its first ship is out
    // and the second, due at 0.5, is not.
    Advance(1.1f);
    EXPECT_EQ(spawner->enemiesToDisable.size(), 1u) << "the new list's first wave is under way";
}

}  // namespace
