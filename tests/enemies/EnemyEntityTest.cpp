// Enemy ships: enabling, guns, hits and death, drawing order, and the action interpreter's paths,
// timing, boss loops and the leave without reward.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/data/GameData.h"
#include "app/scene/TemplateBuilder.h"
#include "core/GameManager.h"
#include "core/PoolKeys.h"
#include "core/PoolingSystem.h"
#include "core/Tags.h"
#include "enemies/BehaviorList.h"
#include "enemies/EnemyEntity.h"
#include "enemies/EnemyHitDetector.h"
#include "enemies/EnemySpawner.h"
#include "enemies/Wave.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/BoxCollider2D.h"
#include "host/CloneName.h"
#include "host/Rigidbody2D.h"
#include "host/SpriteRenderer.h"
#include "host/Text.h"
#include "player/Projectile.h"
#include "support/WorldFixture.h"

namespace {

using host::GameObject;
using host::Vec3;
using testing_support::WorldFixture;
using Lines = std::vector<std::string>;

/// Hands every trigger contact that begins on its object to `onEnter`.
class ContactCounter : public host::BehaviourOf<ContactCounter> {
public:
    // Set by the test after the component is added. While it is empty, contacts are ignored.
    std::function<void(host::Collider2D&)> onEnter;

protected:
    void OnTriggerEnter2D(host::Collider2D& other) override {
        if (onEnter) onEnter(other);
    }
};

/// A run's scene around enemy ships: the game manager with its behaviour table, player ship and
/// spawner (with one wave), and a pool with the enemy template and everything a death takes.
class EnemyEntityTest : public WorldFixture {
protected:
    EnemyEntityTest() { Build(); }

    // Templates and scene objects are wired between BeginBuild and EndBuild. The Step comes after
    // that because Spawn and the shots take copies from the pool, which has none before it.
    void Build() {
        world().BeginBuild();
        GameObject& poolObject = world().CreateObject("Pool");
        pool = &poolObject.AddComponent<PoolingSystem>();
        GameObject& shot = world().CreateTemplate(pool_keys::kIncProjectileMedium);
        // With speed 0 and a far right limit a fired shot stays where it is and stays active, so
        // the number of active copies can be read as the number of shots fired.
        shot.AddComponent<Projectile>().projectileSpeed = 0.0f;
        shot.GetComponent<Projectile>()->rightLimit = 1000;
        shot.GetComponent<Projectile>()->spriteRend = &shot.AddComponent<host::SpriteRenderer>();
        pool->poolingItems.push_back({&shot, 10});
        for (std::string_view key : {pool_keys::kCoin, pool_keys::kExplosionSmall, pool_keys::kRocketExplosion})
            pool->poolingItems.push_back({&world().CreateTemplate(key), 5});
        // The text sits on a child, not on the canvas object itself. It has to be the first child,
        // since the death test reads it through GetChild(0).
        GameObject& points = world().CreateTemplate(pool_keys::kPointsCanvas);
        world().CreateObject("label", &points).AddComponent<host::Text>();
        pool->poolingItems.push_back({&points, 3});
        GameObject& hitSound = world().CreateTemplate(pool_keys::kAudioEnemyHit);
        hitSound.AddComponent<host::AudioSource>();
        pool->poolingItems.push_back({&hitSound, 3});
        pool->poolingItems.push_back({&EnemyTemplate(), 4});

        GameObject& gmObject = world().CreateObject("GameManager");
        gm = &gmObject.AddComponent<GameManager>();
        gm->behaviorList = &world().CreateObject("Behaviours").AddComponent<BehaviorList>();
        player = &world().CreateObject("PlayerShip");
        player->transform().SetPosition({-6, 2, 0});
        gm->playerShip = player;
        spawner = &world().CreateObject("Spawner").AddComponent<EnemySpawner>();
        spawner->enabled();
        gm->enemySpawner = spawner;
        world().EndBuild();
        Step();  // the pool makes its stock
        wave.name = "test wave";
        // Four flags make 0 to 3 the valid ship numbers. The test for a death outside the wave
        // uses 9 to fall outside them.
        wave.Dead.assign(4, false);
        // Both entries point at the same Wave, which the fixture owns, so a death recorded through
        // either one can be read in `wave.Dead`.
        spawner->enemyWaves = {&wave, &wave};
        spawner->currentWave = 0;
        spawner->counting = false;
        // Several tests compare the log exactly, so anything written while the scene was built is
        // dropped here.
        log().ClearCaptured();
    }

    // Builds a ship with two muzzles, guns and sprites as children, all wired to each other inside
    // the template. It gives 50 points and no coins unless a test changes that, and the score
    // checks rely on these numbers.
    GameObject& EnemyTemplate() {
        GameObject& t = world().CreateTemplate("enemy");
        t.SetTag(tags::kEnemy);
        auto& rb = t.AddComponent<host::Rigidbody2D>();
        rb.bodyType = host::RigidbodyType2D::Kinematic;
        auto& e = t.AddComponent<EnemyEntity>();
        e.col = &t.AddComponent<host::BoxCollider2D>();
        e.anim = &t.AddComponent<host::Animator>();
        e.points = 50;
        e.coinReward = 0;
        // Hits arrive through this child: it carries the trigger collider and passes contacts to
        // the ship through `enemyScript`. The collider in `e.col` on the root is a separate one,
        // the hull, and it is what RefreshCollider works on.
        GameObject& hit = world().CreateObject("hitArea", &t);
        hit.SetTag(tags::kEnemy);
        hit.AddComponent<host::BoxCollider2D>().isTrigger = true;
        hit.AddComponent<EnemyHitDetector>().enemyScript = &e;
        GameObject& gun = world().CreateObject("gunA", &t);
        e.gunA = &gun;
        GameObject& muzzle = world().CreateObject("muzzleA", &gun);
        muzzle.transform().SetLocalPosition({-1, 0, 0});
        e.muzzleA = &muzzle;
        e.muzzleFlashA = &muzzle.AddComponent<host::Animator>();
        e.muzzleB = &world().CreateObject("muzzleB", &t);
        e.muzzleFlashB = &e.muzzleB->AddComponent<host::Animator>();
        e.bodySprite = &t.AddComponent<host::SpriteRenderer>();
        e.thrusterSprites = {&world().CreateObject("thruster", &t).AddComponent<host::SpriteRenderer>()};
        e.gunSprites = {&gun.AddComponent<host::SpriteRenderer>()};
        return t;
    }

