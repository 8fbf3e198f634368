// Wave records and the wave pools: the draws and the checks the data loader relies on.
#include <set>
#include <string>
#include <vector>

#include "enemies/AllWaves.h"
#include "enemies/Wave.h"
#include "host/Chance.h"
#include "host/World.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// Fixture for wave tests whose draws need randomness: the world of the base class supplies the
// chance source. Drawn turns each returned wave pointer back into its index, so a test can state
// which part of a pool is reachable.
class WaveTest : public WorldFixture {
protected:
    /// The waves drawn from a pool of `n` in 200 draws, by index.
    std::set<size_t> Drawn(size_t n) {
        // Sized once and never grown, because the pool keeps the addresses of its elements. `n`
        // must be at least 1: an empty pool draws null, and the subtraction below needs a pointer
        // into this vector.
        std::vector<Wave> waves(n);
        AllWaves pools;
        for (Wave& w : waves) pools.easyList.push_back(&w);
        std::set<size_t> drawn;
        // 200 draws make a missed wave practically impossible: with four reachable waves drawn
        // evenly, the chance of missing one is below 1 in 10^24.
        for (int i = 0; i < 200; ++i)
            drawn.insert(static_cast<size_t>(pools.GetRandomEasyWave(world().chance()) - waves.data()));
        return drawn;
    }
};

TEST_F(WaveTest, EnablingTheRecordClearsItsDeadFlags) {
    Wave w;
    // Mixed flags show that the list is emptied, not merely set to false.
    w.Dead = {true, false, true};
    w.OnEnable();
    EXPECT_TRUE(w.Dead.empty());
}

TEST_F(WaveTest, APoolsLastWaveIsDrawnOnlyWhenItIsTheOnlyOne) {
    // The upper end of the draw is exclusive and stops before the last index: three waves give 0
    // and 1. A single wave still gives index 0 rather than nothing.
    EXPECT_EQ(Drawn(1), (std::set<size_t>{0}));
    EXPECT_EQ(Drawn(2), (std::set<size_t>{0}));
    EXPECT_EQ(Drawn(3), (std::set<size_t>{0, 1}));
    EXPECT_EQ(Drawn(5), (std::set<size_t>{0, 1, 2, 3}));
}

TEST_F(WaveTest, EachDrawUsesItsOwnPoolAndAnEmptyPoolGivesNone) {
    Wave easy, hard, boss, any;
    // The lists come in the order waveList, easyList, hardList, bossList. One wave in each makes
    // every draw certain, so a draw from the wrong pool shows as a wrong address.
    AllWaves pools{{&any}, {&easy}, {&hard}, {&boss}};
    host::Chance& chance = world().chance();
    EXPECT_EQ(pools.GetRandomWave(chance), &any);
    EXPECT_EQ(pools.GetRandomEasyWave(chance), &easy);
    EXPECT_EQ(pools.GetRandomHardWave(chance), &hard);
    EXPECT_EQ(pools.GetRandomBossWave(chance), &boss);
    EXPECT_EQ(AllWaves{}.GetRandomBossWave(chance), nullptr);
}

TEST_F(WaveTest, AWaveNeedsATimeForEveryMemberAndABehaviourForEveryShip) {
    struct Case {
        const char* why;
        Wave wave;
        const char* error;  // empty: accepted
    };
    // Each wave lists its name, members, behaviours, intervals and dead flags. Behaviours share
    // the members' index: in "w5" the single entry belongs to the asteroid at 0, so the ship at 1
    // has none, while in "w2" only the asteroid at 1 goes without.
    const Case cases[] = {
        {"no members", {"empty", {}, {}, {}, {}}, ""},
        {"complete", {"w1", {"inc_enemy_small", "prefab_asteroid"}, {"a", "b"}, {0, 1}, {}}, ""},
        {"a trailing asteroid needs no behaviour",
         {"w2", {"inc_enemy_small", "prefab_asteroid"}, {"a"}, {0, 1}, {}}, ""},
        {"more intervals than members", {"w3", {"inc_enemy_small"}, {"a"}, {0, 1, 2}, {}}, ""},
        {"an interval short", {"w4", {"inc_enemy_small", "inc_enemy_large"}, {"a", "b"}, {0}, {}},
         "Wave \"w4\": intervals has fewer entries (1) than members (2)."},
        {"a ship after an asteroid without behaviour",
         {"w5", {"prefab_asteroid", "inc_enemy_large"}, {"a"}, {0, 1}, {}},
         "Wave \"w5\": enemyBehavors has no entry for ship member 1 (\"inc_enemy_large\")."},
        {"the asteroid test is case-sensitive", {"w6", {"prefab_Asteroid"}, {}, {0}, {}},
         "Wave \"w6\": enemyBehavors has no entry for ship member 0 (\"prefab_Asteroid\")."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string error;
        // The return value and the message must agree: accepted with no text, or refused with
        // exactly this text.
        EXPECT_EQ(Wave::Validate(c.wave, error), std::string(c.error).empty());
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(WaveTest, ThePoolsTheSpawnerDrawsFromMustHoldSoundWaves) {
    // The pools below hold pointers to these two, so both must outlive the table. `bad` has one
    // ship and no behaviour.
    Wave good{"good", {"inc_enemy_small"}, {"a"}, {0}, {}};
    Wave bad{"bad", {"inc_enemy_small"}, {}, {0}, {}};
    struct Case {
        const char* why;
        AllWaves pools;
        const char* error;
    };
    // A fault inside a wave is reported as the pool's name followed by the wave's own message.
    // Though waveList may be empty, the waves it does hold are checked like the others.
    const Case cases[] = {
        {"all filled", {{&good}, {&good}, {&good}, {&good}}, ""},
        {"waveList is not drawn from and may be empty", {{}, {&good}, {&good}, {&good}}, ""},
        {"an empty easy pool", {{&good}, {}, {&good}, {&good}}, "Wave pool easyList is empty."},
        {"an empty hard pool", {{}, {&good}, {}, {&good}}, "Wave pool hardList is empty."},
        {"an empty boss pool", {{}, {&good}, {&good}, {}}, "Wave pool bossList is empty."},
        {"a missing entry", {{}, {&good}, {&good, nullptr}, {&good}}, "Wave pool hardList: entry 1 is missing."},
        {"a broken wave", {{}, {&good}, {&good}, {&good, &bad}},
         "Wave pool bossList: Wave \"bad\": enemyBehavors has no entry for ship member 0 (\"inc_enemy_small\")."},
        {"a broken wave in waveList", {{&bad}, {&good}, {&good}, {&good}},
         "Wave pool waveList: Wave \"bad\": enemyBehavors has no entry for ship member 0 (\"inc_enemy_small\")."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string error;
        EXPECT_EQ(AllWaves::Validate(c.pools, error), std::string(c.error).empty());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
