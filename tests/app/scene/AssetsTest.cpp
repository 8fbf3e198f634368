// The scene dressed with sounds, particles, interface clips, music and the shake on hits, from
// effects.json; faults of that file name the entry and field.
#include <gtest/gtest.h>

#include "app/scene/ExplosionScale.h"
#include "enemies/EnemyEntity.h"
#include "enemies/EnemySpawner.h"
#include "host/CloneName.h"
#include <set>
#include <cmath>
#include "app/data/Assets.h"
#include "app/data/GameData.h"
#include "app/scene/Boot.h"
#include "app/scene/Dressing.h"
#include "app/scene/GameScene.h"
#include "app/scene/HitShake.h"
#include "core/GameManager.h"
#include "core/PoolKeys.h"
#include "core/PoolingSystem.h"
#include "enemies/Asteroid.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/AudioSystem.h"
#include "host/ParticleSystem.h"
#include "host/SpriteRenderer.h"
#include "player/PlayerShip.h"
#include "player/Projectile.h"
#include "host/AudioMixer.h"
#include "host/SceneManager.h"
#include "host/StoredSettings.h"
#include "presentation/AudioPlayer.h"
#include "presentation/MixLevels.h"
#include "presentation/MusicController.h"
#include "support/ShippedData.h"
#include "support/WorldFixture.h"

namespace {

// The tests build the shipped scene, or boot the whole game, in a simulated world and inspect what
// the dressing attached to its objects. Build assembles the scene directly, while the tests about
// the menu song go through Boot to pass the splash as well. Template finds the originals that
// pooled copies are made from, and PoolingSystem hands out live copies where behaviour has to be
// seen. Clip lengths can be read at once, but samples are there only after WaitForPendingClips.
// The last test needs no world: it feeds small JSON documents to Assets::ReadEffects and checks
// the error text.
class AssetsTest : public testing_support::WorldFixture {
protected:
    static const Assets& Game() { return testing_support::ShippedAssets(); }
    void Build() { GameScene::Build(world(), testing_support::ShippedData(), {true, &Game()}); }
    // Only a direct child of the Templates object counts, so another object of the same name is
    // passed over. Returns null when there is none.
    host::GameObject* Template(std::string_view name) {
        for (const auto& o : world().objects())
            if (o->name() == name && o->parent() && o->parent()->name() == "Templates") return o.get();
        return nullptr;
    }
};

TEST_F(AssetsTest, TemplatesPlayTheirSoundsAndBurstTheirParticles) {
    Build();
    host::GameObject* laser = Template("prefab_defaultlaser");
    ASSERT_NE(laser, nullptr);
    auto* source = laser->GetComponent<host::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name, "laser");
    EXPECT_GT(source->clip->length, 0.1f) << "its length is known before its samples";
    // Samples are rendered apart from the scene's building, so they may be read only after this
    // wait. The length check stands before it on purpose.
    world().audio().WaitForPendingClips();
    EXPECT_FALSE(source->clip->samples.empty());
    EXPECT_TRUE(source->playOnAwake);
    // The projectile must point at the very source that holds the clip, or a pitch it sets would
    // go to another sound.
    EXPECT_EQ(laser->GetComponent<Projectile>()->aSource, source) << "the shot's pitch range reaches its sound";