    /// An enemy taken from the pool with `behavior`, numbered `number` in the wave, as the
    /// spawner does it (disabled and enabled again once its fields are set).
    EnemyEntity& Spawn(const std::string& behavior, EnemyEntity::SHIPSIZE size = EnemyEntity::SHIPSIZE::small,
                       int number = 0) {
        // The start at x 30 is only a parking place. Enabling a ship that has an action list puts
        // it at the start of its first path, for example at x 15 for "enterMiddle".
        GameObject* o = pool->InstantiateAPS("enemy", {30, 0, 0}, {});
        auto* e = o->GetComponent<EnemyEntity>();
        e->behavior = behavior;
        e->size = size;
        e->myNumber = number;
        // Enabling is the moment when the ship reads its behaviour, size and the current
        // difficulty. The fields above were set after the pool handed the ship out, so without
        // this toggle it would run with the values it had before.
        o->SetActive(false);
        o->SetActive(true);
        // Ships in flight are listed with the spawner. A ship that leaves by itself must take
        // itself off this list, which the leave test checks.
        spawner->enemiesToDisable.push_back(o);
        return *e;
    }

    // Counts copies of a template by name and takes only those active in the hierarchy, so idle
    // stock in the pool does not count.
    int ActiveCopies(std::string_view key) {
        int n = 0;
        for (const auto& o : world().objects())
            if (host::IsCloneName(o->name(), key) && o->activeInHierarchy()) ++n;
        return n;
    }

    // Places a kinematic trigger with the given tag, which is also its name. It is used for
    // rockets, blasts and neutral probes as well as lasers, and its contact is reported by the
    // next Step, not by this call.
    GameObject& Laser(Vec3 at, const char* tag = "laser") {
        GameObject& l = world().CreateObject(tag);
        l.SetTag(tag);
        l.transform().SetPosition(at);
        auto& rb = l.AddComponent<host::Rigidbody2D>();
        rb.bodyType = host::RigidbodyType2D::Kinematic;
        l.AddComponent<host::BoxCollider2D>().isTrigger = true;
        return l;
    }

