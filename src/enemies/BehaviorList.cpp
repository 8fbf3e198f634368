/*
 * Turns a behaviour name into its action names by looking it up in a constant table. Both
 * GetActionList forms and Has go through FindRow, so they agree on which names exist. The lists
 * handed out are views of string literals, so they stay valid after this component is gone. The
 * only state an instance adds is the buffer its warning is composed in.
 */
#include "enemies/BehaviorList.h"

#include <array>

#include "host/World.h"

namespace {

struct Row {
    std::string_view behavior;
    // Sized by the same constant that ships reserve for their lists, so a row with more names does
    // not compile until kLongestList is raised, and the reservation grows with it.
    std::array<std::string_view, BehaviorList::kLongestList> actions;
    // How many entries of `actions` are in use; the rest are empty views. It is written by hand
    // and must match the names in the row: "ramNormal" fills 2 of 5 places, so a count of 1 would
    // drop "ramStraight" and 3 would hand out an empty name.
    size_t count;
};

// ram: enter, then ram through the player's height and leave without reward at the left edge.
// shoot: enter, one shooting pause ("Viz" rows: one more 1 s pause), then leave left.
// wait: drift for 30 s, then the list ends. boss: loops while the ship is a boss.
constexpr Row kTable[] = {
    {"waitForever", {"enterMiddle", "waitForever"}, 2},
    {"enterRandom", {"enterRandom", "waitForever"}, 2},
    {"ramNormal", {"enterPlayer", "ramStraight"}, 2},
    {"brelTest", {"enterMiddle", "fromHereToRandom", "ramStraight"}, 3},
    {"ramRandom", {"enterRandom", "ramStraight"}, 2},
    {"ramRushRandom", {"enterRushRandom", "ramStraight"}, 2},
    {"randomHighAndRam", {"enterRandomTop", "ramStraight"}, 2},
    {"randomCenterAndRam", {"enterRandomMiddle", "ramStraight"}, 2},
    {"randomLowAndRam", {"enterRandomBottom", "ramStraight"}, 2},
    {"centerAndShoot", {"enterMiddle", "waitAndShoot1Sec", "exitLeft"}, 3},
    {"centerLaser", {"enterMiddle", "waitAndShoot1Sec", "exitLeft"}, 3},
    {"randomCenterAndShoot", {"enterRandomMiddle", "waitAndShoot1Sec", "exitLeft"}, 3},
    {"randomCenterAndShoot3Sec", {"enterRandomMiddle", "waitAndShoot3Sec", "exitLeft"}, 3},
    {"randomHighAndShoot", {"enterRandomTop", "waitAndShoot1Sec", "exitLeft"}, 3},
    {"randomLowAndShoot", {"enterRandomBottom", "waitAndShoot1Sec", "exitLeft"}, 3},
    {"randomLowAndShoot3Sec", {"enterRandomBottom", "waitAndShoot3Sec", "exitLeft"}, 3},
    {"randomAndShootBurst", {"enterRandom", "waitAndShootBurst", "exitLeft"}, 3},
    {"randomAndShoot1Sec", {"enterRandom", "waitAndShoot1Sec", "exitLeft"}, 3},
    {"randomAndShoot3Sec", {"enterRandom", "waitAndShoot3Sec", "exitLeft"}, 3},
    {"randomHighAndShootViz", {"enterRandomTop", "waitAndShoot1Sec", "wait1", "exitLeft"}, 4},
    {"randomLowAndShootViz", {"enterRandomBottom", "waitAndShoot1Sec", "wait1", "exitLeft"}, 4},
    {"randomCenterAndShootViz", {"enterRandomMiddle", "waitAndShoot1Sec", "wait1", "exitLeft"}, 4},
    {"randomLowAndShoot3SecViz", {"enterRandomBottom", "waitAndShoot3Sec", "wait1", "exitLeft"}, 4},
    {"randomCenterAndShoot3SecViz", {"enterRandomMiddle", "waitAndShoot3Sec", "wait1", "exitLeft"}, 4},
    {"basicBoss", {"enterBoss", "waitAndShoot3Sec", "fromHereToRandomShootCD", "endLoopBoss"}, 4},
    {"incaraBoss", {"enterBoss", "waitAndShoot3Sec", "fromHereToRandomShootCD", "endLoopBoss"}, 4},
    {"vizaraiBoss", {"enterBoss", "waitAndShoot3Sec", "fromHereToRandom", "endLoopBoss"}, 4},
    {"arkunalBoss", {"enterBoss", "waitAndShoot3SecAB", "fromHereToRandom", "waitAndShoot3SecAB", "endLoopBoss"}, 5},
};

const Row* FindRow(std::string_view behavior) {
    // Scans in table order, so if a name were entered twice the first row would win.
    for (const Row& r : kTable)
        if (r.behavior == behavior) return &r;
    return nullptr;
}

}  // namespace

void BehaviorList::GetActionList(std::string_view behavior, ActionList& out) {
    // Cleared before the lookup, so an unknown name leaves an empty list and not the actions of
    // the ship's previous behaviour.
    out.clear();
    const Row* row = FindRow(behavior);
    if (!row) {
        // Built in the reserved member string. The fixed text takes 21 characters, so names of up
        // to 107 fit in the 128 reserved without growing it.
        warning_.assign("Behavior: ");
        warning_.append(behavior);
        warning_.append(". -Invalid.");
        world().log().Warning(warning_);
        return;
    }
    // Copies only the first `count` views, leaving out the empty places at the end of the row.
    out.assign(row->actions.begin(), row->actions.begin() + static_cast<std::ptrdiff_t>(row->count));
}

BehaviorList::ActionList BehaviorList::GetActionList(std::string_view behavior) {
    ActionList list;
    GetActionList(behavior, list);
    return list;
}

bool BehaviorList::Has(std::string_view behavior) { return FindRow(behavior) != nullptr; }

std::vector<std::string_view> BehaviorList::Names() {
    std::vector<std::string_view> names;
    for (const Row& r : kTable) names.push_back(r.behavior);
    return names;
}
