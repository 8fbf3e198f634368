// Asteroids: configuration by size, the drift push and spin, the field's edge, laser hits, and
// breaking into pieces with the wave flag and the daily count.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/PoolKeys.h"
#include "enemies/Asteroid.h"
#include "enemies/EnemyEntity.h"
#include "enemies/WaveScene.h"
#include "host/Animator.h"
#include "host/GameObject.h"
#include "host/Rigidbody2D.h"
#include "host/TextFormat.h"
#include "host/World.h"
#include "progression/Daily.h"

namespace {

using Size = Asteroid::ASTEROIDSIZE;
using testing_support::Member;
using testing_support::PoolStock;
using testing_support::WaveScene;

// Its size comes from the scene's stock settings. By default it breaks into two small pieces, as a
// medium one does.
const Member kRock{"prefab_asteroid", "", 0.0f};
// Stays in the wave until a test kills it, which keeps the wave from ending when the rock beside
// it breaks.
const Member kShip{"inc_enemy_small", "waitForever", 0.0f};

class AsteroidTest : public WaveScene {
protected:
    /// A scene whose only waves are `first` then an empty one; the first slot counts asteroids.
    void BuildWith(const std::vector<Member>& first, PoolStock stock = {}) {
        pools.easyList = {&MakeWave("first", first)};
        pools.hardList = pools.bossList = {&MakeWave("second", {kShip})};
        Build([](EnemySpawner& s) { s.howManyWavesToAdd = 1; }, stock);
        // Puts the asteroid challenge in the first slot, so breaks show up in daily1Progress,
        // which AsteroidDailies reads.
        gm->daily1 = &asteroidDaily;
    }

    /// Shoots `a` once from `dy` above its centre; the hit lands after the next step.
    host::GameObject* Shoot(Asteroid& a, float dy = 0.2f) {
        // The aim is taken from where the asteroid is now, so it works for a drifting one too. The
        // sign of dy decides on which side of the centre the laser passes.
        const host::Vec3 p = a.transform().position();
        host::GameObject* laser = FireLaser({p.x, p.y + dy, 0});
        Step();
        return laser;
    }

    int Explosions() const { return ActiveCopies(pool_keys::kExplosionAsteroid); }
    float AsteroidDailies() const { return gm->daily1Progress; }

    Daily asteroidDaily{"asteroid"};
};

TEST_F(AsteroidTest, EachConfigurationSetsTheSizeValuesAndAddsAPushAndASpin) {
    struct Case {
        Size size;
        int pieces;
        int hp;
        float scale;
    };
    BuildWith({});
    const Case cases[] = {{Size::large, 3, 30, 1.0f}, {Size::medium, 2, 10, 0.5f}, {Size::small, 0, 5, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.size));
        Asteroid& a = TakeAsteroid(c.size);
        EXPECT_EQ(a.howManyPiecesDoesItBreakInto, c.pieces);
        EXPECT_EQ(a.hp, c.hp);
        EXPECT_EQ(a.transform().localScale(), (host::Vec3{c.scale, c.scale, 0}));
        // With steps of a sixtieth of a second, a force of 30 changes the speed by 30 / 60 = 0.5,
        // which is the gain expected along x.
        a.force = 30.0f;
        host::Rigidbody2D& body = *a.rBody;
        ASSERT_EQ(&body, a.GetComponent<host::Rigidbody2D>()) << "looked up on its own object";
        // Uses up the push and spin already added when the asteroid was taken, so they do not mix
        // with the measurements below.
        Step();

        // What a torque of 1 does to this body in one step.
        body.SetAngularVelocity(0.0f);
        body.AddTorque(1.0f);
        Step();
        // How far one unit of torque turns the body depends on the body itself. Dividing by this
        // measured value turns an angular velocity back into the torque that caused it.
        const float perUnit = body.angularVelocity();

        body.SetAngularVelocity(0.0f);
        // The push is checked as a difference because the body still moves from its earlier push.
        const host::Vec2 before = body.velocity();
        a.UpdateInfo();
        Step();
        EXPECT_EQ(a.direction.x, -1.0f);
        EXPECT_LE(std::abs(a.direction.y), 1.0f);
        const host::Vec2 gained = body.velocity() - before;
        EXPECT_NEAR(gained.x, a.direction.x * 30.0f / 60.0f, 1e-4f) << "the push adds to the motion it had";
        EXPECT_NEAR(gained.y, a.direction.y * 30.0f / 60.0f, 1e-4f);
        const float k = body.angularVelocity() / perUnit;
        EXPECT_NEAR(k, std::round(k), 1e-3f) << "a whole-number torque";
        EXPECT_GE(k, -50.0f);
        EXPECT_LT(k, 50.0f);
        a.gameObject().SetActive(false);
    }

