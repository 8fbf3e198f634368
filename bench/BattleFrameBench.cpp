// Whole world frames of a run in full battle: the game manager with its displays, the pool with
// every template a run takes, the player's rocket ship steered up and down and firing every frame,
// the behaviour table, and the spawner playing easy, hard and boss waves of ships of every
// behaviour kind and asteroids. God mode keeps the ship alive and makes every hit a kill or a
// break, so deaths, coins, score labels, explosions, rocket blasts and asteroid pieces happen all
// the time. After a long warm-up (every copy used, every list at its peak) one iteration is one
// frame. "allocs/op" counts operator new, "mallocs/op" every malloc of the process (Box2D
// allocates through malloc), "pool growth" the copies the pool had to add during the timed frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "MallocCount.h"
#include "core/GameManager.h"
#include "core/PoolingSystem.h"
#include "enemies/AllWaves.h"
#include "enemies/Asteroid.h"
#include "enemies/BehaviorList.h"
#include "enemies/EnemyEntity.h"
#include "enemies/EnemyHitDetector.h"
#include "enemies/EnemySpawner.h"
#include "enemies/Wave.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/BoxCollider2D.h"
#include "host/CircleCollider2D.h"
#include "host/GameObject.h"
#include "host/Rigidbody2D.h"
#include "host/Slider.h"
#include "host/SpriteRenderer.h"
#include "host/Text.h"
#include "host/TextMesh.h"
#include "host/World.h"
#include "player/Death.h"
#include "player/Missile.h"
#include "player/PlayerShip.h"
#include "player/PlayerShipData.h"
#include "player/Projectile.h"
#include "presentation/DeleteIfOffscreen.h"
#include "presentation/SelfDestruction.h"

