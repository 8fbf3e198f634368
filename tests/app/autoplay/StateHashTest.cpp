// The game-state fingerprint changes with every part of the state it covers and with nothing
// else; the designer-data fingerprint covers the .json files and nothing else.
#include "app/autoplay/StateHash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "core/GameManager.h"
#include "host/BoxCollider2D.h"
#include "host/GameObject.h"
#include "support/WorldFixture.h"

namespace {

// A small world for the hash tests. The ship has a collider and the label has none, and the tests
// depend on that difference, so keep it when adding objects.
class StateHashWorldTest : public testing_support::WorldFixture {
protected:
    StateHashWorldTest() {
        world().BeginBuild();
        gm = &world().CreateObject("GameManager").AddComponent<GameManager>();
        ship = &world().CreateObject("ship");
        ship->AddComponent<host::BoxCollider2D>();
        label = &world().CreateObject("label");
        world().EndBuild();
    }
    // These point at objects created through the world; the fixture does not delete them.
    GameManager* gm = nullptr;
    host::GameObject* ship = nullptr;
    host::GameObject* label = nullptr;
};

TEST_F(StateHashWorldTest, EveryPartOfTheStateShows) {
    // The changes below are made through gm, so it has to be the manager registered as gManager.
    ASSERT_EQ(GameManager::gManager, gm);
    // Changes are not undone, so they pile up from one entry to the next. An entry must really
    // alter its value: those that assign, such as worldSpeed = 2.0f, work only while the value
    // before was different.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"coins", [&] { gm->coins += 1; }},
        {"run score", [&] { gm->currentSessionShipScore += 1; }},
        {"kills", [&] { gm->currentSessionShipsKilled += 1; }},
        {"run coins", [&] { gm->currentSessionCoinsCollected += 1; }},
        {"distance", [&] { gm->currentSessionDistanceTraveled += 0.5f; }},
        {"difficulty", [&] { gm->shipDifficultyMultiplier += 0.25f; }},
        {"world speed", [&] { gm->worldSpeed = 2.0f; }},
        {"equipped ship", [&] { gm->currentlyEquippedShip = 3; }},
        {"a ship owned", [&] { gm->saturnv6 = !gm->saturnv6; }},
        {"adverts today", [&] { gm->adsWatchedToday += 1; }},
        {"advert cooldown", [&] { gm->adCooldownTimer += 1.0f; }},
        {"daily progress", [&] { gm->daily2Progress += 1.0f; }},
        {"chest", [&] { gm->openedChest = !gm->openedChest; }},
        {"a colliding object moved", [&] { ship->transform().SetPosition({1.0f, 2.0f, 0.0f}); }},
        {"an object put away", [&] { label->SetActive(false); }},
    };
    for (const auto& [what, change] : changes) {
        // Taken anew each time round, so a difference can come only from the one change made after
        // it.
        const uint64_t before = StateHash::Of(world());
        change();
        EXPECT_NE(StateHash::Of(world()), before) << what;
    }
    const uint64_t before = StateHash::Of(world());
    label->transform().SetPosition({5.0f, 5.0f, 0.0f});
    EXPECT_EQ(StateHash::Of(world()), before) << "where an object without a collider sits is not play";
    // -0.0f and 0.0f compare equal but differ in their sign bit, so hashing the raw bytes would
    // tell them apart. The hash has to treat them as one value.
    ship->transform().SetPosition({-0.0f, 0.0f, 0.0f});
    const uint64_t minusZero = StateHash::Of(world());
    ship->transform().SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(StateHash::Of(world()), minusZero) << "-0 and +0 are the same place";
}

TEST(StateHashTest, TheDataFingerprintCoversTheJsonFiles) {
    testing_support::TempDir dir;
    // Makes the folders a name needs and replaces a file that already exists. The stream is a
    // temporary, closed at the end of its statement, so the text is in the file before the next
    // hash reads it.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir.path() + "/" + name).parent_path());
        std::ofstream(dir.path() + "/" + name) << text;
    };
    write("game.json", "{}");
    const auto hash = [&] {
        uint64_t h = 0;
        std::string error;
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value, which a lambda
        // returning the hash cannot do.
        EXPECT_TRUE(StateHash::OfDataFolder(dir.path(), h, error)) << error;
        return h;
    };
    const uint64_t first = hash();
    write("art/ship.svg", "<svg/>");
    write("notes.txt", "hello");
    EXPECT_EQ(hash(), first) << "pictures and notes do not change play";
    // A file in a subfolder must count too, so the folder is searched below its top level.
    write("layout/menu.json", "{}");
    const uint64_t withLayout = hash();
    EXPECT_NE(withLayout, first);
    // The same JSON value with one more space: the fingerprint follows the text of the file, not
    // its parsed meaning.
    write("layout/menu.json", "{ }");
    EXPECT_NE(hash(), withLayout) << "a file's contents count";
    uint64_t h = 0;
    std::string error;
    EXPECT_FALSE(StateHash::OfDataFolder(dir.path() + "/missing", h, error));
    // Looks for a part of the message, since the path of the temporary folder in front of it is
    // not fixed.
    EXPECT_NE(error.find("/missing: cannot read the designer data"), std::string::npos) << error;
}

}  // namespace