    host::GameObject* boom = Template("prefab_explosionSmall");
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->GetComponent<host::AudioSource>()->clip->name, "explosion_medium");
    auto* burst = boom->GetComponent<host::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    EXPECT_GT(burst->burstOnEnable, 0);
    ASSERT_NE(burst->sprite, nullptr);
    EXPECT_FALSE(burst->sprite->file.empty()) << "particle art has a file";

    host::GameObject* enemy = Template("inc_enemy_small");
    ASSERT_NE(enemy, nullptr);
    auto* sparks = enemy->GetComponent<host::ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    // This is the trigger name that the animator is given on a hit; a different spelling here
    // would leave the hit without sparks.
    EXPECT_EQ(sparks->emitOnTrigger, "dmg") << "hits throw sparks";
    host::GameObject* muzzle = enemy->FindChild("gunA")->FindChild("muzzleA");
    ASSERT_NE(muzzle, nullptr);
    auto* flash = muzzle->GetComponent<host::SpriteRenderer>();
    ASSERT_NE(flash, nullptr) << "enemy muzzles flash";
    EXPECT_EQ(flash->sprite->showOnTrigger, "flash");
    EXPECT_EQ(Template("audio_enemy_hit")->GetComponent<host::AudioSource>()->clip->name, "audio_enemy_hit");
}

TEST_F(AssetsTest, AnAsteroidKnocksAtEveryHitAndIsSilentWhenItAppears) {
    Build();
    // The pool needs a frame to make its copies before one can be taken from it.
    Step();
    host::GameObject* rock = PoolingSystem::Instance->InstantiateAPS(pool_keys::kAsteroid, {5, 0, 0},
                                                                     host::Quaternion::Identity());
    ASSERT_NE(rock, nullptr);
    auto* knock = rock->GetComponent<host::AudioSource>();
    ASSERT_NE(knock, nullptr);
    ASSERT_NE(knock->clip, nullptr);
    EXPECT_EQ(knock->clip->name, "asteroid_hit");
    // The laser plays as soon as it is enabled, but a rock must not, or each one taken from the
    // pool would knock.
    EXPECT_FALSE(knock->playOnAwake);
    EXPECT_EQ(knock->playCount(), 0) << "silent when it appears";
    auto* asteroid = rock->GetComponent<Asteroid>();
    // No frame passes between the two hits, so each has to start the sound by itself and at once.
    asteroid->TakeDamage(1);
    EXPECT_EQ(knock->playCount(), 1);
    asteroid->TakeDamage(1);
    EXPECT_EQ(knock->playCount(), 2) << "every hit";
    // The enemy fires a trigger of the same name on its own animator. The count must not move,
    // which shows that a sound listens to its own object only.
    Template("inc_enemy_small")->GetComponent<host::Animator>()->SetTrigger("dmg");
    EXPECT_EQ(knock->playCount(), 2) << "another object's hit is not this rock's";
}

TEST_F(AssetsTest, AnExplosionIsAsLargeAsTheShipThatBlewUpWithItsFlashFireballAndRing) {
    Build();
    Step();
    EnemySpawner& spawner = *GameManager::gManager->enemySpawner;
    // Pooled copies carry a name derived from the key, so the search below has to use the derived
    // one.
    const std::string explosion = host::CloneName(pool_keys::kExplosionSmall);
    // Each ship dies at a place of its own; its explosion appears right there.
    const auto blowUp = [&](std::string_view key, float y) -> const ExplosionScale* {
        host::GameObject* ship = PoolingSystem::Instance->InstantiateAPS(key, {6, y, 0}, host::Quaternion::Identity());
        if (!ship) return nullptr;
        // The ship was taken straight from the pool and not sent by the spawner, so the test
        // enters it in the spawner's list itself before Die runs.
        spawner.enemiesToDisable.push_back(ship);
        ship->transform().SetPosition({6, y, 0});
        ship->GetComponent<EnemyEntity>()->Die();
        // The first explosion may still be active when the second ship dies, as no frame passes
        // between them. The heights 3 and -3 tell the two apart.
        for (const auto& o : world().objects())
            if (o->name() == explosion && o->activeInHierarchy() && std::abs(o->transform().position().y - y) < 1e-3f)
                return o->GetComponent<ExplosionScale>();
        return nullptr;
    };
    const ExplosionScale* small = blowUp("inc_enemy_small", 3.0f);
    const ExplosionScale* huge = blowUp("inc_enemy_boss", -3.0f);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(huge, nullptr);
    // The scale is looked up by size class: the small enemy uses the first entry of bySize and the
    // boss the fourth.
    EXPECT_FLOAT_EQ(small->lastScale(), small->bySize[0]);
    EXPECT_FLOAT_EQ(huge->lastScale(), huge->bySize[3]);
    EXPECT_GT(huge->lastScale(), 2.0f * small->lastScale()) << "a boss's explosion dwarfs a scout's";
    // The chosen scale has to reach the transform as well as each particle system, which is
    // checked in the loop below.
    EXPECT_FLOAT_EQ(huge->transform().localScale().x, huge->lastScale());
    std::set<std::string> parts;
    for (host::ParticleSystem* p : huge->bursts) {
        ASSERT_NE(p, nullptr);
        // When a template is copied, its list of bursts must be redirected to the copy's
        // components. Otherwise scaling one explosion would alter the template's bursts instead.
        EXPECT_EQ(&p->gameObject(), &huge->gameObject()) << "the copy's own bursts";
        EXPECT_FLOAT_EQ(p->scale, huge->lastScale());
        parts.insert(p->sprite ? p->sprite->id : "");
    }
    // Only these three are required; further bursts are allowed.
    for (const char* part : {"fx_flash", "fx_fireball", "fx_ring"}) EXPECT_TRUE(parts.count(part)) << part;
}

