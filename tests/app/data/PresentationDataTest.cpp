// The presentation data: the shipped file loads clean, and each kind of fault is refused with a
// message naming the file, the entry and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/data/PresentationData.h"
#include "app/scene/PresentationScene.h"
#include "core/GameManager.h"
#include "host/AudioMixer.h"
#include "host/AudioSource.h"
#include "host/AudioSystem.h"
#include "host/GameObject.h"
#include "host/SpriteRenderer.h"
#include "host/StoredSettings.h"
#include "presentation/AudioPlayer.h"
#include "presentation/BackgroundConveyor.h"
#include "presentation/CoinsEarnedMk2.h"
#include "presentation/CoinsEarnedMk3.h"
#include "presentation/ConveyorElement.h"
#include "presentation/MusicController.h"
#include "presentation/SettingsMenu.h"
#include "presentation/TutorialSlides.h"
#include "app/data/PresentationJson.h"
#include "support/WorldFixture.h"

namespace {

using nlohmann::json;
using Files = std::map<std::string, std::string>;

using presentation_json::Read;
using presentation_json::Shipped;

// Read and Shipped come from PresentationJson.h: the JSON is dumped back to text and passes
// through PresentationData::Read under the name presentation.json.
TEST(PresentationDataTest, TheShippedFileLoadsClean) {
    PresentationData d;
    std::string error;
    ASSERT_TRUE(Read(Shipped(), d, error)) << error;
    EXPECT_EQ(d.music.menuMusic, "MainMenu");
    // The next test has an empty song list refused, while this check asks the shipped file for two
    // songs. Two earlier bars are refused there as well, so three is the fewest that can ship.
    EXPECT_GE(d.music.allGameplayMusic.size(), 2u);
    EXPECT_GE(d.earlierTallies.bars.size(), 3u);
    EXPECT_GT(d.earlierTallies.dumpSize, 0);
    EXPECT_EQ(d.sounds.at("coinSfx"), "coin");
    // The key is looked up exactly as the data spells it, and at() throws if it is missing, so the
    // spelling has to change in the data and here together.
    EXPECT_EQ(d.sounds.at("purhcasedSfx"), "purchased");
    EXPECT_FALSE(d.bands.empty());
    EXPECT_EQ(d.tutorial.size(), 3u);

    // Optional fields may be left out.
    json lean = Shipped();
    // canChangeSprite and possibleSprites go together: with only the list removed, band 1 would
    // still claim to change sprites and be refused, as the next test shows. The result goes into a
    // new PresentationData, so the false expected for debug cannot be a value left over in d.
    lean["tally"].erase("debug");
    lean["bands"][1].erase("canChangeSprite");
    lean["bands"][1].erase("possibleSprites");
    PresentationData l;
    EXPECT_TRUE(Read(lean, l, error)) << error;
    EXPECT_FALSE(l.tally.debug);
}

TEST(PresentationDataTest, EachFaultNamesTheFileTheEntryAndTheField) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* expected;  // a part of the message
    };
    // The cases address bands by position, so the shipped order matters: band 0 is a conveyor,
    // band 1 has two sprites and changes them, band 2 is a pan. Erasing index 2 of the earlier
    // bars leaves two only while three are shipped, and erasing sprite 1 of band 0 leaves one only
    // while it has two. With streaks on bands 1 and 7 the later one is blamed and the message
    // names the first holder. "fillrate" against "fillRate" shows that field names are
    // case-sensitive.
    const Case cases[] = {
        {"no gameplay song", [](json& j) { j["music"]["allGameplayMusic"] = json::array(); },
         "presentation.json: music: field \"allGameplayMusic\""},
        {"a song without a name", [](json& j) { j["music"]["allGameplayMusic"][0] = 3; },
         "presentation.json: music: field \"allGameplayMusic\""},
        {"two earlier bars", [](json& j) { j["earlierTallies"]["bars"].erase(2); },
         "presentation.json: earlierTallies: field \"bars\""},
        {"dump size 0", [](json& j) { j["earlierTallies"]["dumpSize"] = 0; },
         "presentation.json: earlierTallies: field \"dumpSize\""},
        {"dump size below 0", [](json& j) { j["earlierTallies"]["dumpSize"] = -4; },
         "presentation.json: earlierTallies: field \"dumpSize\""},
        {"changing sprites without images",
         [](json& j) { j["bands"][1]["possibleSprites"] = json::array(); },
         "presentation.json: band 1: field \"possibleSprites\""},
        {"changing sprites with no list", [](json& j) { j["bands"][1].erase("possibleSprites"); },
         "presentation.json: band 1: field \"possibleSprites\""},
        {"heights for a conveyor", [](json& j) { j["bands"][0]["heights"] = {1, 2}; },
         "presentation.json: band 0: field \"heights\""},
        {"one height for two sprites", [](json& j) { j["bands"][1]["heights"] = {1}; },
         "presentation.json: band 1: field \"heights\""},
        {"streaks on a pan", [](json& j) { j["bands"][2]["speedStreaks"] = true; },
         "presentation.json: band 2: field \"speedStreaks\""},
        {"two bands of streaks", [](json& j) { j["bands"][1]["speedStreaks"] = true; j["bands"][7]["speedStreaks"] = true; },
         "presentation.json: band 7: field \"speedStreaks\": band 1 holds the streaks already"},
        {"an unknown band", [](json& j) { j["bands"][0]["behaviour"] = "spin"; },
         "presentation.json: band 0: field \"behaviour\""},
        {"a conveyor of one sprite", [](json& j) { j["bands"][0]["sprites"].erase(1); },
         "presentation.json: band 0: field \"sprites\""},
        {"a band image without size", [](json& j) { j["bands"][2]["sprites"][0].erase("size"); },
         "presentation.json: band 2 sprite 0: field \"size\""},
        {"a sound without a clip", [](json& j) { j["sounds"]["coinSfx"] = ""; },
         "presentation.json: sounds: field \"coinSfx\""},
        {"a missing sound", [](json& j) { j["sounds"].erase("playerHit"); },
         "presentation.json: sounds: field \"playerHit\""},
        {"a fill rate of 0", [](json& j) { j["tally"]["fillRate"] = 0; },
         "presentation.json: tally: field \"fillRate\""},
        {"a counter louder than its clip", [](json& j) { j["tally"]["counterVolume"] = 1.5; },
         "presentation.json: tally: field \"counterVolume\""},
        {"an unknown field", [](json& j) { j["tally"]["fillrate"] = 1; },
         "presentation.json: tally: field \"fillrate\""},
        {"a slide without a title", [](json& j) { j["tutorial"][1].erase("title"); },
         "presentation.json: tutorial slide 1: field \"title\""},
        {"no music section", [](json& j) { j.erase("music"); }, "presentation.json: field \"music\""},
        {"a silent stand-in song shorter than a second", [](json& j) { j["music"]["silentSongLength"] = 0.5; },
         "presentation.json: music: field \"silentSongLength\""},
    };
    for (const Case& c : cases) {
        // Adds the case's name to failure output until the end of the iteration, since the checks
        // below do not print it.
        SCOPED_TRACE(c.what);
        json root = Shipped();
        c.spoil(root);
        PresentationData d;
        std::string error;
        EXPECT_FALSE(Read(root, d, error));
        // The expected text stops at the field in every case but the second band of streaks, so
        // the explanation after it can be reworded without touching the table.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    PresentationData d;
    std::string error;
    // The helper puts a valid JSON value under the file's name, so it can give neither a missing
    // file nor broken JSON. These two calls therefore go to PresentationData::Read directly: an
    // empty map first, then a text that stops after its opening brace.
    EXPECT_FALSE(PresentationData::Read({}, d, error));
    EXPECT_EQ(error, "presentation.json: file missing");
    EXPECT_FALSE(PresentationData::Read({{"presentation.json", "{"}}, d, error));
    EXPECT_NE(error.find("presentation.json"), std::string::npos);
}

}  // namespace
