// The player's ship: setup from its definition, damage through shield and hull, firing rhythm,
// steering, contacts with real physics, death and the run's end.
#include <cmath>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/PoolKeys.h"
#include "core/PoolingSystem.h"
#include "core/Tags.h"
#include "enemies/Asteroid.h"
#include "enemies/EnemyEntity.h"
#include "enemies/EnemySpawner.h"
#include "host/Animator.h"
#include "host/BoxCollider2D.h"
#include "host/CloneName.h"
#include "host/PhysicsWorld2D.h"
#include "host/Rigidbody2D.h"
#include "host/Slider.h"
#include "host/SpriteRenderer.h"
#include "host/Text.h"
#include "player/Death.h"
#include "player/Missile.h"
#include "player/PlayerShip.h"
#include "player/PlayerShipData.h"
#include "player/Projectile.h"
#include "progression/Daily.h"
#include "support/WorldFixture.h"

namespace {

using host::GameObject;
using testing_support::WorldFixture;

/// The scene of a run around the ship: the game manager, a pool with laser, rocket and coin
/// templates, the ship with its parts, bars, wreck and dark panel.
class PlayerShipTest : public WorldFixture {
protected:
    PlayerShipTest() { Build(); }

    // Joins every reference between BeginBuild and EndBuild, and the first frame runs only after
    // that, so nothing steps on a half-wired ship. Tests rely on the positions and rates set here
    // for their worked numbers.
    void Build() {
        world().BeginBuild();
        GameObject& poolObject = world().CreateObject("Pool");
        pool = &poolObject.AddComponent<PoolingSystem>();
        // The laser has to stay the first pool item: the muzzle test reads its template as
        // poolingItems[0].
        pool->poolingItems.push_back({&ShotTemplate(pool_keys::kDefaultLaser, tags::kLaser), 4});
        GameObject& rocket = world().CreateTemplate(pool_keys::kPlayerMissile);
        rocket.SetTag(tags::kRocket);
        rocket.AddComponent<Missile>();
        pool->poolingItems.push_back({&rocket, 2});
        GameObject& coin = world().CreateTemplate(pool_keys::kCoin);
        coin.SetTag(tags::kCoin);
        coin.AddComponent<host::BoxCollider2D>().isTrigger = true;
        pool->poolingItems.push_back({&coin, 3});

        GameObject& gmObject = world().CreateObject("GameManager");
        gm = &gmObject.AddComponent<GameManager>();

        GameObject& shipObject = world().CreateObject("PlayerShip");
        // Positions in the tests count from here. With the muzzle 1 unit ahead of the ship, a shot
        // leaves from x -5 before its definition's offset is added.
        shipObject.transform().SetPosition({-6, 0, 0});
        auto& rb = shipObject.AddComponent<host::Rigidbody2D>();
        rb.bodyType = host::RigidbodyType2D::Kinematic;
        shipObject.AddComponent<host::BoxCollider2D>().isTrigger = true;
        ship = &shipObject.AddComponent<PlayerShip>();
        GameObject& visual = world().CreateObject("body", &shipObject);
        ship->shipObject = &visual.transform();
        ship->shipBodyGraphic = &visual.AddComponent<host::SpriteRenderer>();
        ship->shipGun = &world().CreateObject("gun", &visual).transform();
        ship->thrusterA = &world().CreateObject("flameA", &visual).transform();
        ship->thrusterB = &world().CreateObject("flameB", &visual).transform();
        ship->twoThrusters = true;
        GameObject& muzzle = world().CreateObject("muzzle", &shipObject);
        muzzle.transform().SetLocalPosition({1, 0, 0});
        ship->muzzle = &muzzle.transform();
        ship->muzzleAAnim = &muzzle.AddComponent<host::Animator>();
        ship->healthSlider = &world().CreateObject("hull").AddComponent<host::Slider>();
        ship->shieldSlider = &world().CreateObject("shield").AddComponent<host::Slider>();
        ship->healthSlider->SetMaxValue(100.0f);
        ship->shieldSlider->SetMaxValue(100.0f);
        ship->upperLimit = 5.0f;
        ship->lowerLimit = -5.0f;
        // A hit starts a wait of 2 s, then the shield refills by 10 points a second, so 50 lost
        // points are back about 7 s after the hit.
        ship->shieldRechargeTime = 2.0f;
        ship->shieldChargeRate = 10.0f;
        ship->deathFX = &world().CreateObject("wreck");
        // The wreck and the dark panel start switched off, so a test that finds them active knows
        // that the death did it.
        ship->deathFX->SetActive(false);
        ship->panelDark = &world().CreateObject("panelDark");
        ship->panelDark->SetActive(false);
        // The same definition serves as the fallback and as the ship's own. A test changes its
        // ratings and calls SetupShip to bring them into the ship.
        ship->apprenticeShip = &apprentice;
        ship->pShipData = &apprentice;

        gm->playerScript = ship;
        gm->playerShip = &shipObject;
        world().EndBuild();
        Step();  // the pool makes its stock
    }