    // The push's slant is drawn from the whole range, up and down.
    Asteroid& a = TakeAsteroid(Size::large);
    float lowest = 1.0f, highest = -1.0f;
    // Slants below -0.5 and above 0.5 each fill a quarter of the range from -1 to 1, so twenty
    // draws are plenty to meet both.
    for (int i = 0; i < 20; ++i) {
        a.UpdateInfo();
        lowest = std::min(lowest, a.direction.y);
        highest = std::max(highest, a.direction.y);
    }
    EXPECT_LT(lowest, -0.5f);
    EXPECT_GT(highest, 0.5f);

    // The spin's whole-number torque is drawn from -50 up to 49, both ends reached.
    host::Rigidbody2D& body = *a.rBody;
    Step();  // the pushes and spins of the draws above
    // All twenty pushes above pointed left and have added up, so the asteroid is brought back to
    // the centre before it can leave the field.
    a.transform().SetPosition({0.0f, 0.0f, 0.0f});
    body.SetAngularVelocity(0.0f);
    body.AddTorque(1.0f);
    Step();
    const float perUnit = body.angularVelocity();
    // The extremes start at opposite ends, so the first draw already replaces them with real
    // values.
    int least = 50, most = -50;
    // There are 100 possible torques, so a thousand draws give each about ten chances, enough to
    // reach both -50 and 49.
    for (int i = 0; i < 1000; ++i) {
        a.transform().SetPosition({0.0f, 0.0f, 0.0f});  // kept inside the field
        // Without this the leftward pushes would pile up and carry the asteroid ever further in
        // one step.
        body.SetVelocity({0.0f, 0.0f});
        body.SetAngularVelocity(0.0f);
        a.UpdateInfo();
        Step();
        const int k = static_cast<int>(std::lround(body.angularVelocity() / perUnit));
        least = std::min(least, k);
        most = std::max(most, k);
    }
    EXPECT_EQ(least, -50);
    EXPECT_EQ(most, 49);
}

TEST_F(AsteroidTest, APieceBeyondTheFieldGoesBackQuietly) {
    BuildWith({});
    // The first four places lie just past one edge each. The last two lie exactly on the limits of
    // 14 and 8, which still count as inside.
    const host::Vec3 places[] = {{-14.1f, 0, 0}, {14.1f, 0, 0}, {0, 8.1f, 0}, {0, -8.1f, 0}, {14, 8, 0}, {-14, -8, 0}};
    for (const host::Vec3 at : places) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        Asteroid& a = TakeAsteroid(Size::large, at);
        Step();
        const bool inside = std::abs(at.x) <= 14.0f && std::abs(at.y) <= 8.0f;
        EXPECT_EQ(a.gameObject().activeSelf(), inside);
        EXPECT_EQ(ActiveAsteroids().size(), inside ? 1u : 0u) << "no pieces";
        a.gameObject().SetActive(false);
    }
    EXPECT_EQ(Explosions(), 0);
    // An untracked asteroid that leaves the field is put away without breaking, so the challenge
    // does not advance.
    EXPECT_EQ(AsteroidDailies(), 0.0f);
}

TEST_F(AsteroidTest, ATrackedAsteroidDriftingOffTheFieldBreaksWithoutExplosion) {
    BuildWith({kRock, kShip}, {.rockSize = Size::large});
    RunUntilCounting();
    Step(2);
    Asteroid& rock = *Listed(0)->GetComponent<Asteroid>();
    ASSERT_TRUE(rock.fatherAsteroid);
    // At a speed of 30 it covers half a unit per step, so it goes from -13.9 to about -14.4 at
    // once. The three steps leave time for the edge check to notice.
    rock.transform().SetPosition({-13.9f, 0, 0});
    rock.rBody->SetVelocity({-30, 0});
    for (int i = 0; i < 3; ++i) Step();

    EXPECT_EQ(Explosions(), 0);
    // The rock's flag is set although nobody shot it, so a wave cannot hang on an asteroid that
    // flew away. The ship's flag stays clear.
    EXPECT_EQ(spawner->enemyWaves[0]->Dead, (std::vector<bool>{true, false}));
    EXPECT_EQ(AsteroidDailies(), 1.0f) << "a break by leaving counts";
    Step(2);
    EXPECT_TRUE(ActiveAsteroids().empty()) << "its pieces, made beyond the edge, go back on their first frame";
    // The pieces are not tracked, so their leaving adds nothing to the one break already counted.
    EXPECT_EQ(AsteroidDailies(), 1.0f);
}

