// The game scene built from the shipped data: it plays without errors, and with the fixed frame
// time the seed decides the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/DemoRun.h"
#include "app/data/GameData.h"
#include "app/scene/Boot.h"
#include "app/scene/GameScene.h"
#include "app/scene/TemplateBuilder.h"
#include "core/CollisionRules.h"
#include "core/GameManager.h"
#include "host/Collider2D.h"
#include "host/SpriteLibrary.h"
#include "host/Transform.h"
#include "host/World.h"
#include "player/PlayerShipData.h"
#include "support/ShippedData.h"
#include "support/WorldFixture.h"

namespace {

/// What a run leaves behind: the counters and where every active object is.
struct EndState {
    int runs = 0, score = 0, kills = 0, coins = 0;
    float difficulty = 0.0f;
    // Counts active and inactive objects alike, so places can hold fewer than two floats per
    // object counted here.
    size_t objects = 0;
    std::vector<std::string> errors;
    std::vector<float> places;  // x, y of every object active in the scene, in creation order

    // Floats are compared exactly, not within a tolerance, because a replayed seed must repeat the
    // run rather than come close to it. The errors are left out of the comparison; a test that
    // cares about them checks them itself.
    bool operator==(const EndState& o) const {
        return runs == o.runs && score == o.score && kills == o.kills && coins == o.coins &&
               difficulty == o.difficulty && objects == o.objects && places == o.places;
    }
};

class GameSceneTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests share one GameData through data_. A scene that
    // wrote into it would change what the later tests start from.
    static void SetUpTestSuite() { data_ = &testing_support::ShippedData(); }

    /// A fresh world on its own data folder, the scene flown by the demo pilot for `frames`.
    static EndState Play(uint64_t seed, int frames) {
        // Declared outside the inner block, so the folder outlives the world that uses it.
        testing_support::TempDir dir;
        host::WorldConfig config;
        config.seed = seed;
        config.dataDir = dir.path();
        // Keeps the log lines, which are read back below to fill errors.
        config.captureLog = true;
        EndState s;
        {
            // The world lives only in this block. What the test needs is copied into s before it
            // ends, so a second Play starts after the first world is destroyed.
            host::World world(config);
            Boot::Start(world, data_, true);
            for (int i = 0; i < frames; ++i) world.Step();
            const DemoRun* run = DemoRun::Find(world);
            // Without a demo run or a manager the state goes back with its zeros, so a test that
            // expects kills or runs fails on its numbers instead of crashing on a null pointer.
            if (!run || !GameManager::gManager) return s;
            s.runs = run->runs();
            s.score = run->totalScore();
            s.kills = run->totalKills();
            s.coins = run->totalCoins();
            s.difficulty = GameManager::gManager->shipDifficultyMultiplier;
            s.objects = world.objects().size();
            for (const auto& o : world.objects()) {
                // Leaves out whatever is switched off, itself or through a parent. Such objects
                // still count in objects above.
                if (!o->activeInHierarchy()) continue;
                s.places.push_back(o->transform().position().x);
                s.places.push_back(o->transform().position().y);
            }
            s.errors = world.log().LinesAt(host::LogLevel::Error);
        }
        return s;
    }

    static GameData* data_;
};

GameData* GameSceneTest::data_ = nullptr;

TEST_F(GameSceneTest, ALongRunPlaysWavesKillsAndDeathsWithoutErrors) {
    // Long enough for several waves, the boss and at least one death with its restart.
    const EndState s = Play(3, 12000);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(s.errors.empty()) << s.errors.front();
    EXPECT_GE(s.runs, 2) << "the ship died and a new run began";
    EXPECT_GT(s.kills, 10);
    EXPECT_GT(s.score, 0);
    EXPECT_GT(s.coins, 0);
}

TEST_F(GameSceneTest, TheSameSeedEndsInTheSameState) {
    const EndState a = Play(7, 3000);
    const EndState b = Play(7, 3000);
    // Two runs that never got going would both hold zeros and compare equal; a kill shows there
    // was a game to compare.
    EXPECT_GT(a.kills, 0);
    EXPECT_TRUE(a == b) << "score " << a.score << " vs " << b.score << ", kills " << a.kills << " vs " << b.kills;
    const EndState c = Play(8, 3000);
    // The counterpart of the check above: a game that ignored its seed would pass that one and
    // fail here.
    EXPECT_FALSE(a == c) << "another seed plays another game";
}

TEST_F(GameSceneTest, TheSpeedStreaksFlyPastAtTheirHeightsAndStretchWithTheWorldSpeed) {
    testing_support::TempDir dir;
    host::WorldConfig config;
    config.dataDir = dir.path();
    config.captureLog = true;
    host::World world(config);
    Boot::Start(world, data_, true);
    world.Step();
    const GameManager* gm = GameManager::gManager;
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->frontStarA, nullptr) << "the presentation's streak band gives the manager its streaks";
    ASSERT_NE(gm->frontStarB, nullptr);
    // A reference to the live transform, so the loop below reads the streak's current position
    // after each step.
    const host::Transform& a = *gm->frontStarA;
    const float heightA = a.position().y, heightB = gm->frontStarB->position().y;
    EXPECT_NE(heightA, 0.0f) << "each at its own height, not on the band's axis";
    EXPECT_NE(heightA, heightB);
    // They fly left, frame after frame, and come back from the right at the same height.
    float x = a.position().x;
    bool wrapped = false;
    for (int i = 0; i < 600; ++i) {
        world.Step();
        const float now = a.position().x;
        // A rise in x can only be the jump back to the right. On any other frame x must strictly
        // fall, so a streak that stands still for one frame fails as well.
        if (now > x) wrapped = true;
        else EXPECT_LT(now, x) << "frame " << i;
        EXPECT_FLOAT_EQ(a.position().y, heightA);
        x = now;
    }
    EXPECT_TRUE(wrapped);
    // The expected length is linear in the speed: 2 at world speed 0.1, 16 at 2.55 and 30 at 5.0.
    EXPECT_NEAR(a.localScale().x, 2.0f + 28.0f * (gm->worldSpeed - 0.1f) / 4.9f, 1e-3f) << "stretched with the speed";
}

