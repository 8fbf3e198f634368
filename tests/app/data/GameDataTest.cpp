// The designer data: the shipped files load clean, and each kind of fault is refused with a
// message naming the file, the entry and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "app/data/GameData.h"
#include "enemies/BehaviorList.h"

namespace {

using nlohmann::json;
using Files = std::map<std::string, std::string>;

// Loads the shipped game data and checks it, then damages copies of it to see that each fault is
// refused with a message that leads to the right place. There are two ways in: Load reads a
// folder, and FromTexts takes a map from file name to text, which lets a test change one file
// without touching the disk. Both return null on failure and leave the reason in the error string.
// The fault tests start from a fresh set of shipped texts each time, so just the one planted fault
// can be the cause.
const std::string kDataDir = STARLANE_SOURCE_DIR "/data";

// The keys are the bare file names from GameData, which is the form FromTexts is given. Each call
// reads the folder again, so callers may change their map freely. A file that cannot be opened
// becomes an empty text.
Files ShippedTexts() {
    Files files;
    for (const std::string& name : GameData::FileNames()) {
        std::ifstream in(kDataDir + "/" + name);
        std::ostringstream text;
        text << in.rdbuf();
        files[name] = text.str();
    }
    return files;
}

TEST(GameDataTest, TheShippedBossPoolDrawsOneBossOfEachFactionFlyingItsOwnBehaviour) {
    std::string error;
    const auto d = GameData::Load(kDataDir, error);
    ASSERT_NE(d, nullptr) << error;
    // A pool's last entry is never drawn, so the bosses stand before it.
    const std::vector<Wave*>& pool = d->waves.bossList;
    // Three factions need three bosses that can be drawn, and the last entry does not count, so
    // four is the least that works.
    ASSERT_GE(pool.size(), 4u);
    std::set<std::string> factions;
    // Adding to i instead of subtracting from the size leaves out the last entry and also holds
    // for an empty pool, where size() - 1 would wrap round to a huge number.
    for (size_t i = 0; i + 1 < pool.size(); ++i) {
        const Wave& w = *pool[i];
        // Adds the wave's name to any failure reported in this round of the loop.
        SCOPED_TRACE(w.name);
        ASSERT_FALSE(w.enemyTypes.empty());
        const GameData::Enemy* boss = d->FindEnemy(w.enemyTypes[0]);
        // The pointer is checked with ASSERT because the lines below read through it; the faction
        // is treated the same way before it is dereferenced.
        ASSERT_NE(boss, nullptr);
        EXPECT_TRUE(boss->boss) << "a boss wave opens with its boss";
        ASSERT_TRUE(boss->faction.has_value());
        // Types and behaviours are parallel lists, so index 0 is the boss in both. The behaviour's
        // name is the faction with "Boss" added: "incara" gives "incaraBoss".
        EXPECT_EQ(w.enemyBehavors[0], *boss->faction + "Boss");
        // Templates carry the first three letters of their faction: "inc_enemy_boss" and "incara"
        // both start with "inc".
        EXPECT_EQ(boss->key.substr(0, 3), boss->faction->substr(0, 3)) << "the faction's own template and art";
        factions.insert(*boss->faction);
    }
    // A set ignores repeats, so a faction may have several bosses in the pool, but none may be
    // absent and no fourth may appear.
    EXPECT_EQ(factions, (std::set<std::string>{"incara", "vizarai", "arkunal"}));
}

TEST(GameDataTest, TheShippedFilesLoadClean) {
    std::string error;
    const auto d = GameData::Load(kDataDir, error);
    ASSERT_NE(d, nullptr) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(d->ships.size(), 8u);
    // The position matters as well as the name: the list of ships must stand in the same order as
    // ShipNames. The size was asserted above, so the index stays in range.
    for (size_t i = 0; i < d->ships.size(); ++i) EXPECT_EQ(d->ships[i].name, GameData::ShipNames()[i]);
    bool rockets = false;
    for (const PlayerShipData& s : d->ships) rockets = rockets || s.missileCapable;
    EXPECT_TRUE(rockets) << "some ships carry rockets";
    for (const char* key : {"inc_enemy_small", "inc_enemy_medium", "inc_enemy_large", "inc_enemy_boss"})
        EXPECT_NE(d->FindEnemy(key), nullptr) << key;
    EXPECT_TRUE(d->FindEnemy("inc_enemy_boss")->boss);
    EXPECT_NE(d->FindShot("prefab_defaultlaser"), nullptr);
    EXPECT_NE(d->FindShot("prefab_inc_projectile_medium"), nullptr);
    EXPECT_FALSE(d->waves.easyList.empty());
    EXPECT_FALSE(d->waves.hardList.empty());
    EXPECT_FALSE(d->waves.bossList.empty());
    for (const Wave& w : d->waveRecords)
        for (size_t i = 0; i < w.enemyTypes.size(); ++i) {
            // Asteroid members are passed over because the behaviour table applies to ships. For
            // the others, the type and its behaviour share one index.
            if (!Wave::IsAsteroidKey(w.enemyTypes[i])) {
                EXPECT_TRUE(BehaviorList::Has(w.enemyBehavors[i])) << w.name;
            }
        }
}

TEST(GameDataTest, AMissingFolderNamesTheFile) {
    std::string error;
    EXPECT_EQ(GameData::Load("/nonexistent/starlane-data", error), nullptr);
    // With no files at all the message names game.json, with its full path, so a wrong folder is
    // easy to recognise.
    EXPECT_NE(error.find("/nonexistent/starlane-data/game.json: file missing"), std::string::npos) << error;
}

TEST(GameDataTest, BadInputsAreRefusedWithFileEntryAndField) {
    struct Case {
        const char* what;
        const char* file;
        // The edit works on the parsed JSON of one file and plants a single fault in it.
        std::function<void(json&)> edit;
        // Each piece is searched for separately, so the words between them may change while the
        // file, the entry and the field must still be named.
        std::vector<std::string> expected;  // pieces of the message
    };
    // Many values lie just past a limit: 51 where 50 is the most, 601 where 600 is. The speed of
    // -0.049 lies inside [-3, 3] and is still refused, so the least speed of 0.05 applies to the
    // size of the number whatever its sign. In "#12/456" the slash is the character right before
    // "0" in ASCII, which catches a digit test that is off by one. A ship with the wrong name is
    // reported by its position, "ship 0", because its name is the fault.
    const Case cases[] = {
        {"unknown field", "ships.json", [](json& j) { j["ships"][0]["colour"] = 1; },
         {"ships.json: ship \"apprentice\"", "field \"colour\"", "unknown field"}},
        {"wrong type", "ships.json", [](json& j) { j["ships"][2]["cost"] = "cheap"; },
         {"ship \"phantom\"", "field \"cost\"", "expected a whole number, got a string"}},
        {"out of range", "ships.json", [](json& j) { j["ships"][1]["speed"] = 150; },
         {"ship \"odyssey\"", "field \"speed\"", "out of range [0, 100]"}},
        {"store order", "ships.json", [](json& j) { j["ships"][0]["name"] = "odyssey"; },
         {"ships.json: ship 0", "field \"name\"", "expected \"apprentice\" at store position 0"}},
        {"a shot's hitbox of nothing", "game.json", [](json& j) { j["shots"]["prefab_viz_projectile_small"]["hitbox"] = {0, 0}; },
         {"game.json: shot \"prefab_viz_projectile_small\"", "field \"hitbox\""}},
        {"no title for the hangar", "ships.json", [](json& j) { j["ships"][4].erase("title"); },
         {"ship \"astariz502\"", "field \"title\"", "missing"}},
        {"empty title", "ships.json", [](json& j) { j["ships"][5]["title"] = ""; },
         {"ship \"velarusHybrid\"", "field \"title\"", "is empty"}},
        {"too few ships", "ships.json", [](json& j) { j["ships"].erase(7); },
         {"ships.json", "field \"ships\"", "expected 8 ships"}},
        {"bad colour", "ships.json", [](json& j) { j["ships"][3]["body"]["colour"] = "red"; },
         {"ship \"nebulaTerror\"", "field \"body\"", "field \"colour\"", "\"#rrggbb\""}},
        {"colour with a letter that is no hex digit", "ships.json",
         [](json& j) { j["ships"][3]["body"]["colour"] = "#12345g"; },
         {"ship \"nebulaTerror\"", "field \"body\"", "field \"colour\"", "got \"#12345g\""}},
        {"colour with a punctuation mark", "ships.json",
         [](json& j) { j["ships"][3]["gun"]["colour"] = "#12/456"; },
         {"ship \"nebulaTerror\"", "field \"gun\"", "got \"#12/456\""}},
        {"missing required field", "enemies.json", [](json& j) { j["enemies"]["inc_enemy_small"].erase("health"); },
         {"enemies.json: enemy \"inc_enemy_small\"", "field \"health\"", "missing"}},
        {"missing template", "enemies.json", [](json& j) { j["enemies"].erase("inc_enemy_boss"); },
         {"enemies.json", "\"inc_enemy_boss\""}},
        {"unknown faction", "enemies.json", [](json& j) { j["enemies"]["inc_enemy_medium"]["faction"] = "pirates"; },
         {"enemy \"inc_enemy_medium\"", "field \"faction\"", "\"pirates\""}},
        {"unknown size", "enemies.json", [](json& j) { j["enemies"]["inc_enemy_large"]["size"] = "giant"; },
         {"enemy \"inc_enemy_large\"", "field \"size\"", "\"giant\""}},
        {"shot without template", "enemies.json",
         [](json& j) { j["enemies"]["inc_enemy_small"]["projectileTypeA"] = "prefab_nothing"; },
         {"enemy \"inc_enemy_small\"", "field \"projectileTypeA\"", "no shot template \"prefab_nothing\""}},
        {"behaviour outside the table", "waves.json",
         [](json& j) { j["waves"][0]["members"][1]["behaviour"] = "ramSideways"; },
         {"waves.json: wave \"Scouts\": member 1", "field \"behaviour\"", "\"ramSideways\"", "behaviour table"}},
        {"ship member without behaviour", "waves.json",
         [](json& j) { j["waves"][0]["members"][0].erase("behaviour"); },
         {"wave \"Scouts\": member 0", "field \"behaviour\"", "missing"}},
        {"member without template", "waves.json",
         [](json& j) { j["waves"][0]["members"][2]["key"] = "inc_enemy_tiny"; },
         {"wave \"Scouts\": member 2", "field \"key\"", "no enemy template \"inc_enemy_tiny\""}},
        {"negative time", "waves.json", [](json& j) { j["waves"][1]["members"][0]["at"] = -1; },
         {"wave \"Rock drift\": member 0", "field \"at\"", "out of range"}},
        {"pool names no wave", "waves.json", [](json& j) { j["hard"][0] = "Nobody"; },
         {"waves.json", "field \"hard\"", "no wave named \"Nobody\""}},
        {"empty pool refused by the wave checks", "waves.json", [](json& j) { j["boss"] = json::array(); },
         {"waves.json", "Wave pool", "empty"}},
        {"missing section", "game.json", [](json& j) { j.erase("rocket"); },
         {"game.json", "field \"rocket\"", "missing"}},
        {"shot that never moves", "game.json",
         [](json& j) { j["shots"]["prefab_inc_projectile_medium"]["projectileSpeed"] = 0; },
         {"game.json: shot \"prefab_inc_projectile_medium\"", "field \"projectileSpeed\""}},
        {"missing laser", "game.json", [](json& j) { j["shots"].erase("prefab_defaultlaser"); },
         {"game.json", "\"prefab_defaultlaser\""}},
        {"missing sound", "game.json", [](json& j) { j["sounds"].erase("audio_start"); },
         {"game.json", "\"audio_start\""}},
        // Numbers that would make a run crawl or pile objects up in the field.
        {"shot that barely moves", "game.json",
         [](json& j) { j["shots"]["prefab_defaultlaser"]["projectileSpeed"] = 0.001; },
         {"game.json: shot \"prefab_defaultlaser\"", "field \"projectileSpeed\"", "at least 0.05", "0.001"}},
        {"enemy shot that barely moves", "game.json",
         [](json& j) { j["shots"]["prefab_inc_projectile_medium"]["projectileSpeed"] = -0.049; },
         {"shot \"prefab_inc_projectile_medium\"", "field \"projectileSpeed\"", "at least 0.05"}},
        {"shot faster than the field", "game.json",
         [](json& j) { j["shots"]["prefab_defaultlaser"]["projectileSpeed"] = 3.5; },
         {"field \"projectileSpeed\"", "out of range [-3, 3]"}},
        {"shot that never leaves", "game.json", [](json& j) { j["shots"]["prefab_defaultlaser"]["rightLimit"] = 51; },
         {"field \"rightLimit\"", "out of range [1, 50]"}},
        {"huge stock", "game.json", [](json& j) { j["coin"]["stock"] = 1001; },
         {"game.json: section \"coin\"", "field \"stock\"", "out of range [0, 1000]"}},
        {"coins that stay", "game.json", [](json& j) { j["coin"]["drift"] = 0.1; },
         {"section \"coin\"", "field \"drift\"", "out of range [0.5, 100]"}},
        {"asteroids that stay", "game.json", [](json& j) { j["asteroid"]["force"] = 0; },
         {"section \"asteroid\"", "field \"force\"", "out of range [1, 100000]"}},
        {"effect that never ends", "game.json", [](json& j) { j["effects"]["prefab_explosionSmall"]["lifetime"] = 31; },
         {"effect \"prefab_explosionSmall\"", "field \"lifetime\"", "out of range [0.01, 30]"}},
        {"rocket that flies for a minute", "game.json", [](json& j) { j["rocket"]["lifetime"] = 11; },
         {"section \"rocket\"", "field \"lifetime\"", "out of range [0.1, 10]"}},
        {"pool of thousands", "game.json", [](json& j) { j["pool"]["defaultPoolAmount"] = 5000; },
         {"section \"pool\"", "field \"defaultPoolAmount\"", "out of range"}},
        {"world racing", "game.json", [](json& j) { j["manager"]["worldSpeed"] = 11; },
         {"section \"manager\"", "field \"worldSpeed\"", "out of range [0, 10]"}},
        {"difficulty racing", "game.json", [](json& j) { j["manager"]["shipDifficultyMultiplierIncreaseRate"] = 2; },
         {"field \"shipDifficultyMultiplierIncreaseRate\"", "out of range [0, 1]"}},
        {"wave lists of hundreds", "game.json", [](json& j) { j["spawner"]["howManyWavesToAdd"] = 21; },
         {"section \"spawner\"", "field \"howManyWavesToAdd\"", "out of range [0, 20]"}},
        {"gun firing every frame", "enemies.json", [](json& j) { j["enemies"]["inc_enemy_small"]["fireRateA"] = 0.05; },
         {"enemy \"inc_enemy_small\"", "field \"fireRateA\"", "out of range [0.1, 60]"}},
        {"zero health", "enemies.json", [](json& j) { j["enemies"]["inc_enemy_small"]["health"] = 0; },
         {"enemy \"inc_enemy_small\"", "field \"health\"", "out of range [1, 1000000]"}},
        {"member waiting an hour", "waves.json", [](json& j) { j["waves"][0]["members"][0]["at"] = 601; },
         {"wave \"Scouts\": member 0", "field \"at\"", "out of range [0, 600]"}},
        {"long designer name quoted short", "waves.json",
         [](json& j) { j["waves"][0]["members"][1]["behaviour"] = std::string(10000, 'b'); },
         {"wave \"Scouts\": member 1", "field \"behaviour\"", "\"" + std::string(40, 'b') + "...\""}},
        {"a pair nested deep", "ships.json",
         [](json& j) {
             json deep = 1;
             // This makes pairs within pairs, 20 deep. With the file's object, the ship list and
             // the ship around them that is 23 levels, below the reader's limit of 32, so the
             // refusal comes from the field: it expects a pair of numbers and finds an array of 2.
             for (int i = 0; i < 20; ++i) deep = json::array({deep, 1});
             j["ships"][0]["gunScale"] = deep;
         },
         {"ship \"apprentice\"", "field \"gunScale\"", "got an array of 2"}},
    };
    for (const Case& c : cases) {
        // Read again for each case, so one case's fault does not reach the next.
        Files files = ShippedTexts();
        // The shipped text has to be valid JSON here: parse throws on bad text, which would fail
        // the test before the edit is made.
        json j = json::parse(files[c.file]);
        c.edit(j);
        // Turned back into text so that the fault travels the same way as a file from disk,
        // through parsing and all the checks.
        files[c.file] = j.dump();
        std::string error;
        EXPECT_EQ(GameData::FromTexts(files, error), nullptr) << c.what;
        for (const std::string& piece : c.expected)
            EXPECT_NE(error.find(piece), std::string::npos) << c.what << ": \"" << piece << "\" not in: " << error;
        // The behaviour name of 10000 letters is what tests this bound: the message may quote its
        // first 40 letters and no more.
        EXPECT_LT(error.size(), 300u) << c.what;
    }
}

TEST(GameDataTest, TextThatCannotBeReadIsRefusedInEveryFile) {
    std::string deep;
    // The brackets are never closed, so this text is both too deep and cut short. It checks that
    // input of this kind ends in a message and not in an exhausted stack.
    for (int i = 0; i < 100000; ++i) deep += "[";
    for (const std::string& name : GameData::FileNames()) {
        // The first text has good grammar but a number too large for a double; the second is the
        // deep one. Both go into each file in turn, whatever sections that file normally holds.
        for (const std::string& text : {std::string(R"({"ships": [1e309]})"), "{\"waves\": " + deep}) {
            Files files = ShippedTexts();
            // The other files keep their shipped texts, so the name in the message must be that of
            // the replaced one.
            files[name] = text;
            std::string error;
            EXPECT_EQ(GameData::FromTexts(files, error), nullptr) << name;
            // The expected start ends after "not valid " because the two faults need not share the
            // words that follow.
            EXPECT_EQ(error.rfind(name + ": not valid ", 0), 0u) << error.substr(0, 300);
            EXPECT_LT(error.size(), 300u) << name;
        }
    }
}

TEST(GameDataTest, TextThatIsNotJsonNamesTheFile) {
    Files files = ShippedTexts();
    // The text breaks off inside the list, as a half-written file would.
    files["waves.json"] = "{\"waves\": [";
    std::string error;
    EXPECT_EQ(GameData::FromTexts(files, error), nullptr);
    // Matching at position 0 requires the file's name to open the message.
    EXPECT_EQ(error.rfind("waves.json: not valid JSON", 0), 0u) << error;
}

}  // namespace
