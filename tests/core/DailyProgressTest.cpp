// The three daily progress slots and the one step that advances them.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "host/World.h"
#include "progression/Daily.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;
using Tags = std::array<std::optional<std::string>, 3>;
using Progress = std::array<float, 3>;

// Drives GameManager::AddDailyProgress and checks which of the three daily slots move. SetSlots
// gives the slots their tags and clears their progress, a case replays its Calls in order, and
// Slots returns the progress as one array to compare. By default the given tag is matched against
// the tag stored in each slot; with DailyTagSource::BoundRecords it is matched against the Daily
// record bound to the slot.
struct Call {
    const char* tag;
    int amount;
};

class DailyProgressTest : public WorldFixture {
protected:
    // The world owns the component and gm only refers to it. WorldFixture is a base class and so
    // is built first, which is why world() can be used here.
    DailyProgressTest() : gm(world().CreateObject("GameManager").AddComponent<GameManager>()) {}

    // Goals and the bound records daily1 to daily3 stay as they were, so a test that depends on
    // them sets them itself.
    void SetSlots(const Tags& tags) {
        gm.daily1Tag = tags[0];
        gm.daily2Tag = tags[1];
        gm.daily3Tag = tags[2];
        gm.daily1Progress = gm.daily2Progress = gm.daily3Progress = 0.0f;
    }
    Progress Slots() const { return {gm.daily1Progress, gm.daily2Progress, gm.daily3Progress}; }

    GameManager& gm;
};

TEST_F(DailyProgressTest, EverySlotWithTheTagAdvances) {
    struct Case {
        const char* name;
        Tags tags;
        std::vector<Call> calls;
        Progress expected;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {"repeated tags all advance", {"coin", "coin", "enemy"}, {{"coin", 1}}, {1, 1, 0}},
        {"an incara death with an enemy and an incara slot", {"enemy", "incara", "vizarai"},
         {{"enemy", 1}, {"incara", 1}}, {1, 1, 0}},
        {"a null tag never advances", {none, "asteroid", none}, {{"asteroid", 1}, {"", 1}}, {0, 1, 0}},
        {"an empty tag is not a null one", {std::string(), none, "coin"}, {{"", 2}}, {2, 0, 0}},
        {"tags are case-sensitive", {"Coin", "coin ", "COIN"}, {{"coin", 1}}, {0, 0, 0}},
        {"distance in whole units", {"distance", "coin", "distance"}, {{"distance", 37}}, {37, 0, 37}},
        {"amounts add up", {"coin", "enemy", "coin"}, {{"coin", 1}, {"coin", 1}, {"enemy", 4}}, {2, 4, 2}},
    };
    // The cases share one manager, so SetSlots has to run before the calls or progress would carry
    // over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSlots(c.tags);
        for (const Call& call : c.calls) gm.AddDailyProgress(call.tag, call.amount);
        EXPECT_EQ(Slots(), c.expected);
    }
}

TEST_F(DailyProgressTest, ProgressMayPassTheGoalAndNothingElseChanges) {
    SetSlots({"coin", "enemy", "asteroid"});
    gm.daily1Goal = 3.0f;
    gm.daily1Progress = 2.0f;
    // 2 + 5 gives 7 with a goal of 3: adding does not clamp. That is left to SetupDailyDisplay.
    gm.AddDailyProgress("coin", 5);
    EXPECT_EQ(gm.daily1Progress, 7.0f);
    EXPECT_EQ(gm.daily1Goal, 3.0f);
}

TEST_F(DailyProgressTest, TheAsteroidCountComparesTheBoundRecords) {
    Daily asteroids{"asteroid"};
    Daily coins{"coin"};
    // All three slots carry the matching tag, so a count by tag would give 1, 1, 1. Only slot 1 is
    // bound to the asteroid record.
    SetSlots({"asteroid", "asteroid", "asteroid"});
    gm.daily1 = &asteroids;
    gm.daily2 = &coins;
    gm.daily3 = nullptr;
    gm.AddDailyProgress("asteroid", 1, GameManager::DailyTagSource::BoundRecords);
    EXPECT_EQ(Slots(), (Progress{1, 0, 0})) << "an unbound slot counts nothing, whatever its tag";

    // Now the tags say nothing of asteroids, one being null. Slot 1 is still bound from above and
    // slot 2 is bound next, so both count; SetSlots has cleared the progress but not the bindings.
    SetSlots({std::nullopt, "coin", "coin"});
    gm.daily2 = &asteroids;
    gm.AddDailyProgress("asteroid", 1, GameManager::DailyTagSource::BoundRecords);
    EXPECT_EQ(Slots(), (Progress{1, 1, 0}));
}

}  // namespace