TEST_F(AssetsTest, TheWrecksBurstsStartWhereTheShipDied) {
    Build();
    Step();
    GameManager& gm = *GameManager::gManager;
    gm.playerShip->SetActive(true);
    gm.playerShip->transform().SetPosition({-9, 5, 0});
    // Removes whatever the scene has emitted so far, so that the counts below come from the ship's
    // death.
    world().particles().Clear();
    gm.playerScript->Die();
    Step();
    // A particle is near when it began within 1.5 units of the ship at (-9, 5). An origin of (-8,
    // 6) is about 1.41 away and counts as near; one at (0, 0) is about 10.3 away and counts as
    // far.
    int near = 0, far = 0;
    for (const auto& q : world().particles().particles()) {
        if (!q.alive()) continue;
        (std::hypot(q.origin.x + 9.0f, q.origin.y - 5.0f) < 1.5f ? near : far) += 1;
    }
    EXPECT_GT(near, 20) << "the explosion at the ship";
    EXPECT_EQ(far, 0) << "none where the wreck stood before it was moved";
}

TEST_F(AssetsTest, TheInterfaceMusicAndShakeAreWired) {
    Build();
    GameManager* gm = world().Find("GameManager")->GetComponent<GameManager>();
    ASSERT_NE(gm->aPlayer, nullptr);
    ASSERT_NE(gm->aPlayer->coinSfx, nullptr);
    EXPECT_EQ(gm->aPlayer->coinSfx->name, "coin");
    world().audio().WaitForPendingClips();
    EXPECT_FALSE(gm->aPlayer->coinSfx->samples.empty());
    EXPECT_EQ(gm->aPlayer->playerHit->name, "playerHit");
    ASSERT_NE(gm->musicAsource, nullptr);
    // The level comes from the effects data, not from a default of the source.
    EXPECT_FLOAT_EQ(gm->musicAsource->volume, Game().musicVolume);
    ASSERT_NE(world().audio().FindClip("MainMenu"), nullptr);
    EXPECT_GE(world().audio().FindClip("NebulaRun")->length, 120.0f) << "a song's length is known at once";
    EXPECT_NE(gm->playerShip->GetComponent<HitShake>(), nullptr);
}

