/*
 * Runs the save tool in process and checks its exit code, its two output streams and the files it
 * leaves behind. Each test gets a temporary folder that serves both as the tool's default data
 * folder and as the place for input and output files. Records travel from PlayerData through
 * PlayerDataStream to bytes, through "show" to JSON, and through "from-json" back to bytes, so
 * expected files are built with the same stream writer. The remaining tests feed damaged records,
 * bad JSON and wrong arguments, where the exit code tells a bad request (2) from a failed
 * operation (1).
 */
#include "app/tools/SaveTool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/DataFolder.h"
#include "progression/PlayerDataStream.h"
#include "progression/SaveFixtures.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::TempDir;

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// Members are initialised in the order they are declared, so dir_ must stay above folder_, which
// is built from its path.
class SaveToolTest : public ::testing::Test {
protected:
    ToolRun Tool(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int code = RunSaveTool(args, out, err, dir_.path());
        return {code, out.str(), err.str()};
    }
    std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }
    // A failed ASSERT leaves this helper but not the test that called it; the test runs on with
    // the failure recorded.
    void WriteFile(const std::string& name, std::string_view bytes) { ASSERT_TRUE(folder_.Write(name, bytes)); }
    std::optional<std::string> ReadFile(const std::string& name) const { return folder_.Read(name); }

    TempDir dir_;
    host::DataFolder folder_{dir_.path()};
};

// The values are picked for how they print: 0.1f has no exact binary form, 1e-7f needs an
// exponent, the second tag holds UTF-8 letters and quotes, the date is negative, and the third tag
// stays unset.
PlayerData Typical() {
    PlayerData d;
    d.adsWatchedToday = 3;
    d.coins = 1234;
    d.daily1Progress = 0.1f;
    d.daily1Goal = 10.0f;
    d.daily1Tag = "coin";
    d.daily2Progress = 7.5f;
    d.daily2Goal = 1e-7f;
    d.daily2Tag = "\xc3\xa9t\xc3\xa9 \"q\"";
    d.lastDatePlayed = -10;
    d.nebulaTerror = true;
    d.currentlyEquippedShip = 3;
    return d;
}