namespace {

using host::GameObject;

/// A data folder of its own for the save the manager writes at start-up, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "starlane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// One member of a wave: template key, behaviour (ships only), spawn time.
struct Member {
    const char* key;
    const char* behaviour;
    float interval;
};

/// An enemy ship template's values.
struct ShipKind {
    const char* key;
    EnemyEntity::SHIPSIZE size;
    const char* faction;
    int health;
    int coins;
    int points;
    bool boss;
    bool gunB;
    bool doubleGun;
    int stock;
};

/// What a scene holds beyond the common parts.
struct SceneKind {
    /// The ship fires (Space every frame); otherwise it only steers.
    bool fire;
    /// Wave pools: easy, hard, boss. A pool of two or more never plays its last wave.
    std::vector<std::vector<Member>> easy, hard, boss;
    /// Stock of every short-lived template: a factor on the battle stock.
    float stockScale;
};

SceneKind Battle() {
    SceneKind k;
    k.fire = true;
    k.stockScale = 1.0f;
    // Each wave opens with three members at once (one spawns per frame), so several ships are
    // in flight together: the next wave starts as soon as every member spawned so far is gone.
    k.easy = {
        {{"inc_enemy_small", "randomCenterAndShoot", 0.0f},
         {"inc_enemy_small", "randomHighAndShoot", 0.0f},
         {"viz_enemy_small", "randomLowAndShoot", 0.0f},
         {"prefab_asteroid", "", 1.0f},
         {"viz_enemy_small", "ramRandom", 1.5f},
         {"inc_enemy_small", "randomAndShoot1Sec", 2.5f}},
        {{"prefab_asteroid", "", 0.0f},
         {"viz_enemy_small", "randomHighAndRam", 0.0f},
         {"inc_enemy_medium", "enterRandom", 0.0f},
         {"prefab_asteroid", "", 1.0f},
         {"viz_enemy_small", "randomLowAndRam", 1.5f},
         {"inc_enemy_small", "randomLowAndShoot3Sec", 2.5f}},
        {{"inc_enemy_small", "centerAndShoot", 0.0f}},
    };
    k.hard = {
        {{"inc_enemy_medium", "randomCenterAndShoot3Sec", 0.0f},
         {"inc_enemy_medium", "randomAndShootBurst", 0.0f},
         {"ark_enemy_large", "randomCenterAndShootViz", 0.0f},
         {"viz_enemy_small", "ramRushRandom", 1.0f},
         {"viz_enemy_small", "ramNormal", 1.5f},
         {"prefab_asteroid", "", 2.0f},
         {"inc_enemy_small", "randomHighAndShootViz", 2.5f},
         {"inc_enemy_medium", "randomAndShoot3Sec", 3.0f}},
        {{"ark_enemy_large", "randomLowAndShoot3SecViz", 0.0f},
         {"prefab_asteroid", "", 0.0f},
         {"inc_enemy_medium", "brelTest", 0.0f},
         {"viz_enemy_small", "randomCenterAndRam", 1.0f},
         {"inc_enemy_medium", "randomAndShoot1Sec", 1.5f},
         {"prefab_asteroid", "", 2.0f},
         {"ark_enemy_large", "randomCenterAndShoot3SecViz", 2.5f},
         {"viz_enemy_small", "randomHighAndRam", 3.0f}},
        {{"inc_enemy_medium", "centerLaser", 0.0f}},
    };
    k.boss = {
        {{"inc_enemy_boss", "incaraBoss", 0.0f},
         {"inc_enemy_small", "randomHighAndShoot", 0.0f},
         {"inc_enemy_small", "randomLowAndShoot", 0.0f},
         {"prefab_asteroid", "", 2.0f},
         {"inc_enemy_small", "randomAndShoot3Sec", 3.0f}},
        {{"ark_enemy_boss", "arkunalBoss", 0.0f},
         {"viz_enemy_small", "randomHighAndShootViz", 0.0f},
         {"viz_enemy_small", "randomLowAndShootViz", 0.0f},
         {"prefab_asteroid", "", 2.0f},
         {"ark_enemy_large", "randomLowAndShoot3SecViz", 3.0f}},
        {{"inc_enemy_boss", "basicBoss", 0.0f}},
    };
    return k;
}

/// One or two ships at a time that fly in, shoot and leave; the player's ship only steers.
SceneKind Patrol() {
    SceneKind k;
    k.fire = false;
    k.stockScale = 0.25f;
    k.easy = {{{"inc_enemy_small", "randomCenterAndShoot", 0.0f}}};
    k.hard = {{{"inc_enemy_medium", "randomHighAndShoot", 0.0f}, {"viz_enemy_small", "randomLowAndShoot", 1.0f}}};
    k.boss = {{{"ark_enemy_large", "randomCenterAndShootViz", 0.0f}}};
    return k;
}

constexpr ShipKind kShips[] = {
    {"inc_enemy_small", EnemyEntity::SHIPSIZE::small, "incara", 1, 1, 50, false, false, false, 10},
    {"viz_enemy_small", EnemyEntity::SHIPSIZE::small, "vizarai", 1, 1, 60, false, false, false, 10},
    {"inc_enemy_medium", EnemyEntity::SHIPSIZE::medium, "incara", 3, 2, 100, false, true, false, 8},
    {"ark_enemy_large", EnemyEntity::SHIPSIZE::large, "arkunal", 6, 3, 200, false, true, false, 4},
    {"inc_enemy_boss", EnemyEntity::SHIPSIZE::huge, "incara", 40, 5, 1000, true, true, true, 2},
    {"ark_enemy_boss", EnemyEntity::SHIPSIZE::huge, "arkunal", 40, 5, 1000, true, true, true, 2},
};

/// The ship's steering: a cosine on the "Vertical" axis. At the ship's 11 units per second it
/// sweeps from 0 to about 2.5 units above and below, so ships entering further out live to shoot,
/// ram and leave.
constexpr float kSteerAmplitude = 0.35f;
constexpr float kSteerPeriodFrames = 240.0f;

class BattleScene {
public:
    explicit BattleScene(const SceneKind& kind) : kind_(kind), world_(Config(folder_)) {
        host::World& w = world_;
        w.BeginBuild();
        BuildPool();
        BuildManager();
        BuildShip();
        BuildSpawner();
        w.EndBuild();
        w.Step();  // the pool makes its stock, the spawner draws its first list
        gm_->godMode = true;
        gm_->SetupGame();
        gm_->StartGame();
    }