TEST_F(AssetsTest, EverySoundIsMusicOrAnEffectAndThePlayFieldsComeFromWhereTheyHappen) {
    Build();
    Step();  // the pool's copies too
    GameManager* gm = world().Find("GameManager")->GetComponent<GameManager>();
    ASSERT_NE(gm->musicAsource, nullptr);
    EXPECT_STREQ(gm->musicAsource->mixerGroup, MixLevels::kMusicGroup);
    EXPECT_GT(gm->musicAsource->fadeOut, 0.0f) << "songs change without a gap";
    int sources = 0;
    // Walks every component of every object, inactive ones included, so templates and pooled
    // copies are checked along with what is on screen.
    for (const auto& o : world().objects())
        for (const auto& c : o->components())
            if (auto* source = dynamic_cast<host::AudioSource*>(c.get())) {
                ++sources;
                // Just two sources may belong to the music group: the game manager's and the one
                // on AdvertMusic. A new music source would have to be added here, or it is
                // expected among the effects.
                const bool music = source == gm->musicAsource || o->name() == "AdvertMusic";
                EXPECT_STREQ(source->mixerGroup, music ? MixLevels::kMusicGroup : MixLevels::kEffectsGroup) << o->name();
            }
    // Guards the loop above, which would pass without checking anything if it met no sources.
    EXPECT_GT(sources, 100);
    for (const char* name : {"prefab_defaultlaser", "prefab_explosionSmall", "PlayerMissile", "audio_enemy_hit"})
        EXPECT_TRUE(Template(name)->GetComponent<host::AudioSource>()->panByPosition) << name;
    EXPECT_FALSE(gm->aPlayer->aSource->panByPosition) << "the interface sounds from the middle";
    EXPECT_FALSE(gm->musicAsource->panByPosition);
}

TEST_F(AssetsTest, TheMenuSongPlaysFromTheSplashOnWithoutARestart) {
    // Has to be stored before Boot::Start, since the test expects the mixer to have the level
    // before the first frame.
    world().settings().SetFloat("volume", -80.0f);  // a player who muted the game
    Boot::Start(world(), &testing_support::ShippedRunData(), false);
    float master = 0.0f;
    ASSERT_TRUE(world().audio().mixer().GetFloat("master", master));
    EXPECT_EQ(master, -80.0f) << "muted from the splash on";
    // Thirty frames of a sixtieth of a second are half a second, which is why the song's time must
    // be past 0.4 below.
    Step(30);
    ASSERT_EQ(world().scenes().activeScene(), 0) << "the splash";
    host::GameObject* music = world().Find(Dressing::kMusicObject);
    ASSERT_NE(music, nullptr);
    auto* source = music->GetComponent<host::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name, "MainMenu");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_STREQ(source->mixerGroup, MixLevels::kMusicGroup);
    const float before = source->time();
    EXPECT_GT(before, 0.4f);
    world().input().TapKey(host::Key::Space);
    Step(60);
    ASSERT_EQ(world().scenes().activeScene(), 1) << "the menu";
    ASSERT_NE(GameManager::gManager, nullptr);
    // Comparing pointers shows that the source itself outlived the change of scene. A second
    // source playing the same clip would fail here.
    EXPECT_EQ(GameManager::gManager->musicController->aSource, source) << "the menu goes on with the same song";
    EXPECT_EQ(GameManager::gManager->musicAsource, source);
    EXPECT_TRUE(source->isPlaying());
    // A restart would still leave the source playing, so only the count and the running time can
    // reveal one.
    EXPECT_EQ(source->playCount(), 1) << "never started again";
    // The allowance of 0.02 seconds is a little over one frame: 60, 61 or 62 frames of playing
    // time all pass, while a song begun again would be about half a second short.
    EXPECT_NEAR(source->time(), before + 61.0f / 60.0f, 0.02f);
}

TEST_F(AssetsTest, TheDemoPilotsRunHasNoSplashMusic) {
    // With the last argument true, the game is past the splash within five frames and the manager
    // exists, so the music source has to come from the game scene.
    Boot::Start(world(), &testing_support::ShippedRunData(), true);
    Step(5);
    EXPECT_EQ(world().Find(Dressing::kMusicObject), nullptr);
    ASSERT_NE(GameManager::gManager, nullptr);
    EXPECT_STREQ(GameManager::gManager->musicAsource->mixerGroup, MixLevels::kMusicGroup);
}

