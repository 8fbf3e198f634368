// The behaviour table: every row, unknown names, and lists that belong to their callers.
#include "enemies/BehaviorList.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;
using List = std::vector<std::string_view>;

class BehaviorListTest : public WorldFixture {
protected:
    // The component is made by a member initialiser, so it is added after the WorldFixture base
    // has built the world it lives in. The object belongs to that world and the fixture keeps only
    // a reference, with a fresh table for each test.
    BehaviorList& table = world().CreateObject("behaviours").AddComponent<BehaviorList>();
};

TEST_F(BehaviorListTest, EveryRowExpandsToItsActions) {
    // The lists hold string_views, which own no text. That works here because the views point at
    // string literals, which live as long as the program.
    struct Case { const char* behavior; List actions; };
    const Case cases[] = {
        {"waitForever", {"enterMiddle", "waitForever"}},
        {"enterRandom", {"enterRandom", "waitForever"}},
        {"ramNormal", {"enterPlayer", "ramStraight"}},
        {"brelTest", {"enterMiddle", "fromHereToRandom", "ramStraight"}},
        {"ramRandom", {"enterRandom", "ramStraight"}},
        {"ramRushRandom", {"enterRushRandom", "ramStraight"}},
        {"randomHighAndRam", {"enterRandomTop", "ramStraight"}},
        {"randomCenterAndRam", {"enterRandomMiddle", "ramStraight"}},
        {"randomLowAndRam", {"enterRandomBottom", "ramStraight"}},
        {"centerAndShoot", {"enterMiddle", "waitAndShoot1Sec", "exitLeft"}},
        {"centerLaser", {"enterMiddle", "waitAndShoot1Sec", "exitLeft"}},
        {"randomCenterAndShoot", {"enterRandomMiddle", "waitAndShoot1Sec", "exitLeft"}},
        {"randomCenterAndShoot3Sec", {"enterRandomMiddle", "waitAndShoot3Sec", "exitLeft"}},
        {"randomHighAndShoot", {"enterRandomTop", "waitAndShoot1Sec", "exitLeft"}},
        {"randomLowAndShoot", {"enterRandomBottom", "waitAndShoot1Sec", "exitLeft"}},
        {"randomLowAndShoot3Sec", {"enterRandomBottom", "waitAndShoot3Sec", "exitLeft"}},
        {"randomAndShootBurst", {"enterRandom", "waitAndShootBurst", "exitLeft"}},
        {"randomAndShoot1Sec", {"enterRandom", "waitAndShoot1Sec", "exitLeft"}},
        {"randomAndShoot3Sec", {"enterRandom", "waitAndShoot3Sec", "exitLeft"}},
        {"randomHighAndShootViz", {"enterRandomTop", "waitAndShoot1Sec", "wait1", "exitLeft"}},
        {"randomLowAndShootViz", {"enterRandomBottom", "waitAndShoot1Sec", "wait1", "exitLeft"}},
        {"randomCenterAndShootViz", {"enterRandomMiddle", "waitAndShoot1Sec", "wait1", "exitLeft"}},
        {"randomLowAndShoot3SecViz", {"enterRandomBottom", "waitAndShoot3Sec", "wait1", "exitLeft"}},
        {"randomCenterAndShoot3SecViz", {"enterRandomMiddle", "waitAndShoot3Sec", "wait1", "exitLeft"}},
        {"basicBoss", {"enterBoss", "waitAndShoot3Sec", "fromHereToRandomShootCD", "endLoopBoss"}},
        {"incaraBoss", {"enterBoss", "waitAndShoot3Sec", "fromHereToRandomShootCD", "endLoopBoss"}},
        {"vizaraiBoss", {"enterBoss", "waitAndShoot3Sec", "fromHereToRandom", "endLoopBoss"}},
        {"arkunalBoss", {"enterBoss", "waitAndShoot3SecAB", "fromHereToRandom", "waitAndShoot3SecAB", "endLoopBoss"}},
    };
    for (const auto& c : cases) EXPECT_EQ(table.GetActionList(c.behavior), c.actions) << c.behavior;
    // The loop above proves that the 28 names listed here give the right lists, and the size check
    // closes the other side: a row added to the table without a case here makes the counts differ.
    EXPECT_EQ(BehaviorList::Names().size(), std::size(cases)) << "the table holds exactly these rows";
    EXPECT_TRUE(log().Lines().empty()) << "known names log nothing";
}

TEST_F(BehaviorListTest, UnknownNamesWarnWithTheNameAsGivenAndGiveNothing) {
    // The three names are a wrong capital, an empty name and a trailing space. The lookup
    // therefore has to match exactly, without folding case or trimming.
    for (const char* name : {"WaitForever", "", "ramnormal "}) {
        // Cleared in each round so that the count of one line below belongs to this name alone.
        log().ClearCaptured();
        EXPECT_TRUE(table.GetActionList(name).empty());
        // An ASSERT, because the next two lines index the first entry.
        ASSERT_EQ(log().Lines().size(), 1u);
        EXPECT_EQ(log().Lines()[0].level, host::LogLevel::Warning);
        EXPECT_EQ(log().Lines()[0].text, std::string("Behavior: ") + name + ". -Invalid.");
    }
}

TEST_F(BehaviorListTest, EachCallGivesItsOwnList) {
    List a = table.GetActionList("ramNormal");
    const List b = table.GetActionList("ramNormal");
    // Emptying one result must leave the other whole, which would fail if both calls shared
    // storage.
    a.clear();
    EXPECT_EQ(b, (List{"enterPlayer", "ramStraight"}));

    // Filling a list that already holds another behaviour replaces it.
    List reused = table.GetActionList("arkunalBoss");
    // This overload fills the caller's list. It held five actions and must end with exactly two,
    // so appending to it would fail.
    table.GetActionList("waitForever", reused);
    EXPECT_EQ(reused, (List{"enterMiddle", "waitForever"}));
    // An unknown name also empties the list, so a caller that reuses one cannot go on with the
    // actions of the previous behaviour.
    table.GetActionList("nope", reused);
    EXPECT_TRUE(reused.empty());
}

}  // namespace
