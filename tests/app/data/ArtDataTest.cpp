// Which art each sprite wears: exact entries before patterns, the most specific pattern first,
// files checked at load and named when missing, and every sprite the game's scenes make has art.
#include <gtest/gtest.h>

#include "app/scene/SplashScene.h"

#include <set>

#include <filesystem>
#include <fstream>

#include "app/data/ArtData.h"
#include "app/data/Assets.h"
#include "app/data/GameData.h"
#include "app/scene/GameScene.h"
#include "host/SpriteLibrary.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::TempDir;

// Checks how sprite ids are matched to pictures, first on small JSON texts, then on files in a
// temporary folder, and at last on the shipped data. The helper gives "/art" as the picture folder
// and false for the flag after it, and the pictures it names there need not exist. The last two
// tests build scenes into a world and walk its sprites in both directions: each sprite must have a
// picture that exists, and each picture in the listed folders must belong to a sprite.
std::unique_ptr<ArtData> FromText(const std::string& text, std::string& error) {
    return ArtData::FromText(text, "/art", false, error);
}

TEST(ArtDataTest, ExactEntriesWinThenTheLongestPattern) {
    std::string error;
    // The id "ship_nova_thruster" fits all three ship entries and "ship_odyssey_thruster" fits two
    // of them, so the lookups below show which entry is preferred.
    const auto art = FromText(R"({"sprites": {
        "ship_*": {"file": "any.svg"},
        "ship_*_thruster": {"file": "flame.svg", "blend": "add", "flicker": 0.5, "behind": true},
        "ship_nova_thruster": {"file": "nova.svg"},
        "muzzle": {"file": "m.svg", "showOnTrigger": "shoot", "showFor": 0.1}}})",
                              error);
    ASSERT_NE(art, nullptr) << error;
    EXPECT_EQ(art->Match("ship_nova_thruster")->file, "/art/nova.svg");
    // Both "ship_*" and "ship_*_thruster" fit this id; the longer pattern wins although it stands
    // second in the text.
    EXPECT_EQ(art->Match("ship_odyssey_thruster")->file, "/art/flame.svg");
    EXPECT_EQ(art->Match("ship_odyssey_body")->file, "/art/any.svg");
    EXPECT_EQ(art->Match("ufo"), nullptr);
    // The list comes back sorted by path, not in the order of the entries: "m.svg" is named last
    // in the text but stands before "nova.svg".
    EXPECT_EQ(art->Files(), (std::vector<std::string>{"/art/any.svg", "/art/flame.svg", "/art/m.svg", "/art/nova.svg"}))
        << "every file named, once each";
    host::Sprite s;
    s.id = "ship_odyssey_thruster";
    ASSERT_TRUE(art->Apply(s));
    EXPECT_EQ(s.blend, host::SpriteBlend::Additive);
    EXPECT_FLOAT_EQ(s.flicker, 0.5f);
    EXPECT_TRUE(s.behind);
    // The same sprite object is used again on purpose: it still carries "behind" from the
    // thruster, and Apply has to put it back to false because the muzzle's entry does not mention
    // it.
    s.id = "muzzle";
    ASSERT_TRUE(art->Apply(s));
    EXPECT_EQ(s.showOnTrigger, "shoot");
    EXPECT_FALSE(s.behind) << "every field comes from the entry";
    s.id = "ufo";
    EXPECT_FALSE(art->Apply(s));
}