TEST_F(AssetsTest, ARunNobodyHearsRendersNoSound) {
    // A separate Assets is loaded because renderSound is changed below; the shipped one is shared
    // by the other tests.
    Assets silent;
    std::string error;
    silent.art = ArtData::Load(STARLANE_SOURCE_DIR "/data", error);
    silent.sound = SoundData::Load(STARLANE_SOURCE_DIR "/data", error);
    ASSERT_TRUE(silent.art && silent.sound) << error;
    // Must be set before Install, which is where the clips are handed to the audio system.
    silent.renderSound = false;
    Dressing::Install(silent, world());
    EXPECT_FALSE(world().audio().HasPendingClips()) << "nothing waits on the synthesiser";
    const host::AudioClip* laser = world().audio().FindClip("laser");
    ASSERT_NE(laser, nullptr);
    // Anything timed by a clip's length thus behaves the same with and without sound.
    EXPECT_NEAR(laser->length, silent.sound->FindSound("laser")->length, 1e-4f) << "but every clip has its length";
    EXPECT_TRUE(laser->samples.empty());
    EXPECT_NEAR(world().audio().FindClip("NebulaRun")->length, 150.0f, 1e-3f);
}

TEST_F(AssetsTest, AHitShakesTheViewOnceAndOnlyWhenItCosts) {
    host::GameObject& o = world().CreateObject("ship");
    auto& ship = o.AddComponent<PlayerShip>();
    auto& shake = o.AddComponent<HitShake>();
    // Wired by hand, since this test builds a bare ship and not the scene.
    shake.ship = &ship;
    shake.strength = 0.3f;
    shake.seconds = 0.2f;
    Step(2);
    EXPECT_EQ(world().screen().shakeSeconds, 0.0f) << "no hit, no shake";
    // The field is lowered directly and no damage method is called, so HitShake has to notice the
    // loss by watching the ship's values from frame to frame.
    ship.currentShield -= 10.0f;
    Step();
    EXPECT_FLOAT_EQ(world().screen().shakeSeconds, 0.2f);
    EXPECT_FLOAT_EQ(world().screen().shakeStrength, 0.3f);
    // Put back to zero by hand, so that the next check can only see a shake started after it.
    world().screen().shakeSeconds = 0.0f;
    ship.currentShield += 5.0f;
    Step();
    EXPECT_EQ(world().screen().shakeSeconds, 0.0f) << "a recharge is no hit";
    world().screen().shakeEnabled = false;
    // Health is lowered this time, a loss that would otherwise count as a hit, so only the setting
    // can hold the shake back.
    ship.currentHealth -= 10.0f;
    Step();
    EXPECT_EQ(world().screen().shakeSeconds, 0.0f) << "the setting turns it off";
}

