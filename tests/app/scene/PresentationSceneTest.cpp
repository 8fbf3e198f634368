// The presentation objects a scene makes from the shipped presentation data.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/scene/PresentationScene.h"
#include "core/GameManager.h"
#include "host/AudioClip.h"
#include "host/AudioMixer.h"
#include "host/AudioSource.h"
#include "host/AudioSystem.h"
#include "host/GameObject.h"
#include "host/SpriteRenderer.h"
#include "host/StoredSettings.h"
#include "presentation/AudioPlayer.h"
#include "presentation/BackgroundConveyor.h"
#include "presentation/CoinsEarnedMk2.h"
#include "presentation/CoinsEarned.h"
#include "presentation/CoinsEarnedMk3.h"
#include "presentation/ConveyorElement.h"
#include "presentation/MixLevels.h"
#include "presentation/MusicController.h"
#include "presentation/SettingsMenu.h"
#include "presentation/TutorialSlides.h"
#include "support/ShippedData.h"
#include "app/data/PresentationJson.h"
#include "support/WorldFixture.h"

namespace {

using nlohmann::json;
using Files = std::map<std::string, std::string>;

using presentation_json::Read;
using presentation_json::Shipped;

// Adds nothing to WorldFixture but the suite's name; each test gets a fixture, and so a world, of
// its own.
class PresentationSceneTest : public testing_support::WorldFixture {};

TEST_F(PresentationSceneTest, TheSceneGetsItsPresentationObjectsWithStandInsForMissingArt) {
    PresentationData d;
    std::string error;
    // Stops the test here with the reader's message, since the rest compares the scene with d and
    // would mean nothing on data that was not read.
    ASSERT_TRUE(Read(Shipped(), d, error)) << error;
    host::AudioClip art;
    art.name = "MainMenu";
    art.length = 95.0f;
    host::AudioClip* menu = &world().audio().AddClip(art);

    world().BeginBuild();
    // The manager has to exist before Build, which takes it by reference and fills in its pointers
    // to the presentation objects. The whole construction sits between BeginBuild and EndBuild.
    GameManager& gm = world().CreateObject("GameManager").AddComponent<GameManager>();
    const PresentationScene scene = PresentationScene::Build(d, gm, world());
    world().EndBuild();

    EXPECT_EQ(gm.aPlayer, scene.audioPlayer);
    EXPECT_EQ(gm.settingsMenu, scene.settingsMenu);
    EXPECT_EQ(gm.musicController, scene.music);
    EXPECT_EQ(gm.uiScript, scene.coinReadout);
    EXPECT_EQ(gm.coinsEarned3, scene.tally);
    EXPECT_FALSE(scene.tally->gameObject().activeSelf()) << "shown by the run's end";
    EXPECT_EQ(scene.music->menuMusic, menu) << "the art's clip when it has one";
    // Asserted rather than expected, because the lines below index the list.
    ASSERT_EQ(scene.music->allGameplayMusic.size(), d.music.allGameplayMusic.size());
    EXPECT_EQ(scene.music->allGameplayMusic[0]->name, d.music.allGameplayMusic[0]);
    EXPECT_EQ(scene.music->allGameplayMusic[0]->length, d.music.silentSongLength) << "a silent stand-in";
    EXPECT_EQ(gm.musicAsource, scene.music->aSource);
    EXPECT_FALSE(gm.musicAsource->enabled()) << "the manager's start delay enables it";
    EXPECT_EQ(scene.audioPlayer->coinSfx, world().audio().FindClip("coin"));
    EXPECT_EQ(scene.tally->fillRate, d.tally.fillRate);
    EXPECT_EQ(scene.tally->aSource->volume, d.tally.counterVolume) << "the counter ticks softly";
    // Checks the shipped number itself: with a volume of 1 the line above would still pass, yet
    // nothing would be soft.
    EXPECT_LT(d.tally.counterVolume, 1.0f);
    EXPECT_EQ(scene.mixLevels->audioMixer, &world().audio().mixer());
    EXPECT_EQ(scene.settingsMenu->audioMixer, &world().audio().mixer());
    // Only a place for GetFloat to write to. The test looks at the returned flag, that is, whether
    // the mixer knows a parameter called master, and not at its value.
    float master = 1.0f;
    EXPECT_TRUE(world().audio().mixer().GetFloat("master", master));
    EXPECT_EQ(scene.tutorial->slides.size(), 3u);
    EXPECT_EQ(scene.tutorial->slides[0]->id, d.tutorial[0].slide.id);
    // The last title is compared while the slide above is the first, so lists filled in the wrong
    // order are noticed.
    EXPECT_EQ(scene.tutorial->titles[2]->id, d.tutorial[2].title.id);
    const BackgroundConveyor* conveyor = nullptr;
    const ConveyorElement* element = nullptr;
    // Keeps the first conveyor and the first element in creation order. The checks below rely on
    // that, matching the conveyor with band 0 and the element with band 1 of the data.
    for (const auto& o : world().objects()) {
        if (!conveyor) conveyor = o->GetComponent<BackgroundConveyor>();
        if (!element) element = o->GetComponent<ConveyorElement>();
    }
    ASSERT_NE(conveyor, nullptr);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(conveyor->elementA->sprite->id, d.bands[0].sprites[0].id);
    EXPECT_EQ(conveyor->elementB->sprite->id, d.bands[0].sprites[1].id);
    EXPECT_EQ(conveyor->speedMultiplier, d.bands[0].speedMultiplier);
    EXPECT_EQ(element->spriteLenght, d.bands[1].spriteLenght);
    EXPECT_EQ(element->possibleSprites.size(), d.bands[1].possibleSprites.size());

    // Art that arrives later takes the stand-in's place.
    host::AudioClip song;
    song.name = d.music.allGameplayMusic[0];
    song.length = 200.0f;
    world().audio().AddClip(song);
    EXPECT_EQ(scene.music->allGameplayMusic[0]->length, 200.0f);

    // The volume and its stored key are checked after a frame has run, not straight after Build.
    Step();
    EXPECT_FLOAT_EQ(scene.settingsMenu->volume, 0.0f);
    EXPECT_TRUE(world().settings().HasKey("volume"));

    // A plain local object, on no game object: this overload of Configure needs only the data and
    // the component, not a world.
    CoinsEarnedMk2 mk2;
    PresentationScene::Configure(d, mk2);
    ASSERT_EQ(mk2.bars.size(), d.earlierTallies.bars.size());
    EXPECT_EQ(mk2.bars[1].extraText, "u");
    EXPECT_EQ(mk2.dumpBar.amountAchieved, d.earlierTallies.dumpSize);
}

TEST_F(PresentationSceneTest, TheLongTallyTicksItsBlipAsItCounts) {
    // Shared with other tests and therefore held as const; the test's own numbers go into the
    // manager instead.
    const PresentationData& d = testing_support::ShippedRunData().presentation;
    host::GameObject& m = world().CreateObject("GameManager");
    GameManager& gm = m.AddComponent<GameManager>();
    // The session's totals are set before the tally wakes, so it has something to count from its
    // first frame.
    gm.currentSessionShipsKilled = 40;
    gm.currentSessionDistanceTraveled = 120.0f;
    gm.currentSessionCoinsCollected = 15;
    host::GameObject& o = world().CreateObject("CoinsEarned");
    // Switched off before the component is added, so the tally does not wake until Configure has
    // given it its numbers and its audio source.
    o.SetActive(false);
    CoinsEarned& tally = o.AddComponent<CoinsEarned>();
    PresentationScene::Configure(d, tally, world());
    ASSERT_NE(tally.blipAudio, nullptr);
    ASSERT_NE(tally.blipAudio->clip, nullptr);
    EXPECT_EQ(tally.blipAudio->clip->name, "blip");
    // Waking it now starts the count with everything in place.
    o.SetActive(true);
    Step(60);
    // Stored by value, because the source's own count goes on rising during the next 60 frames.
    const int ticks = tally.blipAudio->playCount();
    EXPECT_GT(ticks, 3) << "a tick as the count runs";
    Step(60);
    // Compared with the earlier count, so a burst of ticks at the start followed by silence fails.
    EXPECT_GT(tally.blipAudio->playCount(), ticks) << "and on while it runs";
}

}  // namespace