TEST(ArtDataTest, FaultsNameTheEntryAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The file cases cover a path that climbs out of the art folder, an absolute path and a type
    // other than SVG. Variants are counted from 0 in messages, and the misspelt "sprite" at the
    // top is reported through the missing "sprites".
    const Case cases[] = {
        {R"({"sprites": {"a": {"blend": "add"}}})", "art.json: sprite \"a\": field \"file\""},
        {R"({"sprites": {"a": {"file": "../secret.svg"}}})", "art.json: sprite \"a\": field \"file\": \"../secret.svg\""},
        {R"({"sprites": {"a": {"file": "/etc/x.svg"}}})", "field \"file\""},
        {R"({"sprites": {"a": {"file": "a.png"}}})", "field \"file\": \"a.png\""},
        {R"({"sprites": {"a": {"file": "a.svg", "blend": "screen"}}})", "field \"blend\""},
        {R"({"sprites": {"a": {"file": "a.svg", "flicker": 2}}})", "field \"flicker\""},
        {R"({"sprites": {"a": {"file": "a.svg", "colour": "#fff"}}})", "field \"colour\""},
        {R"({"sprites": {"a*b*": {"file": "a.svg"}}})", "sprite \"a*b*\": a pattern holds at most one"},
        {R"({"sprites": {"a": {"variants": [{"minScale": 1}]}}})", "variant 0: field \"file\""},
        {R"({"sprite": {}})", "field \"sprites\""},
        {"[", "art.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(FromText(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n" << error;
    }
}

TEST(ArtDataTest, AMissingOrDamagedFileIsNamedAtLoad) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() + "/art");
    std::ofstream(dir.path() + "/art/good.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>";
    std::ofstream(dir.path() + "/art/bad.svg") << "not a picture";
    // Opening the stream empties the old file, so each call replaces the whole art.json. The
    // temporary stream closes at the end of the statement, which puts the text on disk before Load
    // reads it.
    auto write = [&](const std::string& text) { std::ofstream(dir.path() + "/art.json") << text; };
    std::string error;
    write(R"({"sprites": {"a": {"file": "good.svg"}}})");
    EXPECT_NE(ArtData::Load(dir.path(), error), nullptr) << error;
    // Cleared so that the next search cannot be satisfied by text left from an earlier load.
    error.clear();
    write(R"({"sprites": {"a": {"file": "gone.svg"}}})");
    EXPECT_EQ(ArtData::Load(dir.path(), error), nullptr);
    EXPECT_NE(error.find(dir.path() + "/art/gone.svg\" is missing"), std::string::npos) << error;
    error.clear();
    // The damaged picture is the second variant, so a loader that looked at just the first would
    // not pass.
    write(R"({"sprites": {"a": {"variants": [{"file": "good.svg"}, {"file": "bad.svg"}]}}})");
    EXPECT_EQ(ArtData::Load(dir.path(), error), nullptr);
    EXPECT_NE(error.find("bad.svg\" is not an SVG image"), std::string::npos) << error;
}

// The test framework makes a new fixture object for each test, so the two tests below do not see
// each other's sprites.
class GameArtTest : public testing_support::WorldFixture {};

TEST_F(GameArtTest, EverySpriteTheGamesDataUsesHasAFile) {
    std::string error;
    auto data = GameData::Load(STARLANE_SOURCE_DIR "/data", error);
    ASSERT_NE(data, nullptr) << error;
    const auto assets = Assets::Load(STARLANE_SOURCE_DIR "/data", error);
    ASSERT_NE(assets, nullptr) << error;
    GameScene::Build(world(), *data, {true, assets.get()});
    // The count guards the loop: with no sprites in the world the checks inside would never run
    // and the test would pass without looking at anything.
    size_t sprites = 0;
    world().sprites().ForEach([&](host::Sprite& s) {
        ++sprites;
        EXPECT_FALSE(s.file.empty()) << "sprite \"" << s.id << "\" has no art in art.json";
        EXPECT_TRUE(std::filesystem::exists(s.file)) << s.id << ": " << s.file;
        for (const auto& v : s.variants) EXPECT_TRUE(std::filesystem::exists(v.file)) << s.id << ": " << v.file;
    });
    EXPECT_GT(sprites, 80u);
    // This also covers pictures whose entry matched none of the sprites built above.
    for (const std::string& f : assets->art->Files()) EXPECT_TRUE(std::filesystem::exists(f)) << f;
}

TEST_F(GameArtTest, EveryPictureOfDataArtIsShownBySomeSprite) {
    std::string error;
    auto data = GameData::Load(STARLANE_SOURCE_DIR "/data", error);
    ASSERT_NE(data, nullptr) << error;
    const auto assets = Assets::Load(STARLANE_SOURCE_DIR "/data", error);
    ASSERT_NE(assets, nullptr) << error;
    GameScene::Build(world(), *data, {true, assets.get()});
    // The splash screen goes into the same world as the game, so a picture that appears in either
    // scene counts as shown.
    SplashScene::Build(world(), data->layouts);
    std::set<std::string> shown;
    world().sprites().ForEach([&](host::Sprite& s) {
        // Paths from the art data and from the folder walk below may be spelt differently.
        // Normalising both, which works on the text alone, lets them meet as equal strings. A
        // sprite without a file is left out, since an empty path is no picture.
        if (!s.file.empty()) shown.insert(std::filesystem::path(s.file).lexically_normal().string());
        for (const auto& v : s.variants) shown.insert(std::filesystem::path(v.file).lexically_normal().string());
    });
    // Every folder but the enemies', whose art stands ready for templates of sizes no wave flies
    // yet; and the desktop's icon, which the installer draws.
    for (const char* folder : {"backdrop", "fx", "pickups", "rocks", "shots", "ships", "ui"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(STARLANE_SOURCE_DIR "/data/art/" +
                                                                           std::string(folder)))
            if (e.path().extension() == ".svg" && e.path().filename() != "icon.svg") {
                EXPECT_TRUE(shown.count(e.path().lexically_normal().string())) << e.path() << " is drawn by no sprite";
            }
}

}  // namespace