TEST_F(AsteroidTest, EveryLaserHitCostsOneHitPointAndGodModeBreaksAtOnce) {
    struct Case {
        Size size;
        bool godMode;
        int hits;
        float explosionScale;
        size_t pieces;
    };
    // Without god mode the number of hits equals the hit points of the size: 30, 10 and 5. With it
    // a single hit is enough, and pieces and explosion scale stay the same.
    const Case cases[] = {
        {Size::large, false, 30, 0.5f, 3}, {Size::medium, false, 10, 0.3f, 2}, {Size::small, false, 5, 0.2f, 0},
        {Size::large, true, 1, 0.5f, 3},   {Size::small, true, 1, 0.2f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.size) << (c.godMode ? " god mode" : ""));
        Restart();
        // The lists belong to the fixture and outlast the world, so they are emptied before waves
        // are built for the next case.
        pools = {};
        BuildWith({});
        gm->godMode = c.godMode;
        Asteroid& a = TakeAsteroid(c.size);
        Step();
        host::Animator& anim = *a.anim;
        ASSERT_EQ(&anim, a.GetComponent<host::Animator>()) << "the copy's own animator";
        int hits = 0;
        // The first explosion marks the break. The cap of 100 ends the loop if none ever comes,
        // and the hit count then fails the test.
        while (Explosions() == 0 && hits < 100) {
            host::GameObject* laser = Shoot(a);
            ++hits;
            EXPECT_FALSE(laser->activeSelf()) << "the laser goes back";
        }
        EXPECT_EQ(hits, c.hits);
        // The hit that breaks the asteroid fires the damage trigger too, so triggers and hits are
        // equal.
        EXPECT_EQ(anim.triggerCount(), uint64_t(c.hits));
        EXPECT_EQ(anim.lastTrigger(), "dmg");
        EXPECT_EQ(log().LinesAt(host::LogLevel::Info),
                  std::vector<std::string>(size_t(c.hits), host::TextFormat::Float(1.0f / 60.0f).str()))
            << "each hit logs the frame time";
        // The explosion's entry is the second from the end of the pool's items, and its first copy
        // is the one this break used.
        host::GameObject* boom = pool->pooledItems[pool->poolingItems.size() - 2][0];
        EXPECT_EQ(boom->transform().localScale(), (host::Vec3{c.explosionScale, c.explosionScale, c.explosionScale}));
        EXPECT_EQ(ActiveAsteroids().size(), c.pieces);
        // The challenge counts breaks, not hits, so 30 hits on a large asteroid still add just 1.
        EXPECT_EQ(AsteroidDailies(), 1.0f);
    }
}

TEST_F(AsteroidTest, ALaserSpinsTheAsteroidByTheSideItPasses) {
    BuildWith({});
    Asteroid& a = TakeAsteroid(Size::large);
    host::Rigidbody2D& body = *a.rBody;
    Step();
    body.SetAngularVelocity(0.0f);
    body.AddTorque(3.0f);
    Step();
    // The spin from a torque of 3 is measured on this very body and serves as the expected size of
    // each laser's effect.
    const float spinOf3 = body.angularVelocity();
    ASSERT_GT(spinOf3, 0.0f);

    struct Case {
        float dy;
        float sign;
    };
    // A laser above the centre spins it the positive way and one below the negative way. Passing
    // exactly at the centre is treated like passing below.
    for (const Case c : {Case{0.5f, 1.0f}, Case{-0.5f, -1.0f}, Case{0.0f, -1.0f}}) {
        SCOPED_TRACE(c.dy);
        a.transform().SetPosition({0, 0, 0});
        body.SetAngularVelocity(0.0f);
        Shoot(a, c.dy);  // the hit adds its torque after this step
        Step();
        EXPECT_NEAR(body.angularVelocity(), c.sign * spinOf3, 1e-4f);
    }
}