    PoolingSystem* pool = nullptr;
    GameManager* gm = nullptr;
    GameObject* player = nullptr;
    EnemySpawner* spawner = nullptr;
    Wave wave;
};

// ---- Enabling, hits and death ------------------------------------------------------------------

TEST_F(EnemyEntityTest, EnablingFixesHealthByTheDifficultyOfThatMoment) {
    // Set before Spawn, because health is worked out while the ship is being enabled: a multiplier
    // of 1.5 gives 1.5 health.
    gm->shipDifficultyMultiplier = 1.5f;
    EnemyEntity& e = Spawn("waitForever", EnemyEntity::SHIPSIZE::huge);
    EXPECT_EQ(e.localHealth, 1.5f);
    // The delay in seconds grows with the size: small 0, medium 1, large 2, huge 3. The timing
    // tests below add it to the length of an action.
    EXPECT_EQ(e.shipSizeDelay, 3);
    EXPECT_EQ(e.player, player);
    EXPECT_EQ(e.behaviorList, gm->behaviorList) << "the shared table when the ship has none";
    EXPECT_EQ(e.actions, (BehaviorList::ActionList{"enterMiddle", "waitForever"}));
    gm->shipDifficultyMultiplier = 3.0f;
    Step();
    EXPECT_EQ(e.localHealth, 1.5f) << "later changes do not reach ships in flight";
}

TEST_F(EnemyEntityTest, HealthZeroSurvivesAndTheNextHitKills) {
    EnemyEntity& e = Spawn("waitForever");
    e.localHealth = 1.0f;
    // 1 - 1 leaves exactly 0, which still counts as alive. The second hit takes it to -1, and only
    // then does the ship die, so the death check must stay strictly below zero.
    e.TakeDmg(1.0f);
    EXPECT_EQ(e.localHealth, 0.0f);
    EXPECT_TRUE(e.gameObject().activeSelf());
    // A hit that is survived triggers the flash and plays the sound. The god mode test shows that
    // a killing hit there does neither.
    EXPECT_EQ(e.anim->lastTrigger(), "dmg");
    EXPECT_EQ(ActiveCopies(pool_keys::kAudioEnemyHit), 1);
    e.TakeDmg(1.0f);
    EXPECT_FALSE(e.gameObject().activeSelf());
    EXPECT_EQ(gm->currentSessionShipsKilled, 1);
    EXPECT_EQ(gm->currentSessionShipScore, 50);
    EXPECT_TRUE(wave.Dead[0]);
}

TEST_F(EnemyEntityTest, GodModeKillsAtTheFirstHitAndRewardsOnce) {
    gm->godMode = true;
    EnemyEntity& e = Spawn("waitForever");
    // The hit of 0.5 is far too small for 100 health, so the death can only come from god mode.
    e.localHealth = 100.0f;
    e.TakeDmg(0.5f);
    EXPECT_FALSE(e.gameObject().activeSelf());
    EXPECT_EQ(gm->currentSessionShipsKilled, 1);
    EXPECT_EQ(gm->currentSessionShipScore, 50);
    EXPECT_EQ(e.anim->triggerCount(), 0u) << "no flash";
    EXPECT_EQ(ActiveCopies(pool_keys::kAudioEnemyHit), 0) << "no hit sound";
}

TEST_F(EnemyEntityTest, HitsByTagThroughTheHitArea) {
    gm->playerDamageMultiplier = 0.25f;
    EnemyEntity& e = Spawn("waitForever");
    Step();
    e.localHealth = 10.0f;
    // The ship is still flying in, so its position is read just before each object is placed on
    // it. An older position might no longer overlap the hit area.
    const Vec3 at = e.transform().position();
    GameObject& laser = Laser(at);
    Step();
    // 10 - 0.25 = 9.75: the damage is the multiplier itself.
    EXPECT_FLOAT_EQ(e.localHealth, 9.75f) << "a laser deals the player's damage multiplier";
    EXPECT_FALSE(laser.activeSelf()) << "and goes back to the pool";

    // A rocket: 3, its blast taken at the rocket, then the blast's own contact: 2 more.
    GameObject& rocket = Laser(e.transform().position(), "rocket");
    Step();
    EXPECT_FALSE(rocket.activeSelf());
    EXPECT_EQ(ActiveCopies(pool_keys::kRocketExplosion), 1);
    GameObject& blast = Laser(e.transform().position(), "rocketExplosion");
    Step();
    // 9.75 - 3 = 6.75 from the rocket, then 6.75 - 2 = 4.75 from the blast. The pooled explosion
    // of this fixture has no collider, so the 2 can only come from the separate blast object
    // placed above.
    EXPECT_FLOAT_EQ(e.localHealth, 9.75f - 3.0f - 2.0f);
    EXPECT_TRUE(blast.activeSelf()) << "a blast is not taken away by the ship";
}

TEST_F(EnemyEntityTest, DeathDropsCoinsExplosionAndLabelAndCreditsDailiesByFaction) {
    // An absent faction and an empty one differ: no value credits nothing, while an empty or
    // unfamiliar name still counts as an enemy. "incara" and "vizarai" count for their own tag and
    // for "enemy".
    struct Case { std::optional<std::string> faction; float enemy, incara, vizarai; };
    const Case cases[] = {{"incara", 1, 1, 0},
                          {"vizarai", 1, 0, 1},
                          {std::nullopt, 0, 0, 0},
                          {"", 1, 0, 0},
                          {"pirates", 1, 0, 0}};
    for (const auto& c : cases) {
        // Each daily slot watches another tag, so one death shows in a single pass which tags it
        // credited.
        gm->daily1Tag = "enemy";
        gm->daily2Tag = "incara";
        gm->daily3Tag = "vizarai";
        gm->daily1Progress = gm->daily2Progress = gm->daily3Progress = 0.0f;
        gm->coinsToDisable.clear();
        EnemyEntity& e = Spawn("waitForever");
        e.enemyFaction = c.faction;
        e.coinReward = 3;
        Step();
        // The windows are forced open so that the check further down proves Die closes them, not
        // that they were never open.
        e.isShootingA = e.isShootingB = e.isShootingCD = true;
        // Read before Die, as the coins and the label are placed relative to where the ship was at
        // that moment.
        const Vec3 at = e.transform().position();
        e.Die();
        EXPECT_EQ(gm->daily1Progress, c.enemy) << c.faction.value_or("null");
        EXPECT_EQ(gm->daily2Progress, c.incara);
        EXPECT_EQ(gm->daily3Progress, c.vizarai);
        ASSERT_EQ(gm->coinsToDisable.size(), 3u);
        for (GameObject* coin : gm->coinsToDisable) {
            // Each coin may lie up to 0.5 from the ship on each axis, so the coins fill a square
            // of side 1 around it.
            const Vec3 p = coin->transform().position();
            EXPECT_LE(std::fabs(p.x - at.x), 0.5f);
            EXPECT_LE(std::fabs(p.y - at.y), 0.5f);
        }
        EXPECT_FALSE(e.isMoving);
        EXPECT_FALSE(e.isShootingA || e.isShootingB || e.isShootingCD) << "every window closed";
        EXPECT_TRUE(e.actions.empty());
        EXPECT_TRUE(e.movePathList.empty());
        EXPECT_TRUE(e.lookPathList.empty());
        int labels = 0;
        for (const auto& o : world().objects())
            if (host::IsCloneName(o->name(), pool_keys::kPointsCanvas) && o->activeSelf()) {
                ++labels;
                EXPECT_EQ(o->GetChild(0)->GetComponent<host::Text>()->text(), "+50");
                // The label appears one unit above the ship and one unit lower in z.
                EXPECT_EQ(o->transform().position(), at + Vec3(0, 1, -1));
                // Put away once counted, as are the explosion and the coins below. Otherwise the
                // next case would find two labels and fail on leftovers.
                o->SetActive(false);
            }
        EXPECT_EQ(labels, 1) << "one points label per death";
        EXPECT_EQ(ActiveCopies(pool_keys::kExplosionSmall), 1) << "one explosion per death";
        for (const auto& o : world().objects())
            if (host::IsCloneName(o->name(), pool_keys::kExplosionSmall)) o->SetActive(false);
        for (GameObject* coin : gm->coinsToDisable) coin->SetActive(false);
    }
}

TEST_F(EnemyEntityTest, DeathOutsideAnyWaveStillRewardsAndReturns) {
    // Number 9 with four flags: the wave cannot record this death, but the score and the return to
    // the pool must not depend on that.
    EnemyEntity& e = Spawn("waitForever", EnemyEntity::SHIPSIZE::small, 9);
    e.Die();
    EXPECT_FALSE(e.gameObject().activeSelf());
    EXPECT_EQ(gm->currentSessionShipScore, 50);
    ASSERT_EQ(log().LinesAt(host::LogLevel::Error).size(), 1u) << "an index outside the wave's flags";
    EXPECT_NE(log().LinesAt(host::LogLevel::Error)[0].find("index 9"), std::string::npos);
    EXPECT_EQ(wave.Dead, (std::vector<bool>(4, false))) << "nothing written out of bounds";

    log().ClearCaptured();
    // An empty wave list takes a different path from a bad index and logs another line. The score
    // goes on from the first ship, so it reads 50 + 50 = 100.
    spawner->enemyWaves.clear();
    EnemyEntity& f = Spawn("waitForever");
    f.Die();
    EXPECT_EQ(log().LinesAt(host::LogLevel::Error), (Lines{"!!! Enemy waves null!"}));
    EXPECT_FALSE(f.gameObject().activeSelf());
    EXPECT_EQ(gm->currentSessionShipScore, 100);

    // Without a spawner at all: the same line.
    log().ClearCaptured();
    EnemyEntity& g = Spawn("waitForever");
    // Removed only after Spawn, so the ship is enabled in a complete scene and just its death
    // meets the null spawner.
    gm->enemySpawner = nullptr;
    g.Die();
    EXPECT_EQ(log().LinesAt(host::LogLevel::Error), (Lines{"!!! Enemy waves null!"}));
    EXPECT_FALSE(g.gameObject().activeSelf());
}

TEST_F(EnemyEntityTest, APoolWithoutTheKeyIsAWarningAndTheDeathGoesOn) {
    EnemyEntity& e = Spawn("waitForever");
    e.projectileTypeA = "no_such_shot";
    // The missing shot is logged and left out, but ShootA does not stop there: the muzzle flash is
    // still triggered.
    e.ShootA();
    EXPECT_TRUE(Logged("No pooled object for key \"no_such_shot\"; skipped."));
    EXPECT_EQ(e.muzzleFlashA->lastTrigger(), "flash");
}

TEST_F(EnemyEntityTest, ACopysPartsAreItsOwn) {
    // A boss template of the game's builder, every part set; its copy must point at its own parts.
    GameObject& holder = world().CreateObject("scratch pool");
    holder.SetActive(false);  // no Awake: the fixture's pool stays the pool
    PoolingSystem& scratch = holder.AddComponent<PoolingSystem>();
    GameData::Enemy record;
    record.key = "boss_under_test";
    record.boss = true;
    GameObject& t = TemplateBuilder(world(), scratch).MakeEnemy(record);
    EnemyEntity& te = *t.GetComponent<EnemyEntity>();
    // These fields are pointed at parts inside the template, so that a copy which kept the
    // template's pointers would be noticed here too.
    te.aimTargetB = te.gunB;
    te.lookTarget = te.muzzleB;
    te.muzzleSprites = {te.gunSprites.front()};

    GameObject& copy = world().Instantiate(t, nullptr, false);
    const EnemyEntity& e = *copy.GetComponent<EnemyEntity>();
    // Climbs from a part through its parents until it meets the copy. A null part or one that
    // belongs to the template runs out of parents and gives false, so both fail the check.
    const auto inCopy = [&copy](const GameObject* o) {
        for (; o; o = o->parent())
            if (o == &copy) return true;
        return false;
    };
    const struct {
        const char* what;
        const GameObject* object;
    } parts[] = {
        {"gunA", e.gunA}, {"muzzleA", e.muzzleA}, {"gunB", e.gunB}, {"muzzleB", e.muzzleB},
        {"dGun", e.dGun}, {"dMuzzleC", e.dMuzzleC}, {"dMuzzleD", e.dMuzzleD}, {"aimTargetB", e.aimTargetB},
        {"lookTarget", e.lookTarget}, {"muzzleFlashA", &e.muzzleFlashA->gameObject()},
        {"muzzleFlashB", &e.muzzleFlashB->gameObject()}, {"muzzleFlashC", &e.muzzleFlashC->gameObject()},
        {"anim", &e.anim->gameObject()}, {"col", &e.col->gameObject()}, {"bodySprite", &e.bodySprite->gameObject()},
        {"thrusterSprites", &e.thrusterSprites.front()->gameObject()},
        {"muzzleSprites", &e.muzzleSprites.front()->gameObject()},
        {"gunSprites", &e.gunSprites.back()->gameObject()},
    };
    for (const auto& p : parts) EXPECT_TRUE(inCopy(p.object)) << p.what;
}

TEST_F(EnemyEntityTest, ARefreshedColliderReportsAContactUnderWayAgain) {
    EnemyEntity& e = Spawn("waitForever");
    // The ship is held still so that the contact cannot end and begin again through its own
    // movement. A second report must then come from RefreshCollider.
    e.isMoving = false;
    Step();
    GameObject& probe = Laser(e.transform().position(), "probe");
    int hullContacts = 0;
    probe.AddComponent<ContactCounter>().onEnter = [&](host::Collider2D& other) {
        // The probe also overlaps the hit area, so only contacts with the hull collider are
        // counted.
        if (&other == e.col) ++hullContacts;
    };
    Step();
    ASSERT_EQ(hullContacts, 1);
    e.RefreshCollider();
    // The refresh must leave the collider switched on at once. The renewed contact is reported
    // only by the Step that follows.
    EXPECT_TRUE(e.col->enabled());
    Step();
    EXPECT_EQ(hullContacts, 2) << "the contact under way begins again";
}

TEST_F(EnemyEntityTest, LaterShipsDrawAboveEarlierOnes) {
    EnemyEntity& a = Spawn("waitForever");
    gm->enemyCounter = 1;
    a.SetupZSorting(2.7f);
    EnemyEntity& b = Spawn("waitForever");
    gm->enemyCounter = 2;
    b.SetupZSorting(3.1f);
    // The orders move up by 5 for each step of the counter. The first ship uses 6, 7 and 9 for
    // thruster, body and gun, and the second starts at 11, so its lowest sprite lies above the
    // first ship's highest. A part order raised by 2 or more would reach the next ship.
    EXPECT_EQ(a.thrusterSprites[0]->sortingOrder, 6);
    EXPECT_EQ(a.bodySprite->sortingOrder, 7);
    EXPECT_EQ(a.gunSprites[0]->sortingOrder, 9);
    EXPECT_EQ(b.thrusterSprites[0]->sortingOrder, 11);
    EXPECT_GT(b.thrusterSprites[0]->sortingOrder, a.gunSprites[0]->sortingOrder);
}

// ---- Guns ------------------------------------------------------------------------------------

TEST_F(EnemyEntityTest, ALaserShotHoldsTheGunsAimUntilItFollowsAgain) {
    const struct {
        const char* gun;
        // A pointer to member function lets the same check run on the three guns, so each of them
        // must keep the aim rule.
        void (EnemyEntity::*shoot)();
    } guns[] = {{"A", &EnemyEntity::ShootA}, {"B", &EnemyEntity::ShootB}, {"CD", &EnemyEntity::ShootCD}};
    for (const auto& g : guns) {
        SCOPED_TRACE(g.gun);
        EnemyEntity& e = Spawn("waitForever");
        e.isMoving = false;
        // Following must return after 1 s. The two looks at 0.95 s and 1.05 s lie on either side
        // of that moment.
        e.howLongToFollowAgain = 1.0f;
        e.usesLaser = false;
        (e.*g.shoot)();
        EXPECT_TRUE(e.isGunFollowing) << "a plain shot does not hold the aim";
        e.usesLaser = true;
        (e.*g.shoot)();
        EXPECT_FALSE(e.isGunFollowing);
        Advance(0.95f);
        EXPECT_FALSE(e.isGunFollowing);
        Advance(0.1f);
        EXPECT_TRUE(e.isGunFollowing) << "following again a second after the last laser";
        e.gameObject().SetActive(false);
    }
}

TEST_F(EnemyEntityTest, AShootingWindowFiresAtOnceThenStrictlyAfterEachFireRate) {
    EnemyEntity& e = Spawn("randomAndShoot3Sec");
    e.fireRateA = 0.5f;
    e.timerGunA = 0.0f;
    // The behaviour's own list begins with an entry of 3 s. Replacing it and calling DoAction
    // opens the window at once, so the times below count from the opening shot.
    e.actions = {"waitAndShoot3Sec"};
    e.currentAction = 0;
    e.DoAction();
    EXPECT_TRUE(e.isShootingA);
    EXPECT_EQ(ActiveCopies(pool_keys::kIncProjectileMedium), 1) << "the opening shot";
    // 0.25 is exact in binary, so two such steps add up to exactly 0.5 and really test the equal
    // case. With 0.51 s on the timer the second shot is due.
    world().Step(0.25f);
    world().Step(0.25f);
    EXPECT_EQ(ActiveCopies(pool_keys::kIncProjectileMedium), 1) << "0.5 s is not strictly after 0.5 s";
    world().Step(0.01f);
    EXPECT_EQ(ActiveCopies(pool_keys::kIncProjectileMedium), 2);
}

TEST_F(EnemyEntityTest, GunAFacesThePlayerFromTheShipsPosition) {
    // The gun sits below the ship, so an aim taken from the gun would differ; the player is below
    // and behind, so the aim is a real turn about the depth axis, not the gun's first rotation.
    struct Case {
        const char* what;
        float shipTiltDeg;  // about the x axis, which leans the ship's up axis out of the plane
    };
    for (const Case c : {Case{"level ship", 0.0f}, Case{"tilted ship: its own up axis", 30.0f}}) {
        SCOPED_TRACE(c.what);
        EnemyEntity& e = Spawn("waitForever");
        e.isMoving = false;
        e.transform().SetPosition({4, 2, 0});
        e.transform().SetRotation(host::Quaternion::Euler(c.shipTiltDeg, 0, 0));
        // For the level ship this puts the gun at (4, -1), the same height as the player at (-6,
        // -1). An aim from the gun would point straight left with no turn, so it could not pass
        // for the aim from the ship.
        e.gunA->transform().SetLocalPosition({0, -3, 0});
        e.gunA->transform().SetLocalRotation(host::Quaternion::Identity());
        player->transform().SetPosition({-6, -1, 0});  // not in line with the ship and the origin
        Step();

        // The direction is player minus ship: (-6, -1) - (4, 2) = (-10, -3). The full look
        // rotation also takes the ship's own up axis, which is why the tilted case expects a
        // different angle.
        const host::Quaternion look = host::Quaternion::LookRotation(
            Vec3{-10, -3, 0}, e.transform().rotation() * Vec3::Up());
        // Only z and w are kept and scaled back to length one, which leaves a pure turn about the
        // depth axis. The gun must not lean out of the plane even when the ship does.
        const host::Quaternion want = host::Quaternion{0.0f, 0.0f, look.z, look.w}.Normalized();
        const host::Quaternion r = e.gunA->transform().rotation();
        EXPECT_NEAR(r.x, 0.0f, 1e-6f);
        EXPECT_NEAR(r.y, 0.0f, 1e-6f);
        EXPECT_NEAR(r.z, want.z, 1e-4f);
        EXPECT_NEAR(r.w, want.w, 1e-4f);
        EXPECT_GT(std::fabs(r.z), 0.02f) << "a real turn";
        e.gameObject().SetActive(false);
    }
}

// ---- Actions ---------------------------------------------------------------------------------

TEST_F(EnemyEntityTest, EveryActionBuildsItsPathsAtTheDefaultBounds) {
    struct Case { const char* action; std::vector<Vec3> move; std::vector<Vec3> look; };
    // The heights are chosen to tell their sources apart: 1.5 comes from the last position, 2 from
    // the player and 0 from the middle line. A path built from the wrong source then shows a wrong
    // y.
    const Vec3 last{5, 1.5f, 0};
    const Vec3 p{-6, 2, 0};
    const Case cases[] = {
        {"enterMiddle", {{15, 0, 0}, {5, 0, 0}}, {{-100, 0, 0}, {-100, 0, 0}}},
        {"enterPlayer", {{15, 2, 0}, {5, 2, 0}}, {{-100, 2, 0}, {-100, 2, 0}}},
        {"endLoopBoss", {last, {5, 0, 0}}, {{-100, 2, 0}, {-100, 2, 0}}},
        {"exitLeft", {last, {-15, 1.5f, 0}}, {{-100, 1.5f, 0}, {-100, 1.5f, 0}}},
        {"wait", {last, last}, {{-100, 1.5f, 0}, {-100, 1.5f, 0}}},
        {"wait1", {last, last}, {{-100, 1.5f, 0}, {-100, 1.5f, 0}}},
        {"waitAndShoot1Sec", {last, last}, {{-100, 1.5f, 0}, {-100, 1.5f, 0}}},
        {"ramStraight", {last, p, {-15, 2, 0}}, {{-100, 2, 0}, {-100, 2, 0}}},
        // The first pass of a boss's entry (firstLoop false) comes in from the spawn line.
        {"enterBoss", {{15, 0, 0}, {5, 0, 0}}, {{-100, 0, 0}, {-100, 0, 0}}},
    };
    for (const auto& c : cases) {
        EnemyEntity& e = Spawn("waitForever");
        e.actions = {c.action};
        e.currentAction = 0;
        // Set after Spawn, because enabling has already run "enterMiddle" and moved the last
        // position to that path's end.
        e.lastPosition = last;
        e.DoAction();
        EXPECT_EQ(e.movePathList, c.move) << c.action;
        EXPECT_EQ(e.lookPathList, c.look) << c.action;
        // Each action leaves the end of its path as the last position, and that is where actions
        // such as "wait" or "exitLeft" begin. Without this the ship would jump between actions.
        EXPECT_EQ(e.lastPosition, c.move.back()) << c.action;
        e.gameObject().SetActive(false);
    }
}

TEST_F(EnemyEntityTest, RandomActionsDrawWithinTheirRanges) {
    // Both start outside the possible range, so the first draw replaces them.
    float fromHereLowest = 100.0f, fromHereHighest = -100.0f;
    for (int i = 0; i < 60; ++i) {
        EnemyEntity& e = Spawn("waitForever");
        e.lastPosition = {5, 1, 0};
        // The ship is on the spawn line here, away from the last position set above. The
        // "fromHere" paths must start from where it really is, so the two must not be mixed up.
        const Vec3 s = e.transform().position();
        for (const char* action : {"fromHereToRandom", "fromHereToRandomShootCD", "fromHereToRandomLookat",
                                   "enterRandom", "enterRandomTop", "enterRandomBottom", "waitForever"}) {
            e.actions = {action};
            e.currentAction = 0;
            e.DoAction();
            const Vec3 end = e.movePathList.back();
            const std::string a = action;
            // Tested first because this name also starts with "fromHere" but draws from another
            // range, -6 to 5 instead of 0 to 7.
            if (a == "fromHereToRandomLookat") {
                EXPECT_EQ(end.x, std::round(end.x));
                EXPECT_GE(end.x, -6.0f);
                EXPECT_LE(end.x, 5.0f);
                EXPECT_EQ(e.lookPathList[0], player->transform().position());
            } else if (a.starts_with("fromHere")) {
                EXPECT_EQ(e.movePathList[0], s) << "starts where the ship is";
                EXPECT_EQ(end.x, std::round(end.x));
                EXPECT_GE(end.x, 0.0f);
                EXPECT_LE(end.x, 7.0f);
                EXPECT_LE(std::fabs(end.y), 2.0f);
                fromHereLowest = std::min(fromHereLowest, end.x);
                fromHereHighest = std::max(fromHereHighest, end.x);
            } else {
                EXPECT_EQ(end.x, 5.0f) << action;
                EXPECT_LE(std::fabs(end.y), 4.0f) << action;
                if (a == "enterRandomTop") {
                    EXPECT_GE(end.y, 0.5f);
                }
                if (a == "enterRandomBottom") {
                    EXPECT_LE(end.y, -0.5f);
                }
            }
        }
        e.gameObject().SetActive(false);
    }
    // Two actions in 60 rounds give 120 draws over eight whole numbers, enough to make it nearly
    // certain that both ends turn up.
    EXPECT_EQ(fromHereLowest, 0.0f) << "whole numbers from 0";
    EXPECT_EQ(fromHereHighest, 7.0f) << "to 7: the upper end 8 is excluded";
}

TEST_F(EnemyEntityTest, ARandomEntryTooCloseToTheLastEntrantIsSpreadAndHeldInside) {
    EnemyEntity& e = Spawn("waitForever");
    // Look ahead at the draws: the entry height, then (when too close) the spread's coin.
    int sawUp = 0;
    int sawDown = 0;
    for (int i = 0; i < 40; ++i) {
        // A copy of the generator shows the coming draws without using them up. This ties the test
        // to the order of draws in "enterRandom": the height, then the coin if the height is too
        // close. An added or moved draw breaks the prediction.
        host::Chance ahead = world().chance();
        const float y = ahead.Range(-4.0f, 4.0f);
        const bool up = ahead.Value() < 0.5f;
        // Puts the last entrant 0.1 away from the coming height, which is under the 0.5 limit, so
        // the spread happens each time.
        gm->lastShipYPosition = y - 0.1f;
        e.actions = {"enterRandom"};
        e.currentAction = 0;
        e.DoAction();
        // Drawing 1.0 with the last entrant at 0.9 gives 1.5 or 0.5, depending on the coin. The
        // result is held between -4 and 4, so 3.8 pushed up gives 4 and not 4.3.
        const float want = up ? std::min(y + 0.5f, 4.0f) : std::max(y - 0.5f, -4.0f);
        EXPECT_FLOAT_EQ(e.movePathList.back().y, want);
        // The height after the spread is stored, not the one drawn, so the next entrant is
        // compared with where this ship really flies.
        EXPECT_FLOAT_EQ(gm->lastShipYPosition, want);
        (up ? sawUp : sawDown)++;
    }
    EXPECT_GT(sawUp, 0);
    EXPECT_GT(sawDown, 0);

    // A draw 0.5 or more away is kept, and nothing more is drawn: only the height and y0.
    host::Chance ahead = world().chance();
    const float y = ahead.Range(-4.0f, 4.0f);
    // The result is not needed. The call only moves the copy on by the second draw, to keep it
    // level with the real generator.
    ahead.Range(-4.0f, 4.0f);
    gm->lastShipYPosition = y + 0.5f;
    e.actions = {"enterRandom"};
    e.DoAction();
    EXPECT_FLOAT_EQ(e.movePathList.back().y, y);
    // Equal next numbers show that both generators stand at the same place, so no coin was drawn
    // for a height that was kept.
    EXPECT_EQ(world().chance().NextU32(), ahead.NextU32());
}

TEST_F(EnemyEntityTest, AHighEntryPushedUpIsHeldAtTheTopOfTheEntryBand) {
    // Like an entrant at 3.8 drawing 3.9: up is held at T - 5 = 4, down gives 0.5 less.
    EnemyEntity& e = Spawn("waitForever");
    bool sawHeld = false;
    bool sawDown = false;
    // Runs until both sides of the coin have been seen for a high draw, with a limit so that it
    // ends in any case.
    for (int tries = 0; tries < 4000 && !(sawHeld && sawDown); ++tries) {
        host::Chance ahead = world().chance();
        const float y = ahead.Range(-4.0f, 4.0f);
        // Above 3.6 a push of 0.5 passes 4, so the limit is sure to act: 3.9 would become 4.4 and
        // is held at 4, or goes down to 3.4.
        if (y <= 3.6f) {
            // Moves the real generator on by one number. Without it the next copy would show the
            // same low height again and the loop would never get further.
            world().chance().NextU32();  // not a high draw: look at the next one
            continue;
        }
        const bool up = ahead.Value() < 0.5f;
        gm->lastShipYPosition = y - 0.1f;
        e.actions = {"enterRandom"};
        e.currentAction = 0;
        e.DoAction();
        EXPECT_FLOAT_EQ(e.movePathList.back().y, up ? 4.0f : y - 0.5f);
        (up ? sawHeld : sawDown) = true;
    }
    EXPECT_TRUE(sawHeld);
    EXPECT_TRUE(sawDown);
}

TEST_F(EnemyEntityTest, MovementsLastTheirDurationPlusTheSizeDelay) {
    // A small ship's burst moves on at the next tween step; a large one's window stays ~2 s.
    EnemyEntity& small = Spawn("randomAndShootBurst", EnemyEntity::SHIPSIZE::small);
    // A small ship's burst lasts a single tween step, so a long Advance could run past it. The
    // test stops just short of 3 s and then goes step by step until the action changes.
    Advance(2.98f);  // the 3 s entry
    for (int i = 0; i < 3 && small.currentAction == 0; ++i) Step();
    ASSERT_EQ(small.currentAction, 1);
    EXPECT_TRUE(small.isShootingA);
    EXPECT_EQ(ActiveCopies(pool_keys::kIncProjectileMedium), 1) << "one opening shot";
    Step();
    EXPECT_EQ(small.currentAction, 2) << "burst over at the next tween step";
    EXPECT_FALSE(small.isShootingA);

    EnemyEntity& large = Spawn("randomAndShootBurst", EnemyEntity::SHIPSIZE::large, 1);
    // The entry lasts 3 + 2 = 5 s for a large ship. The burst adds nothing to the delay of 2 s, so
    // the window is open from about 5 s to 7 s, and the looks below fall at about 6.95 s and 7.15
    // s.
    Advance(5.05f);  // 3 s + 2 s delay
    ASSERT_EQ(large.currentAction, 1);
    Advance(1.9f);
    EXPECT_TRUE(large.isShootingA) << "the window stays open about 2 s";
    Advance(0.2f);
    EXPECT_FALSE(large.isShootingA);

    // "fromHereToRandomLookat" is a movement of 2 s.
    EnemyEntity& looker = Spawn("waitForever", EnemyEntity::SHIPSIZE::small, 3);
    // The list is replaced after enabling, so the "enterMiddle" already begun must give way to
    // this movement. The second entry is there to show when the first one ends.
    looker.actions = {"fromHereToRandomLookat", "waitForever"};
    looker.currentAction = 0;
    looker.DoAction();
    EXPECT_TRUE(looker.isMoving);
    Advance(1.9f);
    EXPECT_EQ(looker.currentAction, 0);
    Advance(0.2f);
    EXPECT_EQ(looker.currentAction, 1);
    looker.gameObject().SetActive(false);

    // A plain wait gets the size delay too: "wait1" of a medium ship lasts 1 + 1 s.
    EnemyEntity& waiter = Spawn("waitForever", EnemyEntity::SHIPSIZE::medium, 3);
    waiter.actions = {"wait1", "waitForever"};
    waiter.currentAction = 0;
    waiter.DoAction();
    Advance(1.9f);
    EXPECT_EQ(waiter.currentAction, 0);
    Advance(0.2f);
    EXPECT_EQ(waiter.currentAction, 1);

    // An index outside the list starts it again at its first action.
    waiter.actions = {"wait1", "waitForever"};
    // Index 7 in a list of two must not be read. DoAction goes back to 0 instead.
    waiter.currentAction = 7;
    waiter.DoAction();
    EXPECT_EQ(waiter.currentAction, 0);

    // "waitAndShoot3SecAB" lasts 1 s plus the delay, not 3.
    EnemyEntity& ab = Spawn("waitForever", EnemyEntity::SHIPSIZE::medium, 2);
    // The length does not follow the name: 1 s plus 1 s for a medium ship makes 2 s, so the action
    // must still run at 1.9 s and be over at 2.1 s.
    ab.actions = {"waitAndShoot3SecAB", "waitForever"};
    ab.currentAction = 0;
    ab.DoAction();
    EXPECT_TRUE(ab.isShootingA);
    EXPECT_TRUE(ab.isShootingB);
    Advance(1.9f);
    EXPECT_EQ(ab.currentAction, 0);
    Advance(0.2f);
    EXPECT_EQ(ab.currentAction, 1);
}

TEST_F(EnemyEntityTest, TheFirstActionStartsOnTheSpawnLineAndTheShipFollowsItsPath) {
    EnemyEntity& e = Spawn("centerAndShoot", EnemyEntity::SHIPSIZE::small);
    // No step has run yet, so the ship is placed on its path by the enabling itself and is not
    // seen at its parking place.
    EXPECT_EQ(e.transform().position(), (Vec3{15, 0, 0}));
    Advance(1.5f);
    const float x = e.transform().position().x;
    EXPECT_LT(x, 15.0f);
    EXPECT_GT(x, 5.0f);
    // The entry runs 10 units in 3 s. Half the time at even speed would put the ship at x 10, and
    // easing out must have brought it further left by then.
    EXPECT_LT(x, 15.0f - 10.0f * 0.5f) << "ease-out: more than half the way at half the time";
    Advance(1.6f);
    EXPECT_NEAR(e.transform().position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(e.transform().forward().x, -1.0f, 1e-3f) << "faces left";
}

TEST_F(EnemyEntityTest, ABossRestartsItsListAndHoldsItsPlaceOnTheRepeatedEntry) {
    EnemyEntity& e = Spawn("basicBoss", EnemyEntity::SHIPSIZE::small);
    // The flag is set after Spawn has already started the ship, so it is switched off and on once
    // more to begin the list as a boss from time zero.
    e.boss = true;
    e.gameObject().SetActive(false);
    e.gameObject().SetActive(true);
    // enterBoss 1 s, waitAndShoot3Sec 3 s, fromHereToRandomShootCD 2 s, endLoopBoss 3 s.
    Advance(9.1f);
    EXPECT_TRUE(Logged("Restarting actions"));
    EXPECT_EQ(e.currentAction, 0);
    // On later rounds "enterBoss" starts and ends at the same point, because "endLoopBoss" has
    // already brought the ship to (5, 0). Coming in from x 15 again would make it jump.
    EXPECT_EQ(e.movePathList, (std::vector<Vec3>{{5, 0, 0}, {5, 0, 0}}));
    EXPECT_TRUE(e.gameObject().activeSelf());
    Advance(0.8f);
    EXPECT_EQ(e.currentAction, 0);
    EXPECT_NEAR(e.transform().position().x, 5.0f, 1e-4f);
    // The looks are at 9.9 s and 10.2 s, on either side of the end of the hold at 10 s.
    Advance(0.3f);
    EXPECT_EQ(e.currentAction, 1) << "held exactly 1 s, no size delay";

    // A large boss on its repeated entry also holds only 1 s.
    EnemyEntity& big = Spawn("basicBoss", EnemyEntity::SHIPSIZE::large, 1);
    big.boss = true;
    // Set by hand to reach the repeated entry without flying a whole round. With the size delay of
    // a large ship the hold would last 3 s, so a change by 1.05 s shows the delay is left out.
    big.firstLoop = true;
    big.actions = {"enterBoss", "wait"};
    big.currentAction = 0;
    big.DoAction();
    Advance(0.95f);
    EXPECT_EQ(big.currentAction, 0);
    Advance(0.1f);
    EXPECT_EQ(big.currentAction, 1);
}

TEST_F(EnemyEntityTest, ANonBossLeavesWithoutRewardAfterItsList) {
    EnemyEntity& e = Spawn("centerAndShoot", EnemyEntity::SHIPSIZE::small, 2);
    GameObject& o = e.gameObject();
    Advance(5.2f);  // 3 + 1 + 1
    EXPECT_FALSE(o.activeSelf());
    // The wave counts a ship that left as gone, just like one that was shot, while the score and
    // the kill count stay at 0.
    EXPECT_TRUE(wave.Dead[2]);
    EXPECT_EQ(std::count(spawner->enemiesToDisable.begin(), spawner->enemiesToDisable.end(), &o), 0);
    EXPECT_EQ(gm->currentSessionShipScore, 0);
    EXPECT_EQ(gm->currentSessionShipsKilled, 0);
    EXPECT_FALSE(e.firstLoop);
}

TEST_F(EnemyEntityTest, ReEnablingMidActionRestartsAndTheOldCompletionNeverComes) {
    EnemyEntity& e = Spawn("centerAndShoot", EnemyEntity::SHIPSIZE::small);
    // 2 s of the 3 s entry have run, so 1 s is left. The 5 s that follow would finish it if the
    // tween still ran while the ship is switched off.
    Advance(2.0f);
    e.gameObject().SetActive(false);
    Advance(5.0f);
    EXPECT_EQ(e.currentAction, 0) << "a returned ship's tween stands still";
    e.gameObject().SetActive(true);
    EXPECT_EQ(e.transform().position(), (Vec3{15, 0, 0})) << "back at the start of action 0";
    // An old tween still running would finish its last second within this time and move the list
    // on too early. The new entry takes its full 3 s from the moment of enabling.
    Advance(2.9f);
    EXPECT_EQ(e.currentAction, 0) << "the interrupted movement's completion never arrives";
    Advance(0.2f);
    EXPECT_EQ(e.currentAction, 1);
}

TEST_F(EnemyEntityTest, APooledShipTakenAgainWithAnEmptyListNeverCompletesItsOldFlight) {
    EnemyEntity& first = Spawn("centerAndShoot", EnemyEntity::SHIPSIZE::small, 1);
    Advance(1.0f);
    first.gameObject().SetActive(false);  // returned in mid-movement, its tween standing still
    // The unknown name gives an empty list, so enabling starts no new movement that would replace
    // the old one. The old flight must be dropped by the enabling itself.
    EnemyEntity& again = Spawn("nonsense", EnemyEntity::SHIPSIZE::small, 1);
    ASSERT_EQ(&again, &first) << "the pool hands out the same copy";
    // Longer than the 2 s that were left of the old entry, so a surviving tween would have
    // completed by now.
    Advance(5.0f);
    EXPECT_TRUE(again.gameObject().activeSelf()) << "it stays in its wave until shot";
    EXPECT_FALSE(wave.Dead[1]);
    EXPECT_EQ(again.currentAction, 0);
}

TEST_F(EnemyEntityTest, AnEmptyListAndAnUnknownActionNeitherStallNorCrash) {
    EnemyEntity& stuck = Spawn("nonsense");
    // Two lines come from one Spawn: the table rejects the name, then the ship finds that it has
    // nothing to do and does not start moving.
    EXPECT_TRUE(Logged("Behavior: nonsense. -Invalid."));
    EXPECT_TRUE(Logged("Actions array empty."));
    EXPECT_FALSE(stuck.isMoving);

    EnemyEntity& e = Spawn("waitForever", EnemyEntity::SHIPSIZE::small, 1);
    // Only the list is replaced. The ship's behaviour is still "waitForever", and the warning
    // names that one.
    e.actions = {"teleport", "wait1"};
    e.currentAction = 0;
    e.DoAction();
    EXPECT_TRUE(Logged("Unknown enemy action \"teleport\" in behaviour \"waitForever\"; skipped."));
    // The skip waits for the next tween step and does not call DoAction from within itself, so a
    // list of unknown names cannot nest calls deeper and deeper.
    EXPECT_EQ(e.currentAction, 0) << "never inside the call that met the name";
    Step();
    EXPECT_EQ(e.currentAction, 1) << "the next action at the next tween step";
    // "wait1" lasts 1 s for a small ship. The list is then at its end, and a ship that is no boss
    // leaves and is marked in its wave.
    Advance(1.1f);
    EXPECT_FALSE(e.gameObject().activeSelf()) << "the list went on and the ship left";
    EXPECT_TRUE(wave.Dead[1]);
}

}  // namespace
