// The player's bests: which runs beat them, what the results and the menu say, the file kept
// between starts, and a damaged file set aside.
#include "app/ui/Records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/DataFolder.h"
#include "host/Log.h"
#include "support/WorldFixture.h"

namespace {

using Kind = Records::Kind;

// Feeds runs to Records and checks which bests Note reports as beaten, what Beaten and MenuLine
// say about them, and what a second Records reads back from the same folder. RunOf gives those
// runs one fixed date and ship, so both can be compared after the reload. Load has to come first:
// Note is given no folder, so it writes to the one Load received. The other test puts damaged text
// in the folder before Load and checks that it is moved aside unchanged and that new bests can
// still be written.
Records::Run RunOf(int score, float distance, int kills, int reward) {
    return {score, distance, kills, reward, "2026-12-25", "odyssey"};
}

TEST(RecordsTest, ARunBeatsTheBestsItExceedsAndTheyAreKeptForTheNextStart) {
    testing_support::TempDir dir;
    const host::DataFolder folder(dir.path());
    host::Log log;
    // Capture goes on before Load, so that the error check at the end also covers what both loads
    // log.
    log.SetCapture(true);
    Records records;
    records.Load(folder, log);
    EXPECT_EQ(records.MenuLine(), "") << "nothing before a first run";
    struct Case {
        Records::Run run;
        std::vector<Kind> beaten;
        std::string says;
    };
    const Case cases[] = {
        {RunOf(0, 0.0f, 0, 0), {}, ""},  // nothing is a best of 0
        {RunOf(100, 12.5f, 3, 40), {Kind::kScore, Kind::kDistance, Kind::kKills, Kind::kReward},
         "New best score!  New best distance!  New best kills!  New best reward!"},
        {RunOf(100, 12.5f, 3, 40), {}, ""},  // equal is not beaten
        {RunOf(90, 20.25f, 2, 10), {Kind::kDistance}, "New best distance!"},
        {RunOf(250, 1.0f, 3, 41), {Kind::kScore, Kind::kReward}, "New best score!  New best reward!"},
    };
    // The cases build on each other and depend on their order. After the run of 100 and 12.5, the
    // run of 90 and 20.25 raises the distance alone and leaves the score at 100 for the last case
    // to beat.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const std::vector<Kind> beaten = records.Note(c.run);
        EXPECT_EQ(beaten, c.beaten);
        EXPECT_EQ(Records::Beaten(beaten), c.says);
    }
    // The line mixes runs: 20.25 comes from the fourth case and 250 from the fifth.
    EXPECT_EQ(records.MenuLine(), "Best distance 20.25au    Best score 250");

    // Nothing is saved explicitly before this, so Note itself must have written the file. The
    // values compare exactly because 20.25 has an exact binary form.
    Records again;
    again.Load(folder, log);
    EXPECT_EQ(again.best(Kind::kDistance).value, 20.25);
    EXPECT_EQ(again.best(Kind::kScore).value, 250.0);
    EXPECT_EQ(again.best(Kind::kKills).value, 3.0);
    EXPECT_EQ(again.best(Kind::kReward).value, 41.0);
    EXPECT_EQ(again.best(Kind::kReward).ship, "odyssey");
    EXPECT_EQ(again.best(Kind::kReward).date, "2026-12-25");
    EXPECT_TRUE(log.LinesAt(host::LogLevel::Error).empty());
}

TEST(RecordsTest, ADamagedFileIsSetAsideAndTheBestsStartOverWithNothingElseTouched) {
    // Four kinds of damage: text that is not JSON, JSON that is not an object, a record with a
    // negative value, and a record without its date and ship.
    const char* damaged[] = {"{not json", "[1, 2]", R"({"score": {"value": -5, "date": "x", "ship": "y"}})",
                             R"({"distance": {"value": 3}})"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        testing_support::TempDir dir;
        const host::DataFolder folder(dir.path());
        ASSERT_TRUE(folder.Write(Records::kFileName, text));
        ASSERT_TRUE(folder.Write("configData.dat", "save bytes"));
        host::Log log;
        log.SetCapture(true);
    log.SetCapture(true);
        Records records;
        records.Load(folder, log);
        EXPECT_FALSE(records.best(Kind::kScore).set());
        EXPECT_FALSE(records.best(Kind::kDistance).set());
        // An assertion rather than an expectation, because the next line indexes the first entry.
        ASSERT_EQ(log.LinesAt(host::LogLevel::Error).size(), 1u);
        EXPECT_NE(log.LinesAt(host::LogLevel::Error)[0].find("is damaged"), std::string::npos);
        EXPECT_FALSE(folder.Exists(Records::kFileName));
        // Each pass has a folder of its own, so the number in the suffix is 1 every time.
        EXPECT_EQ(*folder.Read(std::string(Records::kFileName) + ".damaged-1"), text) << "kept aside as it was";
        EXPECT_EQ(*folder.Read("configData.dat"), "save bytes");
        // A new best is written to a new file.
        EXPECT_EQ(records.Note(RunOf(5, 1.0f, 1, 1)).size(), 4u);
        EXPECT_TRUE(folder.Exists(Records::kFileName));
    }
}

}  // namespace