    // Makes a shot that stands still: with a speed of 0 it stays exactly where the ship put it, so
    // its start position can still be read after a frame. A test that needs flight sets the speed
    // itself.
    GameObject& ShotTemplate(std::string_view name, std::string_view tag) {
        GameObject& t = world().CreateTemplate(name);
        t.SetTag(tag);
        auto& p = t.AddComponent<Projectile>();
        p.spriteRend = &t.AddComponent<host::SpriteRenderer>();
        p.projectileSpeed = 0.0f;
        t.AddComponent<host::BoxCollider2D>().isTrigger = true;
        return t;
    }

    // Counts the copies of one template that are in play. Stock waiting in the pool is inactive
    // and does not count, and neither is an object whose parent is switched off.
    int Active(std::string_view key) const {
        int n = 0;
        for (const auto& o : world_objects())
            if (host::IsCloneName(o->name(), key) && o->activeInHierarchy()) ++n;
        return n;
    }
    const std::vector<std::unique_ptr<GameObject>>& world_objects() const {
        // Active is const while world() is reached here as non-const, hence the cast. The list is
        // only handed out for reading.
        return const_cast<PlayerShipTest*>(this)->world().objects();
    }

    /// Presses Space and lets `frames` frames run (the press counts in the first).
    void FireFor(int frames) {
        world().input().TapKey(host::Key::Space);
        Step(frames);
    }