TEST_F(AsteroidTest, ALargeAsteroidShotToPiecesBreaksTenTimesAfterNinetyHits) {
    BuildWith({});
    TakeAsteroid(Size::large);
    Step();
    int hits = 0;
    // One large takes 30 hits, its three mediums 10 each and their six small ones 5 each: 30 + 30
    // + 30 = 90 hits and 1 + 3 + 6 = 10 breaks. The list is fetched again after each shot because
    // a break changes which asteroids are active.
    for (std::vector<Asteroid*> left = ActiveAsteroids(); !left.empty() && hits < 200; left = ActiveAsteroids()) {
        // One target in the line of fire, the others kept apart from it and from each other.
        for (size_t i = 1; i < left.size(); ++i) left[i]->transform().SetPosition({8, -6.0f + 2.0f * float(i), 0});
        // The target is put back each round, since its drift would otherwise take it out of the
        // line of fire.
        left[0]->transform().SetPosition({0, 0, 0});
        Shoot(*left[0]);
        ++hits;
    }
    EXPECT_EQ(hits, 90);
    EXPECT_EQ(Explosions(), 10);
    EXPECT_EQ(AsteroidDailies(), 10.0f);
}

TEST_F(AsteroidTest, APieceThatWasATrackedAsteroidTouchesNoWave) {
    BuildWith({kRock, kShip});
    RunUntilCounting();
    Step(2);
    host::GameObject* rockObject = Listed(0);
    // The rock goes back to the pool before its pieces are taken, so its own object is the first
    // free copy and becomes a piece.
    rockObject->GetComponent<Asteroid>()->Break();
    const std::vector<Asteroid*> pieces = ActiveAsteroids();
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(&pieces[0]->gameObject(), rockObject) << "the pool hands the rock's own object back as a piece";
    // This must be cleared on reuse. If it stayed set, breaking the piece would report a death to
    // the wave.
    EXPECT_FALSE(pieces[0]->fatherAsteroid);
    EXPECT_EQ(pieces[0]->size, Size::small);
    EXPECT_EQ(pieces[0]->hp, 5);

    // With the rock already dead, killing the ship completes the first wave and the spawner moves
    // on to the second.
    Kill(Listed(1));
    ASSERT_EQ(spawner->currentWave, 1);
    Step();
    // The second wave's single member sits at index 0, the index the rock had in the first wave. A
    // piece that still reported under it would mark this ship dead.
    ASSERT_EQ(spawner->enemyWaves[1]->Dead, std::vector<bool>{false});
    pieces[0]->Break();
    EXPECT_EQ(spawner->enemyWaves[1]->Dead, std::vector<bool>{false});
    EXPECT_EQ(spawner->currentWave, 1);
}

TEST_F(AsteroidTest, ABreakSkipsTheExplosionOrPiecesThePoolCannotGive) {
    struct Case {
        const char* why;
        PoolStock stock;
        size_t active;
        std::vector<std::string> warnings;
    };
    const std::string noExplosion = "No pooled object for key \"prefab_explosionAsteroid\"; skipped.";
    const std::string noPiece = "No pooled object for key \"prefab_asteroid\"; skipped.";
    // Without an explosion the three pieces still appear, and with the other asteroid that makes
    // 4. In the fixed stock the broken rock's own copy serves as one piece and the other two takes
    // each warn, which leaves 2 active.
    const Case cases[] = {
        {"no explosion template", {.explosions = false}, 4, {noExplosion}},
        {"a fixed stock of two asteroids, both in flight", {.asteroids = 2, .expand = false}, 2, {noPiece, noPiece}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Restart();
        pools = {};
        BuildWith({}, c.stock);
        Asteroid& a = TakeAsteroid(Size::large);
        // Takes the second copy of the fixed stock, so the only one a break can reuse is the
        // rock's own.
        TakeAsteroid(Size::small, {5, 5, 0});
        log().ClearCaptured();
        a.Break();
        EXPECT_EQ(log().LinesAt(host::LogLevel::Warning), c.warnings);
        EXPECT_EQ(ActiveAsteroids().size(), c.active) << "the pieces the pool gave, and the other asteroid";
        // A break counts in full even when the pool could not supply its explosion or all its
        // pieces.
        EXPECT_EQ(AsteroidDailies(), 1.0f);
    }
}

}  // namespace