TEST_F(SaveToolTest, ShowPrintsTheRecordAsJsonInFieldOrder) {
    WriteFile("configData.dat", PlayerDataStream::Write(Typical()));
    const ToolRun r = Tool({"show"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Floats print in the shortest form that reads back as the same 32-bit value (0.1, not
    // 0.10000000149), and whole ones keep their ".0". UTF-8 passes through as it is, quotes are
    // escaped, and an unset tag becomes null.
    EXPECT_EQ(r.out,
              "{\n"
              "  \"adsWatchedToday\": 3,\n"
              "  \"firstTimePlaying\": false,\n"
              "  \"score\": 0,\n"
              "  \"coins\": 1234,\n"
              "  \"daily1Progress\": 0.1,\n"
              "  \"daily1Goal\": 10.0,\n"
              "  \"daily1Tag\": \"coin\",\n"
              "  \"daily2Progress\": 7.5,\n"
              "  \"daily2Goal\": 1e-07,\n"
              "  \"daily2Tag\": \"\xc3\xa9t\xc3\xa9 \\\"q\\\"\",\n"
              "  \"daily3Progress\": 0.0,\n"
              "  \"daily3Goal\": 0.0,\n"
              "  \"daily3Tag\": null,\n"
              "  \"completed3Dailies\": false,\n"
              "  \"lastDatePlayed\": -10,\n"
              "  \"openedChest\": false,\n"
              "  \"odyssey\": false,\n"
              "  \"phantom\": false,\n"
              "  \"nebulaTerror\": true,\n"
              "  \"astariz502\": false,\n"
              "  \"velarusHybrid\": false,\n"
              "  \"saturnv6\": false,\n"
              "  \"novaiv\": false,\n"
              "  \"currentlyEquippedShip\": 3\n"
              "}\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(SaveToolTest, EveryFixtureGoesThroughShowAndFromJsonUnchanged) {
    STARLANE_REQUIRE_SAVE_FIXTURES(fixtures);
    for (const auto& f : fixtures) {
        const ToolRun shown = Tool({"show", testing_support::SaveFixtureDir() + f.name + ".dat"});
        ASSERT_EQ(shown.code, 0) << f.name << ": " << shown.err;
        WriteFile(f.name + ".json", shown.out);
        const ToolRun made = Tool({"from-json", PathOf(f.name + ".json"), PathOf(f.name + ".dat")});
        ASSERT_EQ(made.code, 0) << f.name << ": " << made.err;
        // The bytes are compared, not the fields, so a value that changes its bits on the way
        // through JSON fails here. An output file that was not written reads as an empty optional
        // and is unequal too.
        EXPECT_EQ(ReadFile(f.name + ".dat"), PlayerDataStream::Write(f.fields)) << f.name;
    }
}

TEST_F(SaveToolTest, CheckTellsAWholeRecordFromADamagedOne) {
    const std::string good = PlayerDataStream::Write(Typical());
    WriteFile("good.dat", good);
    // Losing one byte is the smallest cut. The error below must name the offset at which reading
    // stopped, which is the length of the cut file: good.size() - 1.
    WriteFile("cut.dat", good.substr(0, good.size() - 1));

    const ToolRun ok = Tool({"check", PathOf("good.dat")});
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(ok.out, PathOf("good.dat") + ": a whole save record\n");

    const ToolRun cut = Tool({"check", PathOf("cut.dat")});
    EXPECT_EQ(cut.code, 1);
    EXPECT_EQ(cut.err, "starlane save check: " + PathOf("cut.dat") +
                           " is not a whole save record: the stream ends inside the record type of the end "
                           "record (at byte " + std::to_string(good.size() - 1) + ")\n");

    const ToolRun missing = Tool({"check"});  // no save in the data folder
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot open " + PathOf("configData.dat")), std::string::npos) << missing.err;

    EXPECT_EQ(Tool({"show", PathOf("cut.dat")}).code, 1);
}

TEST_F(SaveToolTest, FromJsonKeepsFirstStartValuesForMissingFields) {
    // daily2Goal is written as 4 without a decimal point, so a whole number must be accepted for a
    // float field.
    WriteFile("in.json", R"({"coins": 50, "daily1Tag": "coin", "daily2Goal": 4, "novaiv": true})");
    const ToolRun r = Tool({"from-json", PathOf("in.json"), PathOf("out.dat")});
    ASSERT_EQ(r.code, 0) << r.err;
    PlayerData expected = PlayerData::FirstStart();
    expected.coins = 50;
    expected.daily1Tag = "coin";
    expected.daily2Goal = 4.0f;
    expected.novaiv = true;
    EXPECT_EQ(ReadFile("out.dat"), PlayerDataStream::Write(expected));
}

TEST_F(SaveToolTest, FromJsonRejectsUnknownFieldsAndWrongTypes) {
    struct Case {
        std::string json;
        std::string error;
    };
    // Limits are tried just past their edge: 2147483648 is one more than an int holds, 1e309 is
    // too large for a double, while 1e39 fits a double but not a float. Nesting 100000 deep must
    // end in an error message, not in exhausted stack. Long names and values are cut to 40
    // characters and "..." in the message.
    const Case cases[] = {
        {R"({"coin": 5})", "unknown field \"coin\""},
        {R"({"coins": 1e309})", "is not valid JSON"},
        {R"({"daily1Goal": -1e309})", "is not valid JSON"},
        {"{\"coins\": " + std::string(100000, '[') + "1" + std::string(100000, ']') + "}",
         "a save record holds no nested arrays or objects"},
        {R"({"coins": [1]})", "a save record holds no nested arrays or objects"},
        {R"({"daily1Tag": "[[{", "coins": "x"})", "field \"coins\" must be a whole number"},  // brackets of a text
        {"{\"" + std::string(5000, 'k') + "\": 1}", "unknown field \"" + std::string(40, 'k') + "...\""},
        {R"({"coins": "5"})", "field \"coins\" must be a whole number from -2147483648 to 2147483647 (got \"5\")"},
        {R"({"coins": 1.5})", "field \"coins\" must be a whole number"},
        {R"({"coins": 2147483648})", "field \"coins\" must be a whole number"},
        {R"({"score": -2147483649})", "field \"score\" must be a whole number"},
        {R"({"firstTimePlaying": 1})", "field \"firstTimePlaying\" must be true or false (got 1)"},
        {R"({"daily1Goal": true})", "field \"daily1Goal\" must be a number"},
        {R"({"daily1Goal": 1e39})", "field \"daily1Goal\" is out of range for a 32-bit float"},
        {R"({"daily1Tag": 3})", "field \"daily1Tag\" must be a string or null (got 3)"},
        {"{\"score\": \"" + std::string(5000, 's') + "\"}",
         "field \"score\" must be a whole number from -2147483648 to 2147483647 (got \"" + std::string(40, 's') + "...\")"},
        {R"([1, 2])", "the JSON is not an object"},
        {R"({"coins": )", "is not valid JSON"},
    };
    for (const auto& c : cases) {
        WriteFile("in.json", c.json);
        const ToolRun r = Tool({"from-json", PathOf("in.json"), PathOf("out.dat")});
        EXPECT_EQ(r.code, 2) << c.json;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.json << "\n" << r.err;
        // The output path is the same for the whole list, so a file written by one rejected input
        // would also show in the cases after it.
        EXPECT_FALSE(folder_.Exists("out.dat")) << c.json;
    }
}

TEST_F(SaveToolTest, UsageAndFileErrors) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    WriteFile("in.json", "{}");
    // Bad arguments and an input that cannot be read give 2, an output that cannot be written
    // gives 1, and asking for help is a success.
    const Case cases[] = {
        {{}, 2},
        {{"list"}, 2},
        {{"show", "a", "b"}, 2},
        {{"from-json", "in.json"}, 2},
        {{"from-json", PathOf("absent.json"), PathOf("out.dat")}, 2},
        {{"from-json", PathOf("in.json"), PathOf("no/such/folder/out.dat")}, 1},
        {{"--help"}, 0},
    };
    for (const auto& c : cases) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.code, c.code) << testing::PrintToString(c.args);
        // The two sides must agree: error text appears exactly when the code is not 0, so a silent
        // failure and a noisy success are both caught.
        EXPECT_EQ(r.code == 0, r.err.empty()) << testing::PrintToString(c.args) << ": " << r.err;
    }
}

}  // namespace