TEST_F(GameSceneTest, TheSceneLeavesTheShipDefinitionsItWasBuiltFromAsRead) {
    // Two worlds at once from the same data: each scene's ships take that world's sprites, and
    // the data's own records take none (they are shared by every world built from them).
    testing_support::TempDir dirA, dirB;
    // Each world gets its own folder, so neither finds files the other stored.
    host::WorldConfig a, b;
    a.dataDir = dirA.path();
    b.dataDir = dirB.path();
    host::World first(a), second(b);
    Boot::Start(first, data_, true);
    // Copied out before the second world starts, because gManager is a single static pointer that
    // the second scene's manager may take over. The ships pointed at belong to the first scene.
    const std::vector<PlayerShipData*> ships = GameManager::gManager->allShips;
    ASSERT_EQ(ships.size(), data_->ships.size());
    Boot::Start(second, data_, true);
    for (size_t i = 0; i < ships.size(); ++i) {
        EXPECT_NE(ships[i], &data_->ships[i]) << "the scene points at copies";
        EXPECT_EQ(ships[i]->name, data_->ships[i].name);
        // Comes before the comparison with the library, where a missing sprite and an unset
        // graphic would both be null and pass as equal.
        EXPECT_NE(ships[i]->bodyGraphic, nullptr);
        // The sprite is looked up by the ship's name: one called odyssey needs ship_odyssey_body.
        EXPECT_EQ(ships[i]->bodyGraphic, first.sprites().Find("ship_" + ships[i]->name + "_body"))
            << "the first world's copies keep its sprites";
        // Read after both scenes are built, so a write to the shared record by either of them
        // shows up.
        EXPECT_EQ(data_->ships[i].bodyGraphic, nullptr) << data_->ships[i].name;
        EXPECT_EQ(data_->ships[i].projectileGraphic, nullptr) << data_->ships[i].name;
    }
}

TEST_F(GameSceneTest, TheNamesEffectsMayDressAreTheScenesTemplatesTheShipAndItsWreck) {
    testing_support::TempDir dir;
    host::WorldConfig config;
    config.dataDir = dir.path();
    host::World world(config);
    Boot::Start(world, data_, true);
    // Collects the direct children of a root object named Templates. A part deeper inside a
    // template is skipped because its parent has a parent of its own.
    std::vector<std::string> built;
    for (const auto& o : world.objects())
        if (o->parent() && !o->parent()->parent() && o->parent()->name() == "Templates") built.push_back(o->name());
    std::vector<std::string> named = TemplateBuilder::TemplateNames(*data_);
    // Compares the vectors element by element, so a template added to the scene but not to
    // TemplateNames, or added at another place, fails here.
    EXPECT_EQ(named, built) << "the names are those of the templates the scene makes, in its order";
    const std::vector<std::string> dressable = GameScene::DressableNames(*data_);
    for (const char* own : {GameScene::kShipObject, GameScene::kWreckObject}) {
        const host::GameObject* o = world.Find(own);
        ASSERT_NE(o, nullptr) << own;
        // A root object cannot be one of the templates gathered above, so the two names come on
        // top of them in the count below.
        EXPECT_EQ(o->parent(), nullptr) << own << " is one of the scene's own objects";
        EXPECT_NE(std::find(dressable.begin(), dressable.end(), own), dressable.end()) << own;
    }
    // Leaves no room for further names: with 30 templates the list must have exactly 32.
    EXPECT_EQ(dressable.size(), named.size() + 2);
}

TEST_F(GameSceneTest, EveryColliderOfTheSceneMeetsOnlyWhatItsTagReactsTo) {
    testing_support::TempDir dir;
    host::WorldConfig config;
    config.dataDir = dir.path();
    host::World world(config);
    Boot::Start(world, data_, true);
    world.Step();  // the pool's copies exist
    int colliders = 0;
    for (const auto& o : world.objects()) {
        for (const auto& c : o->components()) {
            // The cast finds colliders of whatever shape; other components give null and are
            // passed over.
            const auto* collider = dynamic_cast<const host::Collider2D*>(c.get());
            if (!collider) continue;
            ++colliders;
            const collision_rules::Filter f = collision_rules::FilterOf(o->tag());
            // A default filter means the table has no entry for the tag. Without this check a
            // collider left at default bits could agree with it and pass.
            EXPECT_NE(f, collision_rules::Filter{}) << o->name() << " carries a tag of the table";
            EXPECT_EQ(collider->categoryBits, f.category) << o->name();
            EXPECT_EQ(collider->maskBits, f.mask) << o->name();
        }
    }
    // The checks in the loop hold trivially if it finds nothing, so the count proves that they ran
    // on a full scene.
    EXPECT_GT(colliders, 100) << "templates, pooled copies and the ship";
}

}  // namespace