TEST(AssetsEffectsTest, FaultsNameTheEntryAndField) {
    std::string error;
    const auto sounds = SoundData::Load(STARLANE_SOURCE_DIR "/data", error);
    ASSERT_NE(sounds, nullptr) << error;
    // The document is joined from pieces: an opening brace, base, the cues, the dress part and a
    // closing brace. The first two pieces end in a comma and the dress part must not.
    const std::string base = R"("screenShake": {"strength": 0.1, "seconds": 0.2},
        "music": {"menu": "MainMenu", "gameplay": ["NebulaRun"], "volume": 0.5},
        "particleSprites": {"fx_spark": [24, 8]},
        "enemyMuzzleFlash": {"sprite": "fx_spark", "order": 10},)";
    const std::string cues = R"("cues": {"chest": {"clip": "chest"}},
        "chestBurst": {"seconds": 1, "speed": [300, 500], "spread": 90, "gravity": 800}, "bossBanner": {"seconds": 3}, "firstRunPrompts": {"seconds": 5},)";
    // An empty expected text means the document must be accepted. Empty cues mean that the valid
    // ones above are used, so a case spells out only the part it is about.
    struct Case {
        std::string dress;
        const char* expected;
        std::string cues = "";
    };
    // Each faulty case should break one thing only, as the reader's first complaint is what gets
    // compared. Ranges must run from low to high, so a speed of [500, 300] is refused; a pitch of
    // [9, 9] is in order but refused too. The trigger dmg is accepted for a dressed object's sound
    // and refused for a cue.
    const Case cases[] = {
        {R"("dress": {})", "effects.json: cue \"chest\": sound: field \"clip\"",
         R"("cues": {"chest": {"clip": "kazoo"}}, "chestBurst": {"seconds": 1, "speed": [1, 2], "spread": 9, "gravity": 8}, "bossBanner": {"seconds": 3}, "firstRunPrompts": {"seconds": 5},)"},
        {R"("dress": {})", "cue \"chest\": field \"onTrigger\"",
         R"("cues": {"chest": {"clip": "chest", "onTrigger": "dmg"}},
            "chestBurst": {"seconds": 1, "speed": [1, 2], "spread": 9, "gravity": 8}, "bossBanner": {"seconds": 3}, "firstRunPrompts": {"seconds": 5},)"},
        {R"("dress": {})", "section \"chestBurst\": field \"speed\"",
         R"("cues": {}, "chestBurst": {"seconds": 1, "speed": [500, 300], "spread": 9, "gravity": 8}, "bossBanner": {"seconds": 3}, "firstRunPrompts": {"seconds": 5},)"},
        {R"("dress": {})", "effects.json: field \"chestBurst\"", R"("cues": {},)"},
        {R"("dress": {})", "section \"bossBanner\": field \"seconds\"",
         R"("cues": {}, "chestBurst": {"seconds": 1, "speed": [1, 2], "spread": 9, "gravity": 8}, "bossBanner": {"seconds": 0}, "firstRunPrompts": {"seconds": 5},)"},
        {R"("dress": {"a": {"sound": {"clip": "asteroid_hit", "onTrigger": "dmg"}}})", ""},
        {R"("dress": {"a": {"sound": {"clip": "laser"}}})", ""},
        {R"("dress": {"a": {"sound": {"clip": "kazoo"}}})", "effects.json: dress \"a\": sound: field \"clip\""},
        {R"("dress": {"a": {"sound": {"clip": "laser", "pitch": [1.2, 0.9]}}})", "field \"pitch\""},
        {R"("dress": {"a": {"sound": {"clip": "laser", "pitch": [9, 9]}}})", "sound: field \"pitch\""},
        {R"("dress": {}, "extra": 1)", "effects.json: field \"extra\""},
        {R"("dress": {"a": {"particles": [{"sprite": "fx_none", "burst": 3}]}})", "particles 0: field \"sprite\""},
        {R"("dress": {"a": {"particles": [{"sprite": "fx_spark"}]}})", "particles 0: neither"},
        {R"("dress": {"a": {"particles": [{"sprite": "fx_spark", "burst": 2, "colour": ["#fff"]}]}})",
         "field \"colour\""},
        {R"("dress": {"a": {"glow": 1}})", "dress \"a\": field \"glow\""},
    };
    for (const Case& c : cases) {
        // Every case gets fresh assets and a cleared error, so nothing read or reported earlier
        // can decide its result.
        Assets a;
        error.clear();
        const bool ok = Assets::ReadEffects("{" + base + (c.cues.empty() ? cues : c.cues) + c.dress + "}", *sounds, a, error);
        if (*c.expected == 0) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        EXPECT_FALSE(ok) << c.dress;
        // The text is searched for and not compared whole, so a case may give just the part of the
        // message that names the place.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.dress << "\n" << error;
    }
}

}  // namespace