    host::World& world() { return world_; }
    GameManager& manager() { return *gm_; }

    /// One frame of play: steer, press fire, step the world.
    void Frame() {
        const float phase = static_cast<float>(frame_++) * (2.0f * 3.14159265f / kSteerPeriodFrames);
        world_.input().SetAxis("Vertical", kSteerAmplitude * std::cos(phase));
        if (kind_.fire) world_.input().TapKey(host::Key::Space);
        world_.Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    size_t Objects() const { return world_.objects().size(); }
    size_t ActiveObjects() const {
        return static_cast<size_t>(std::count_if(world_.objects().begin(), world_.objects().end(),
                                                 [](const auto& o) { return o->activeInHierarchy(); }));
    }
    size_t PooledCopies() const {
        size_t n = 0;
        for (const auto& list : pool_->pooledItems) n += list.size();
        return n;
    }

private:
    static host::WorldConfig Config(const ScratchFolder& folder) {
        host::WorldConfig c;
        c.seed = 7;
        c.dataDir = folder.path();
        return c;
    }

    int Stock(int battleStock) const {
        return std::max(2, static_cast<int>(std::lround(static_cast<float>(battleStock) * kind_.stockScale)));
    }

    GameObject& Template(const char* key, const char* tag, int battleStock) {
        GameObject& t = world_.CreateTemplate(key);
        if (tag) t.SetTag(tag);
        pool_->poolingItems.push_back({&t, Stock(battleStock)});
        return t;
    }

    static host::Rigidbody2D& Body(GameObject& o, host::RigidbodyType2D type) {
        auto& rb = o.AddComponent<host::Rigidbody2D>();
        rb.bodyType = type;
        rb.gravityScale = 0.0f;
        rb.angularDrag = 0.0f;
        return rb;
    }

    static void Lifetime(GameObject& o, float seconds) {
        o.AddComponent<SelfDestruction>().whenToSelfDestruct = seconds;
    }

    /// Given back once it leaves the field (a little beyond the screen).
    static DeleteIfOffscreen& Offscreen(GameObject& o) {
        auto& d = o.AddComponent<DeleteIfOffscreen>();
        d.minX = -16.0f;
        d.maxX = 16.0f;
        d.minY = -10.0f;
        d.maxY = 10.0f;
        return d;
    }

    void BuildPool() {
        pool_ = &world_.CreateObject("Pool").AddComponent<PoolingSystem>();

        GameObject& laser = Template("prefab_defaultlaser", "laser", 40);
        auto& shot = laser.AddComponent<Projectile>();
        shot.spriteRend = &laser.AddComponent<host::SpriteRenderer>();
        shot.projectileSpeed = 0.5f;
        laser.AddComponent<host::BoxCollider2D>().isTrigger = true;
        Body(laser, host::RigidbodyType2D::Kinematic);

        GameObject& rocket = Template("PlayerMissile", "rocket", 12);
        rocket.AddComponent<Missile>().speedIncrement = 30.0f;
        rocket.AddComponent<host::SpriteRenderer>();
        rocket.AddComponent<host::BoxCollider2D>().isTrigger = true;
        Body(rocket, host::RigidbodyType2D::Kinematic);
        Lifetime(rocket, 3.0f);
        Offscreen(rocket);

        GameObject& enemyShot = Template("prefab_inc_projectile_medium", "enemylaser", 60);
        auto& es = enemyShot.AddComponent<Projectile>();
        es.spriteRend = &enemyShot.AddComponent<host::SpriteRenderer>();
        es.projectileSpeed = -0.25f;
        es.rightLimit = 16;
        es.damage = 5.0f;
        enemyShot.AddComponent<host::BoxCollider2D>().isTrigger = true;
        Lifetime(enemyShot, 4.0f);
        Offscreen(enemyShot);

        GameObject& coin = Template("prefab_coin1", "coin", 120);
        coin.AddComponent<host::SpriteRenderer>();
        coin.AddComponent<host::BoxCollider2D>().isTrigger = true;
        // Coins drift left with the scenery until picked up or gone off the field.
        Body(coin, host::RigidbodyType2D::Kinematic).SetVelocity({-9.0f, 0.0f});
        Offscreen(coin).isCoin = true;

        GameObject& explosion = Template("prefab_explosionSmall", nullptr, 24);
        explosion.AddComponent<host::Animator>();
        Lifetime(explosion, 0.5f);

        GameObject& points = Template("PointsCanvas", nullptr, 32);
        world_.CreateObject("label", &points).AddComponent<host::Text>();
        Lifetime(points, 1.0f);

        GameObject& blast = Template("prefab_rocketexplosion", "rocketExplosion", 8);
        blast.AddComponent<host::CircleCollider2D>().isTrigger = true;
        Lifetime(blast, 0.3f);

        for (const char* key : {"audio_enemy_hit", "audio_start"}) {
            GameObject& sound = Template(key, nullptr, 8);
            sound.AddComponent<host::AudioSource>().playOnAwake = true;
            Lifetime(sound, 0.5f);
        }

        GameObject& rock = Template("prefab_asteroid", "asteroid", 40);
        Body(rock, host::RigidbodyType2D::Dynamic);
        rock.AddComponent<host::CircleCollider2D>().radius = 1.0f;
        Asteroid& a = rock.AddComponent<Asteroid>();
        a.size = Asteroid::ASTEROIDSIZE::large;
        a.force = 150.0f;
        a.anim = &rock.AddComponent<host::Animator>();
        rock.AddComponent<host::SpriteRenderer>();

        Lifetime(Template("prefab_explosionAsteroid", nullptr, 20), 0.5f);

        for (const ShipKind& s : kShips) EnemyTemplate(s);
    }

    void EnemyTemplate(const ShipKind& s) {
        GameObject& t = Template(s.key, "enemy", s.stock);
        Body(t, host::RigidbodyType2D::Kinematic);
        auto& e = t.AddComponent<EnemyEntity>();
        e.size = s.size;
        e.enemyFaction = s.faction;
        e.health = s.health;
        e.coinReward = s.coins;
        e.points = s.points;
        e.boss = s.boss;
        // A trigger, so a drifting rock is never stopped dead by a ship: one at rest out of the
        // lasers' reach would hold its wave, and the spawner, for ever.
        e.col = &t.AddComponent<host::BoxCollider2D>();
        e.col->isTrigger = true;
        e.anim = &t.AddComponent<host::Animator>();
        e.bodySprite = &t.AddComponent<host::SpriteRenderer>();

        GameObject& hit = world_.CreateObject("hitArea", &t);
        hit.SetTag("enemy");
        hit.AddComponent<host::BoxCollider2D>().isTrigger = true;
        hit.AddComponent<EnemyHitDetector>().enemyScript = &e;

        GameObject& gunA = world_.CreateObject("gunA", &t);
        e.gunA = &gunA;
        e.gunSprites.push_back(&gunA.AddComponent<host::SpriteRenderer>());
        GameObject& muzzleA = world_.CreateObject("muzzleA", &gunA);
        muzzleA.transform().SetLocalPosition({-1, 0, 0});
        e.muzzleA = &muzzleA;
        e.muzzleFlashA = &muzzleA.AddComponent<host::Animator>();
        e.muzzleSprites.push_back(&muzzleA.AddComponent<host::SpriteRenderer>());
        GameObject& thruster = world_.CreateObject("thruster", &t);
        e.thrusterSprites.push_back(&thruster.AddComponent<host::SpriteRenderer>());

        if (s.gunB) {
            GameObject& muzzleB = world_.CreateObject("muzzleB", &t);
            muzzleB.transform().SetLocalPosition({-1, -0.5f, 0});
            e.muzzleB = &muzzleB;
            e.muzzleFlashB = &muzzleB.AddComponent<host::Animator>();
        }
        if (s.doubleGun) {
            GameObject& dGun = world_.CreateObject("dGun", &t);
            e.dGun = &dGun;
            e.gunSprites.push_back(&dGun.AddComponent<host::SpriteRenderer>());
            for (float y : {0.4f, -0.4f}) {
                GameObject& m = world_.CreateObject("dMuzzle", &dGun);
                m.transform().SetLocalPosition({-1.5f, y, 0});
                (y > 0 ? e.dMuzzleC : e.dMuzzleD) = &m;
            }
        }
    }

    void BuildManager() {
        GameObject& o = world_.CreateObject("GameManager");
        gm_ = &o.AddComponent<GameManager>();
        gm_->behaviorList = &o.AddComponent<BehaviorList>();
        gm_->scoreText = &world_.CreateObject("score", &o).AddComponent<host::Text>();
        gm_->coinsInGame = &world_.CreateObject("coinsInGame", &o).AddComponent<host::Text>();
        gm_->coinsMainMenu = &world_.CreateObject("coinsMenu", &o).AddComponent<host::Text>();
        gm_->distanceDisplay = &world_.CreateObject("distance", &o).AddComponent<host::Text>();
        gm_->frontStarA = &world_.CreateObject("starA").transform();
        gm_->frontStarB = &world_.CreateObject("starB").transform();
        gm_->musicAsource = &world_.CreateObject("music").AddComponent<host::AudioSource>();
    }

    void BuildShip() {
        shipData_.name = "odyssey";
        shipData_.speed = 60.0f;
        shipData_.rateOfFire = 100.0f;
        shipData_.missileCapable = true;
        shipData_.missileAfterHowManyShots = 8;
        shipData_.projectileScale = {1.0f, 0.3f};
        shipData_.projectileOffset = {0.5f, 0.0f};

        GameObject& o = world_.CreateObject("PlayerShip");
        o.transform().SetPosition({-6, 0, 0});
        Body(o, host::RigidbodyType2D::Kinematic);
        o.AddComponent<host::BoxCollider2D>().isTrigger = true;
        PlayerShip& ship = o.AddComponent<PlayerShip>();
        GameObject& visual = world_.CreateObject("body", &o);
        ship.shipObject = &visual.transform();
        ship.shipBodyGraphic = &visual.AddComponent<host::SpriteRenderer>();
        ship.shipGun = &world_.CreateObject("gun", &visual).transform();
        ship.thrusterA = &world_.CreateObject("flameA", &visual).transform();
        ship.thrusterB = &world_.CreateObject("flameB", &visual).transform();
        ship.twoThrusters = true;
        GameObject& muzzle = world_.CreateObject("muzzle", &o);
        muzzle.transform().SetLocalPosition({1, 0, 0});
        ship.muzzle = &muzzle.transform();
        ship.muzzleAAnim = &muzzle.AddComponent<host::Animator>();
        ship.healthSlider = &world_.CreateObject("hull").AddComponent<host::Slider>();
        ship.shieldSlider = &world_.CreateObject("shield").AddComponent<host::Slider>();
        ship.healthSlider->SetMaxValue(100.0f);
        ship.shieldSlider->SetMaxValue(100.0f);
        ship.upperLimit = 5.0f;
        ship.lowerLimit = -5.0f;
        ship.shieldRechargeTime = 2.0f;
        ship.shieldChargeRate = 10.0f;
        ship.deathFX = &world_.CreateObject("wreck");
        Death& death = ship.deathFX->AddComponent<Death>();
        death.pShip = &ship;
        death.forceLimit = 5;
        death.torqueLimit = 3;
        ship.deathFX->SetActive(false);
        ship.panelDark = &world_.CreateObject("panelDark");
        ship.panelDark->SetActive(false);
        ship.apprenticeShip = &shipData_;
        ship.pShipData = &shipData_;
        gm_->playerScript = &ship;
        gm_->playerShip = &o;
    }

    Wave* MakeWave(const std::string& name, const std::vector<Member>& members) {
        Wave& w = waves_.emplace_back();
        w.name = name;
        for (const Member& m : members) {
            w.enemyTypes.emplace_back(m.key);
            w.enemyBehavors.emplace_back(m.behaviour);
            w.intervals.push_back(m.interval);
        }
        return &w;
    }

    void BuildSpawner() {
        const auto fill = [this](std::vector<Wave*>& list, const char* prefix,
                                 const std::vector<std::vector<Member>>& waves) {
            for (size_t i = 0; i < waves.size(); ++i)
                list.push_back(MakeWave(prefix + std::to_string(i + 1), waves[i]));
        };
        fill(waves_pools_.easyList, "easy ", kind_.easy);
        fill(waves_pools_.hardList, "hard ", kind_.hard);
        fill(waves_pools_.bossList, "boss ", kind_.boss);

        GameObject& o = world_.CreateObject("Spawner");
        o.transform().SetPosition({20, 0, 0});
        EnemySpawner& spawner = o.AddComponent<EnemySpawner>();
        spawner.allWaves = &waves_pools_;
        spawner.tMesh = &world_.CreateObject("WaveName").AddComponent<host::TextMesh>();
        gm_->enemySpawner = &spawner;
    }

    SceneKind kind_;
    ScratchFolder folder_;
    // Data records outlive the world that points at them.
    PlayerShipData shipData_;
    std::deque<Wave> waves_;
    AllWaves waves_pools_;
    host::World world_;
    PoolingSystem* pool_ = nullptr;
    GameManager* gm_ = nullptr;
    int64_t frame_ = 0;
};

/// Frames run before the first timed frame: about five and a half minutes of play, a dozen wave
/// lists, so that every copy the battle needs has been used and every list has reached its peak.
constexpr int kWarmUpFrames = 20000;

/// The scene under measurement, kept from one run of a benchmark to the next so that every run
/// goes on with the same warmed-up battle. One scene at a time: the game manager and the pool are
/// the game's single instances.
BattleScene& SceneOf(SceneKind (*make)()) {
    static std::unique_ptr<BattleScene> scene;
    static SceneKind (*built)() = nullptr;
    if (built != make) {
        scene.reset();
        scene = std::make_unique<BattleScene>(make());
        scene->Frames(kWarmUpFrames);
        built = make;
    }
    return *scene;
}

void RunFrames(benchmark::State& state, SceneKind (*make)()) {
    BattleScene& scene = SceneOf(make);
    GameManager& gm = scene.manager();
    const size_t copiesBefore = scene.PooledCopies();
    const int killsBefore = gm.currentSessionShipsKilled;
    const int coinsBefore = gm.currentSessionCoinsCollected;
    const int64_t allocs = bench_support::Allocations();
    const int64_t mallocs = bench_support::Mallocs();
    for (auto _ : state) scene.Frame();
    // Both counts are read before the first counter goes in (the counter map allocates).
    const int64_t mallocsAfter = bench_support::Mallocs();
    bench_support::ReportAllocations(state, allocs);
    bench_support::ReportMallocs(state, mallocs, mallocsAfter);
    state.counters["objects"] = static_cast<double>(scene.Objects());
    state.counters["active"] = static_cast<double>(scene.ActiveObjects());
    state.counters["pool growth"] = static_cast<double>(scene.PooledCopies() - copiesBefore);
    state.counters["kills/op"] = benchmark::Counter(static_cast<double>(gm.currentSessionShipsKilled - killsBefore),
                                                    benchmark::Counter::kAvgIterations);
    state.counters["coins/op"] = benchmark::Counter(
        static_cast<double>(gm.currentSessionCoinsCollected - coinsBefore), benchmark::Counter::kAvgIterations);
}

// Full battle: waves of five or six ships and asteroids, the ship firing lasers and rockets.
void BM_BattleFrame(benchmark::State& state) { RunFrames(state, Battle); }
BENCHMARK(BM_BattleFrame)->MinTime(1.0);

// A quiet patrol: one or two ships at a time fly in, shoot and leave; the ship only steers.
void BM_PatrolFrame(benchmark::State& state) { RunFrames(state, Patrol); }
BENCHMARK(BM_PatrolFrame);

}  // namespace
