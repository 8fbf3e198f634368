// The progression data: the shipped challenge table and advert setup load clean, and each kind
// of fault is refused with the file, the entry and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/data/ProgressionData.h"
#include "app/scene/ProgressionScene.h"
#include "core/GameManager.h"
#include "host/GameObject.h"
#include "host/World.h"
#include "progression/AdManager.h"
#include "progression/RealDebug.h"
#include "support/WorldFixture.h"

namespace {

using nlohmann::json;
using Files = std::map<std::string, std::string>;

// Reads the progression files from the source tree, keyed by bare names such as dailies.json and
// adverts.json. Each call returns a new map, so a test can edit or erase entries without touching
// what another test reads.
Files ShippedTexts() {
    Files files;
    for (const std::string& name : ProgressionData::FileNames()) {
        std::ifstream in(STARLANE_SOURCE_DIR "/data/" + name);
        std::ostringstream text;
        text << in.rdbuf();
        files[name] = text.str();
    }
    return files;
}

TEST(ProgressionDataTest, TheShippedTableCoversEveryTagItCanDraw) {
    ProgressionData d;
    std::string error;
    ASSERT_TRUE(ProgressionData::Read(ShippedTexts(), d, error)) << error;
    ASSERT_GE(d.dailies.size(), 6u);
    // The draw never offers the table's last entry, so every tag must be among the others.
    std::set<std::string> drawable;
    // The condition i + 1 < size leaves out the last index: with six entries, 0 to 4 are gathered.
    // The comparison with Tags() as sets ignores order and repeats, and it fails both for a tag
    // the draw could not reach and for one outside the list.
    for (size_t i = 0; i + 1 < d.dailies.size(); ++i) drawable.insert(d.dailies[i].tag);
    const auto& tags = ProgressionData::Tags();
    EXPECT_EQ(drawable, std::set<std::string>(tags.begin(), tags.end()));
    EXPECT_GT(d.dailyChestRewardAmount, 0);
    EXPECT_EQ(d.adverts.gameId.size(), 7u);
    EXPECT_EQ(d.adverts.service.defaultPlacement, "rewardedVideo");
    EXPECT_EQ(d.adverts.coinPerAdAfterRun, 50);
    EXPECT_EQ(d.adverts.dailyAdLimit, 20);
    EXPECT_EQ(d.adverts.cooldownBetweenAds, 60.0f);
}

TEST(ProgressionDataTest, EqualGoalBoundsAreAllowedAndTheSceneGetsItsObjects) {
    Files files = ShippedTexts();
    json j = json::parse(files["dailies.json"]);
    // Both bounds at 7 give a range of one goal, which is valid; the refusal tested below starts
    // only when the lower bound is the greater.
    j["dailies"][0]["minGoal"] = 7;
    j["dailies"][0]["maxGoal"] = 7;
    files["dailies.json"] = j.dump();
    ProgressionData d;
    std::string error;
    ASSERT_TRUE(ProgressionData::Read(files, d, error)) << error;
    EXPECT_EQ(d.dailies[0].minGoal, 7);

    // Locals are destroyed in reverse order: the world goes before the temporary directory it was
    // given and before d, whose entries the manager points to.
    testing_support::TempDir dir;
    host::WorldConfig config;
    config.dataDir = dir.path();
    host::World world(config);
    world.BeginBuild();  // nothing wakes: the manager is only wired
    GameManager& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
    ProgressionScene::Apply(d, gm, world);
    const ProgressionScene scene = ProgressionScene::Build(d, gm, world);
    EXPECT_EQ(gm.allDailies.size(), d.dailies.size());
    // Compares addresses, not contents: the manager holds pointers into d.dailies, so d must
    // outlive its use of them and the vector must not reallocate after the scene is applied.
    EXPECT_EQ(gm.allDailies[0], &d.dailies[0]);
    EXPECT_EQ(gm.dailyChestRewardAmount, d.dailyChestRewardAmount);
    EXPECT_EQ(gm.rDebug, scene.debug);
    ASSERT_NE(scene.debug->text, nullptr);
    EXPECT_FALSE(scene.debug->shown()) << "hidden until a developer shows it";
    EXPECT_EQ(scene.adManager->placementIdCoinsAfterRun, d.adverts.coinsPlacement);
    EXPECT_EQ(scene.adManager->gameId, d.adverts.gameId);
    // The advert setup has two receivers: the AdManager gets the game id and the coins placement,
    // the world's advertising service the placement list.
    EXPECT_EQ(world.advertising().config().placements, d.adverts.service.placements);
}

TEST(ProgressionDataTest, BadTablesAndAdvertSetupsAreRefusedWithFileEntryAndField) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(json&)> edit;
        // Each piece must occur somewhere in the message, in any order, so a case can check the
        // numbers as well as the file, entry and field.
        std::vector<std::string> expected;
    };
    // Each game id case breaks one rule: "123456" is all digits but six long, "12345a7" has the
    // right length of seven but holds a letter. Entry numbers in the messages count from 0, so
    // placements[1] is reported as entry 1. The skip after 99 seconds is a fault only while the
    // shipped video is shorter than that.
    const Case cases[] = {
        {"two challenges", "dailies.json", [](json& j) { j["dailies"] = json::array({j["dailies"][0], j["dailies"][1]}); },
         {"dailies.json", "field \"dailies\"", "at least 3", "got 2"}},
        {"a negative goal bound", "dailies.json", [](json& j) { j["dailies"][2]["minGoal"] = -1; },
         {"dailies.json: daily 2", "field \"minGoal\"", "out of range"}},
        {"minGoal above maxGoal", "dailies.json",
         [](json& j) {
             // Both bounds are set, so the outcome does not hang on the shipped goals: neither 9
             // nor 8 is negative, and what is left to refuse is 9 > 8.
             j["dailies"][1]["minGoal"] = 9;
             j["dailies"][1]["maxGoal"] = 8;
         },
         {"dailies.json: daily 1", "field \"minGoal\"", "above maxGoal (9 > 8)"}},
        {"an unknown tag", "dailies.json", [](json& j) { j["dailies"][0]["tag"] = "comet"; },
         {"daily 0", "field \"tag\"", "\"comet\""}},
        {"a missing title", "dailies.json", [](json& j) { j["dailies"][3].erase("text"); },
         {"daily 3", "field \"text\""}},
        {"an unknown field", "dailies.json", [](json& j) { j["dailies"][0]["bonus"] = 1; }, {"daily 0", "\"bonus\""}},
        {"an unknown top-level field", "dailies.json", [](json& j) { j["bonusChest"] = 1; }, {"\"bonusChest\""}},
        {"a negative chest", "dailies.json", [](json& j) { j["chestReward"] = -5; }, {"field \"chestReward\""}},
        {"a game id of six digits", "adverts.json", [](json& j) { j["gameId"] = "123456"; },
         {"adverts.json", "field \"gameId\"", "seven-digit"}},
        {"a game id with letters", "adverts.json", [](json& j) { j["gameId"] = "12345a7"; }, {"field \"gameId\""}},
        {"no placements", "adverts.json", [](json& j) { j["placements"] = json::array(); },
         {"field \"placements\"", "at least one"}},
        {"a placement that is not a name", "adverts.json", [](json& j) { j["placements"][1] = 3; },
         {"field \"placements\"", "entry 1"}},
        {"a coins placement not listed", "adverts.json", [](json& j) { j["coinsPlacement"] = "elsewhere"; },
         {"field \"coinsPlacement\"", "\"elsewhere\" is not in"}},
        {"a default placement not listed", "adverts.json", [](json& j) { j["defaultPlacement"] = "x"; },
         {"field \"defaultPlacement\""}},
        {"a skip later than the video", "adverts.json", [](json& j) { j["skipAfterSeconds"] = 99; },
         {"field \"skipAfterSeconds\""}},
        {"a negative limit", "adverts.json", [](json& j) { j["dailyAdLimit"] = -1; }, {"field \"dailyAdLimit\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files files = ShippedTexts();
        json j = json::parse(files[c.file]);
        c.edit(j);
        files[c.file] = j.dump();
        ProgressionData d;
        std::string error;
        EXPECT_FALSE(ProgressionData::Read(files, d, error));
        for (const std::string& piece : c.expected)
            EXPECT_NE(error.find(piece), std::string::npos) << "\"" << piece << "\" not in: " << error;
    }
    Files missing = ShippedTexts();
    missing.erase("adverts.json");
    ProgressionData d;
    std::string error;
    EXPECT_FALSE(ProgressionData::Read(missing, d, error));
    // A missing file has no entry or field to name, so the whole message is fixed.
    EXPECT_EQ(error, "adverts.json: file missing");
}

}  // namespace