    PlayerShipData apprentice;
    // Build runs in the constructor's body, after these initialisers, so the null values do not
    // overwrite the pointers it sets.
    PoolingSystem* pool = nullptr;
    GameManager* gm = nullptr;
    PlayerShip* ship = nullptr;
};

TEST_F(PlayerShipTest, RatingsBecomeSpeedAndCooldownThroughClampedBlends) {
    host::Sprite bodyLook{"body", 10, 10, 100.0f, host::Color::White()};
    host::Sprite gunLook{"gun", 10, 4, 100.0f, host::Color::White()};
    host::Sprite thrusterLook{"thruster", 6, 4, 100.0f, host::Color::White()};
    // The fixture gives the ship a body renderer only. The gun and thruster renderers are added
    // for this test, and the other tests run SetupShip with both left unassigned.
    ship->shipGunGraphic = &world().CreateObject("gunLook", &ship->gameObject()).AddComponent<host::SpriteRenderer>();
    ship->shipThrusterGraphic =
        &world().CreateObject("thrusterLook", &ship->gameObject()).AddComponent<host::SpriteRenderer>();
    struct Case { float speed, rate, movement, cooldown; };
    // Ratings run from 0 to 100 and are clamped before blending. Speed goes from 5 to 15, so 50
    // gives 10. Cooldown falls from 0.2 s to 0.07 s, so 50 gives 0.2 - 0.065 = 0.135 s. Ratings of
    // 150 and 130 act like 100, and -20 and -1 act like 0.
    const Case cases[] = {
        {50, 50, 10.0f, 0.135f}, {100, 100, 15.0f, 0.07f}, {0, 0, 5.0f, 0.2f},
        {150, 130, 15.0f, 0.07f}, {-20, -1, 5.0f, 0.2f},
    };
    for (const auto& c : cases) {
        apprentice.speed = c.speed;
        apprentice.rateOfFire = c.rate;
        apprentice.damage = 2.5f;
        apprentice.bodyGraphic = &bodyLook;
        apprentice.gunGraphic = &gunLook;
        apprentice.thrusterGraphic = &thrusterLook;
        ship->SetupShip();
        EXPECT_EQ(ship->shipBodyGraphic->sprite, &bodyLook) << "dressed in its definition's body";
        EXPECT_EQ(ship->shipGunGraphic->sprite, &gunLook);
        EXPECT_EQ(ship->shipThrusterGraphic->sprite, &thrusterLook);
        EXPECT_FLOAT_EQ(ship->movementSpeed, c.movement) << c.speed;
        EXPECT_NEAR(ship->coolDown, c.cooldown, 1e-6f) << c.rate;
        EXPECT_EQ(gm->playerDamageMultiplier, 2.5f);
    }
}

TEST_F(PlayerShipTest, AShipWithoutDefinitionFliesTheApprenticeOrStaysAsItIs) {
    ship->pShipData = nullptr;
    // A hull of 80 marks the apprentice's values, so the check below shows that the fallback was
    // applied and not merely assigned.
    apprentice.maxHealth = 80.0f;
    ship->SetupShip();
    EXPECT_TRUE(Logged("Ship Data not assigned to PlayerShip object. Assigning apprentice ship instead."));
    EXPECT_EQ(ship->pShipData, &apprentice);
    EXPECT_EQ(ship->maxHealth, 80.0f);

    ship->pShipData = nullptr;
    ship->apprenticeShip = nullptr;
    // Drops what the first call logged, so that the count of error lines covers only the call with
    // neither definition present.
    log().ClearCaptured();
    ship->SetupShip();  // must not retry without end
    ASSERT_EQ(log().LinesAt(host::LogLevel::Error).size(), 1u);
    EXPECT_NE(log().LinesAt(host::LogLevel::Error)[0].find("no ship definition"), std::string::npos);
    EXPECT_EQ(ship->maxHealth, 80.0f) << "left as it was";
}

TEST_F(PlayerShipTest, HitsDrainTheShieldFirstThenTheHull) {
    struct Case { const char* what; float shield, hull, hit, shieldAfter, hullAfter; bool dies; };
    // The shield takes the hit first, and what it lacks goes on to the hull: 20 - 30 leaves -10,
    // so the hull drops from 100 to 90. The exception is a rest above 0 but below 1: 30.5 - 30
    // leaves 0.5 on the shield and the hull still loses the full 30. A rest of exactly 0 or 1
    // costs the hull nothing.
    const Case cases[] = {
        {"shield absorbs", 100, 100, 30, 70, 100, false},
        {"shield runs out", 20, 100, 30, 0, 90, false},
        {"remainder below 1 lets the whole hit through", 30.5f, 100, 30, 0.5f, 70, false},
        {"a remainder of exactly 1 stays on the shield", 31, 100, 30, 1, 100, false},
        {"large asteroid at full shield", 100, 100, 100, 0, 100, false},
        {"a hit equal to what is left kills", 0, 30, 30, 0, 0, true},
    };
    for (const auto& c : cases) {
        // A kill switches the ship off. Starting each case by switching it on keeps the cases
        // independent of their order.
        ship->gameObject().SetActive(true);
        ship->currentShield = c.shield;
        ship->currentHealth = c.hull;
        ship->TakeDamage(c.hit);
        EXPECT_FLOAT_EQ(ship->currentShield, c.shieldAfter) << c.what;
        EXPECT_FLOAT_EQ(ship->currentHealth, c.hullAfter) << c.what;
        EXPECT_EQ(!ship->gameObject().activeSelf(), c.dies) << c.what;
        // No frame runs between the cases, so the recharge delay and the red colour of the case
        // before are still there. In the case that kills, the death itself has to stop the delay
        // and put the colour back to white.
        EXPECT_EQ(ship->shieldRechargeCounting, !c.dies) << c.what;
        EXPECT_FALSE(ship->healingShield);
        EXPECT_EQ(ship->shipBodyGraphic->color, c.dies ? host::Color::White() : host::Color::Red()) << c.what;
    }
    // The last case ends with an empty hull, and the bar has to show that too.
    EXPECT_FLOAT_EQ(ship->healthSlider->value(), 0.0f);
}

TEST_F(PlayerShipTest, TouchingAnAsteroidHurtsByItsSizeAndBreaksIt) {
    struct Case {
        Asteroid::ASTEROIDSIZE size;
        float damage;
    };
    // The damage depends on the size alone: a hull of 150 is left with 120, 90 or 50. Even the
    // large rock leaves the ship alive, so one ship can serve all three rounds.
    for (const Case c : {Case{Asteroid::ASTEROIDSIZE::small, 30}, Case{Asteroid::ASTEROIDSIZE::medium, 60},
                         Case{Asteroid::ASTEROIDSIZE::large, 100}}) {
        SCOPED_TRACE(static_cast<int>(c.size));
        // With no shield the whole damage reaches the hull and can be read there. The values are
        // set anew each round, because the last rock has already taken its share.
        ship->currentShield = 0.0f;
        ship->currentHealth = 150.0f;
        GameObject& rock = world().CreateObject("rock");
        rock.SetTag(tags::kAsteroid);
        // The rock appears right on the ship, so the next physics step reports the contact without
        // any flight.
        rock.transform().SetPosition(ship->transform().position());
        rock.AddComponent<host::Rigidbody2D>().bodyType = host::RigidbodyType2D::Kinematic;
        rock.AddComponent<host::BoxCollider2D>().isTrigger = true;
        rock.AddComponent<Asteroid>().size = c.size;
        Step();
        EXPECT_FLOAT_EQ(ship->currentHealth, 150.0f - c.damage);
        EXPECT_FALSE(rock.activeSelf()) << "the asteroid breaks";
    }
}

TEST_F(PlayerShipTest, TheShieldRechargesAfterItsDelayAndTheFlashFades) {
    ship->TakeDamage(50.0f);
    EXPECT_EQ(ship->shieldSlider->value(), 50.0f);
    // Stops just short of the 2 s delay. The next 0.2 s cross it, which pins the start of the
    // refill to between 1.9 and 2.1 s.
    Advance(1.9f);
    EXPECT_FALSE(ship->healingShield) << "2 s delay";
    EXPECT_GT(ship->shipBodyGraphic->color.g, 0.99f) << "red back to white in half a second";
    Advance(0.2f);
    EXPECT_TRUE(ship->healingShield);
    EXPECT_FALSE(ship->shieldRechargeCounting) << "the delay is over";
    // The missing 50 points need 5 s at 10 a second. The extra second shows that the refill stops
    // at 100 and ends its own state.
    Advance(6.0f);
    EXPECT_EQ(ship->currentShield, 100.0f);
    EXPECT_FALSE(ship->healingShield);
    EXPECT_EQ(ship->shieldSlider->value(), 100.0f);
}

TEST_F(PlayerShipTest, RocketsReplaceTheShotAfterEveryMissileEveryPlusOneLasers) {
    struct Case { bool capable; int every; const char* rhythm; };
    // The setting names the lasers to be counted, and one more goes out before the rocket: 5 gives
    // six lasers and then a rocket, 0 gives strict alternation. The last case also has 0, so only
    // the missing capability keeps its rockets away.
    const Case cases[] = {{true, 5, "LLLLLLRLLLLLLR"}, {true, 0, "LRLRLR"}, {false, 0, "LLLL"}};
    for (const auto& c : cases) {
        apprentice.missileCapable = c.capable;
        apprentice.missileAfterHowManyShots = c.every;
        ship->SetupShip();
        // Takes away the count the case before has left, so that each rhythm starts from its
        // beginning.
        ship->projectileCount = 0;
        std::string got;
        for (size_t i = 0; i < std::string(c.rhythm).size(); ++i) {
            // No frame passes between these shots, so the cooldown would not run out by itself and
            // Fire would be held back.
            ship->isDuringCooldown = false;
            const int lasersBefore = Active(pool_keys::kDefaultLaser);
            const int rocketsBefore = Active(pool_keys::kPlayerMissile);
            ship->Fire();
            // Comparing the counts before and after shows what this one call launched. A call that
            // launched nothing adds no letter, and one that launched both would add two, so either
            // would spoil the rhythm.
            if (Active(pool_keys::kDefaultLaser) > lasersBefore) got += 'L';
            if (Active(pool_keys::kPlayerMissile) > rocketsBefore) got += 'R';
            // Switches the spent shots off after each call, so that six lasers in a row do not
            // need more than the 4 copies in stock. Coins are left out because they are no shots.
            for (const auto& o : world().objects())
                if (o->name().ends_with(host::kCloneSuffix) && !host::IsCloneName(o->name(), pool_keys::kCoin)) o->SetActive(false);
        }
        EXPECT_EQ(got, c.rhythm);
        if (!c.capable) {
            EXPECT_EQ(ship->projectileCount, 0) << "a ship without rockets never counts";
        }
    }
}

TEST_F(PlayerShipTest, ALaserComesFromTheMuzzleWithTheDefinitionsLookAndStartsTheCooldown) {
    host::Sprite laserLook{"laser", 10, 4, 100.0f, host::Color::White()};
    apprentice.projectileGraphic = &laserLook;
    apprentice.projectileScale = {2, 3};
    apprentice.projectileOffset = {0.5f, -0.25f};
    apprentice.rateOfFire = 50.0f;  // 0.135 s
    ship->SetupShip();
    FireFor(1);
    ASSERT_EQ(Active(pool_keys::kDefaultLaser), 1);
    GameObject* laser = nullptr;
    for (const auto& o : world().objects())
        if (host::IsCloneName(o->name(), pool_keys::kDefaultLaser) && o->activeInHierarchy()) laser = o.get();
    // Ship at x -6, muzzle 1 ahead and offset 0.5 give -4.5; y is the offset alone. The scale
    // comes from a pair of numbers, which leaves z at 0.
    EXPECT_EQ(laser->transform().position(), (host::Vec3{-4.5f, -0.25f, 0}));
    EXPECT_EQ(laser->transform().localScale(), (host::Vec3{2, 3, 0}));
    // The copy's own renderer shows the look; the template's keeps none.
    const Projectile* shot = laser->GetComponent<Projectile>();
    EXPECT_EQ(shot->spriteRend, laser->GetComponent<host::SpriteRenderer>());
    EXPECT_EQ(shot->spriteRend->sprite, &laserLook);
    // If the copy still pointed at the template's renderer, dressing one shot would change the
    // look of every later copy.
    EXPECT_EQ(pool->poolingItems[0].template_->GetComponent<host::SpriteRenderer>()->sprite, nullptr);
    EXPECT_EQ(ship->muzzleAAnim->lastTrigger(), "shoot");
    // A press during the cooldown fires nothing and is not remembered.
    FireFor(1);
    EXPECT_EQ(Active(pool_keys::kDefaultLaser), 1);
    // With the frame of the second press, 9 frames or 0.15 s have passed since the shot, more than
    // the cooldown of 0.135 s. The laser count stays at 1, so the early press was dropped and not
    // queued.
    Step(8);
    EXPECT_FALSE(ship->isDuringCooldown);
    EXPECT_EQ(Active(pool_keys::kDefaultLaser), 1);
}

TEST_F(PlayerShipTest, WithoutShotsInThePoolFiringWarnsAndFiresNothing) {
    apprentice.missileCapable = true;
    apprentice.missileAfterHowManyShots = 0;
    ship->SetupShip();
    // Both lists have to go: one holds the templates to copy, the other the copies already made in
    // the fixture's first frame.
    pool->poolingItems.clear();
    pool->pooledItems.clear();
    ship->Fire();
    // Rules out the cooldown as the reason for a silent second call, so the warning has to come
    // from the empty pool.
    ship->isDuringCooldown = false;
    ship->Fire();
    // The second line names the rocket, so a laser that could not be supplied still counts toward
    // the rhythm.
    EXPECT_EQ(log().LinesAt(host::LogLevel::Warning),
              (std::vector<std::string>{"No pooled object for key \"prefab_defaultlaser\"; skipped.",
                                        "No pooled object for key \"PlayerMissile\"; skipped."}));
    EXPECT_EQ(ship->muzzleAAnim->triggerCount(), 0u) << "no muzzle flash for a shot that never left";
}

TEST_F(PlayerShipTest, SteeringTiltsMovesAndStopsAtTheLimits) {
    ship->SetupShip();  // 15 units per second
    world().input().SetAxis("Vertical", 1.0f);
    Step();
    EXPECT_EQ(ship->thrusterA->localScale().x, 3.0f);
    EXPECT_EQ(ship->thrusterB->localScale().x, 2.0f);
    // One frame of 1/60 s at 15 units a second gives 0.25.
    EXPECT_NEAR(ship->transform().position().y, 0.25f, 1e-4f);
    // Moves the ship off its usual x, so that the -6 found at the limit must have been set there
    // and is not just left over.
    ship->transform().SetPosition({-3, 0, 0});
    // Unchecked, 5 s at this speed would carry the ship 75 units up. The limit holds it at 5, and
    // the tilt has time to settle.
    Advance(5.0f);
    EXPECT_EQ(ship->transform().position(), (host::Vec3{-6, 5, 0})) << "x -6 is set at the upper limit too";
    EXPECT_NEAR(ship->shipObject->eulerAngles().z, 10.0f, 0.1f) << "tilts toward 10 degrees";
    // The gun hangs below the tilted body, so it stays level in the world only because the tilt is
    // undone for it.
    EXPECT_EQ(ship->shipGun->rotation(), host::Quaternion::Identity()) << "the gun stays level";
    ship->transform().SetPosition({-3, 0, 0});
    world().input().SetAxis("Vertical", -1.0f);
    Advance(1.0f);
    EXPECT_EQ(ship->transform().position(), (host::Vec3{-6, -5, 0})) << "x -6 is set at a limit";
    world().input().SetAxis("Vertical", 0.0f);
    Step();
    EXPECT_EQ(ship->thrusterA->localScale().x, 1.0f);
    EXPECT_EQ(ship->thrusterB->localScale().x, 1.0f);
    // Once the joystick has reported, the axis is not read again.
    ship->SetJoystick({0.3f, 0.5f});
    world().input().SetAxis("Vertical", -1.0f);
    Step();
    EXPECT_EQ(ship->vertical, 0.5f);
    // The axis still stands at -1 here. A vertical of 0 shows that letting go of the joystick does
    // not hand the steering back to the axis.
    ship->ResetJoystick();
    Step();
    EXPECT_EQ(ship->vertical, 0.0f);
}

TEST_F(PlayerShipTest, AnEnemyShotHitsOnceAndFliesOn) {
    GameObject& shotT = ShotTemplate("enemy_shot", tags::kEnemyLaser);
    shotT.GetComponent<Projectile>()->damage = 7.0f;
    shotT.GetComponent<Projectile>()->projectileSpeed = -0.1f;
    // The shot flies left at 0.1 a frame and ends near x -10.5 after 60 frames. The wider limit
    // keeps it from being switched off on the way, which would look as if the ship had taken it.
    shotT.GetComponent<Projectile>()->rightLimit = 30;
    GameObject& shot = world().Instantiate(shotT);
    shot.transform().SetPosition({-4.5f, 0, 0});
    Advance(1.0f);
    // The shot passes slowly through the ship, and one hit of 7 leaves 93. A hit repeated in each
    // frame of contact would leave less, and the recharge delay of 2 s has not ended, so no refill
    // can hide it.
    EXPECT_EQ(ship->currentShield, 93.0f);
    EXPECT_TRUE(shot.activeSelf()) << "the ship does not take the shot away";
    EXPECT_LT(shot.transform().position().x, -8.0f);
}

TEST_F(PlayerShipTest, ACoinIsPickedUpCountedAndGivenBack) {
    gm->daily2Tag = "coin";
    gm->coins = 10;
    GameObject* coin = pool->InstantiateAPS(pool_keys::kCoin, {-5.8f, 0.2f, 0}, {});
    // The manager keeps a list of coins in play. A collected coin has to leave it, or the list
    // would go on pointing at an object that is back in the pool.
    gm->coinsToDisable.push_back(coin);
    Step(2);
    EXPECT_EQ(gm->coins, 11);
    EXPECT_EQ(gm->currentSessionCoinsCollected, 1);
    // The daily task advances because its tag, set above, names the coin.
    EXPECT_EQ(gm->daily2Progress, 1.0f);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(gm->coinsToDisable.empty());
    // A coin-tagged object that is not a pooled coin is ignored.
    GameObject& fake = world().CreateObject("coin");
    fake.SetTag(tags::kCoin);
    fake.transform().SetPosition({-6, 0, 0});
    fake.AddComponent<host::BoxCollider2D>().isTrigger = true;
    Step(2);
    EXPECT_EQ(gm->coins, 11);
}

TEST_F(PlayerShipTest, TheRayFindsTheEnemyAheadThenSomethingElseThenNothing) {
    GameObject& enemy = world().CreateObject("enemy");
    enemy.SetTag(tags::kEnemy);
    enemy.transform().SetPosition({5, 0, 0});
    enemy.AddComponent<host::BoxCollider2D>();
    Step();
    EXPECT_EQ(ship->enemyShipFacing, &enemy.transform());
    GameObject& rock = world().CreateObject("rock");
    // Stands between the ship at x -6 and the enemy at x 5, without the enemy tag. The ray stops
    // at the first thing it meets, so the enemy behind it is not seen.
    rock.transform().SetPosition({2, 0, 0});
    rock.AddComponent<host::BoxCollider2D>();
    Step();
    EXPECT_EQ(ship->enemyShipFacing, nullptr) << "something else in front: no target";
    rock.SetActive(false);
    enemy.SetActive(false);
    Step();
    EXPECT_EQ(ship->enemyShipFacing, nullptr) << "nothing in front: the target stays as it was";
    // The check above began with no target, so it could not tell a kept target from a cleared one.
    // Here the enemy is found first and then removed, which shows that an empty ray changes
    // nothing.
    enemy.SetActive(true);
    Step();
    enemy.SetActive(false);
    Step();
    EXPECT_EQ(ship->enemyShipFacing, &enemy.transform()) << "a target that is gone stays the target";
}

TEST_F(PlayerShipTest, DeathEndsTheRunTwoSecondsOfGameTimeLaterAndNotInGodMode) {
    EnemySpawner& spawner = world().CreateObject("Spawner").AddComponent<EnemySpawner>();
    gm->enemySpawner = &spawner;
    gm->godMode = true;
    ship->Die();
    EXPECT_TRUE(ship->gameObject().activeSelf());
    gm->godMode = false;
    ship->Die();
    EXPECT_FALSE(ship->gameObject().activeSelf());
    EXPECT_TRUE(ship->deathFX->activeSelf());
    EXPECT_TRUE(ship->panelDark->activeSelf());
    // The wreck was made at the origin, so Die has to move it to where the ship was.
    EXPECT_EQ(ship->deathFX->transform().position(), (host::Vec3{-6, 0, 0}));
    // Set after Die has returned, so only the delayed end of the run can clear these values. Wave
    // 2 and enemy 3 make the return to 0 visible.
    gm->currentSessionDistanceCounting = true;
    spawner.counting = true;
    spawner.currentWave = 2;
    spawner.currentEnemy = 3;
    // The ship is already switched off while this time passes, so the delay must not depend on the
    // ship being active. The two advances put the end between 1.95 and 2.05 s.
    Advance(1.95f);
    EXPECT_TRUE(gm->currentSessionDistanceCounting);
    Advance(0.1f);
    EXPECT_FALSE(gm->currentSessionDistanceCounting) << "the manager's run end came";
    EXPECT_FALSE(spawner.counting) << "the spawner stopped and set back to its first wave";
    EXPECT_EQ(spawner.currentWave, 0);
    EXPECT_EQ(spawner.currentEnemy, 0);
    EXPECT_FALSE(ship->deathFX->activeSelf());
    EXPECT_FALSE(ship->panelDark->activeSelf());
    EXPECT_TRUE(Logged("Game saved! Good job!"));
}

TEST_F(PlayerShipTest, TheWreckPushesAndSpinsEveryPartWithWholeNumbersBelowItsLimits) {
    // Gravity and angular drag are taken away, so that the velocity after one step comes from the
    // wreck's push alone.
    world().physics().SetGravity({0, 0});
    GameObject& wreck = *ship->deathFX;
    Death& death = wreck.AddComponent<Death>();
    death.pShip = ship;
    death.forceLimit = 5;
    death.torqueLimit = 3;
    const auto part = [&](GameObject* parent, float x) -> host::Rigidbody2D& {
        GameObject& p = world().CreateObject("part", parent);
        p.transform().SetLocalPosition({x, 10, 0});
        p.AddComponent<host::BoxCollider2D>();
        auto& rb = p.AddComponent<host::Rigidbody2D>();
        rb.gravityScale = 0.0f;
        rb.angularDrag = 0.0f;
        return rb;
    };
    // The parts stand 3 units apart, so they do not touch and push each other.
    for (int i = 0; i < 3; ++i) death.parts.push_back(&part(&wreck, static_cast<float>(3 * i)));
    // A part of the same shape given a torque of exactly 1: the spin one unit of torque gives.
    host::Rigidbody2D& unit = part(nullptr, -20.0f);
    // The spin from a torque depends on the shape's inertia. Measuring it on an equal part lets
    // the loop turn an angular velocity back into the torque that was drawn.
    unit.AddTorque(1.0f);
    Step();
    const float spinPerTorque = unit.angularVelocity();
    // The loop divides by this value, so a zero has to end the test here.
    ASSERT_GT(std::fabs(spinPerTorque), 0.0f);

    host::Sprite body{"body", 10, 10, 100.0f, host::Color::White()};
    apprentice.bodyGraphic = &body;
    death.body = &world().CreateObject("wreckBody", &wreck).AddComponent<host::SpriteRenderer>();
    float lowest = 0.0f, highest = 0.0f, lowestY = 0.0f, highestY = 0.0f;
    float lowestTorque = 0.0f, highestTorque = 0.0f;
    // The push comes with each activation. Twenty rounds with three parts give 60 draws per axis,
    // enough to expect both ends of -5 to 4 for the force and of -3 to 2 for the torque.
    for (int round = 0; round < 20; ++round) {
        wreck.SetActive(true);
        // Read before any step, so the wreck has to take over the ship's body sprite during the
        // activation itself.
        EXPECT_EQ(death.body->sprite, &body);
        Step();
        for (auto* rb : death.parts) {
            // One step of 1/60 s with mass 1: velocity change = force / 60.
            const host::Vec2 v = rb->velocity() * 60.0f;
            EXPECT_LE(std::fabs(v.x - std::round(v.x)), 1e-3f);
            EXPECT_LE(std::fabs(v.y - std::round(v.y)), 1e-3f);
            EXPECT_GE(std::round(v.x), -5.0f);
            EXPECT_LE(std::round(v.x), 4.0f) << "the upper end is excluded";
            EXPECT_GE(std::round(v.y), -5.0f);
            EXPECT_LE(std::round(v.y), 4.0f);
            lowest = std::min(lowest, std::round(v.x));
            highest = std::max(highest, std::round(v.x));
            lowestY = std::min(lowestY, std::round(v.y));
            highestY = std::max(highestY, std::round(v.y));
            const float torque = rb->angularVelocity() / spinPerTorque;
            EXPECT_LE(std::fabs(torque - std::round(torque)), 1e-3f);
            EXPECT_GE(std::round(torque), -3.0f);
            EXPECT_LE(std::round(torque), 2.0f) << "the upper end is excluded";
            lowestTorque = std::min(lowestTorque, std::round(torque));
            highestTorque = std::max(highestTorque, std::round(torque));
            // The next push adds to whatever velocity is left. Without this reset the values would
            // be sums of several draws and leave the range.
            rb->SetVelocity({0, 0});
            rb->SetAngularVelocity(0);
        }
        wreck.SetActive(false);
    }
    EXPECT_EQ(lowest, -5.0f);
    EXPECT_EQ(highest, 4.0f);
    EXPECT_EQ(lowestY, -5.0f);
    EXPECT_EQ(highestY, 4.0f);
    EXPECT_EQ(lowestTorque, -3.0f);
    EXPECT_EQ(highestTorque, 2.0f);
}

}  // namespace
