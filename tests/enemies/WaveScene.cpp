/*
 * Sets up a small playable scene around the enemy spawner and gives tests the handles to drive it.
 * BuildScene makes the pool and its templates, then the game manager and the spawner, and ties
 * them together by pointers; FinishBuild closes the build and runs the first frame. Settings that
 * this frame should see must be made between the two. From then on tests step the world, read the
 * spawner's list of spawned objects, and count or take copies straight from the pool.
 */
#include "enemies/WaveScene.h"

#include "app/data/GameData.h"
#include "app/scene/TemplateBuilder.h"
#include "core/PoolKeys.h"
#include "enemies/BehaviorList.h"
#include "enemies/EnemyEntity.h"
#include "host/GameObject.h"
#include "host/TextMesh.h"
#include "host/World.h"

namespace testing_support {

// The three lists grow together, so member i has its type, behaviour and time at index i. Tests
// keep the returned wave's address in the pools while making more waves, so waves_ must not move
// its elements when it grows.
Wave& WaveScene::MakeWave(const std::string& name, const std::vector<Member>& members) {
    Wave& w = waves_.emplace_back();
    w.name = name;
    for (const Member& m : members) {
        w.enemyTypes.push_back(m.key);
        w.enemyBehavors.push_back(m.behaviour);
        w.intervals.push_back(m.interval);
    }
    return w;
}

void WaveScene::BuildScene(PoolStock stock) {
    world().BeginBuild();
    host::GameObject& poolObject = world().CreateObject("Pool");
    pool = &poolObject.AddComponent<PoolingSystem>();
    pool->poolExpand = stock.expand;
    TemplateBuilder templates(world(), *pool);
    const struct {
        const char* key;
        EnemyEntity::SHIPSIZE size;
    } ships[] = {{"inc_enemy_small", EnemyEntity::SHIPSIZE::small},
                 {"inc_enemy_medium", EnemyEntity::SHIPSIZE::medium},
                 {"inc_enemy_large", EnemyEntity::SHIPSIZE::large},
                 {"inc_enemy_boss", EnemyEntity::SHIPSIZE::huge}};
    for (const auto& s : ships) {
        GameData::Enemy ship;
        ship.key = s.key;
        ship.size = s.size;
        ship.stock = 4;
        templates.MakeEnemy(ship);
    }

    GameData::Settings settings;
    settings.asteroidStock = stock.asteroids;
    settings.asteroidForce = 0.0f;  // rocks stay where a test puts them
    templates.MakeAsteroid(settings).GetComponent<Asteroid>()->size = stock.rockSize;

    // Explosions stay out for the length of any test, so that a test can count them.
    if (stock.explosions) templates.MakeEffect("prefab_explosionAsteroid", {4, 3600.0f, {}});

    // A still laser a tenth of a unit wide: it hits what it is fired into after the next step.
    GameData::Shot laser;
    laser.key = "prefab_defaultlaser";
    laser.stock = 4;
    laser.projectileSpeed = 0.0f;
    laser.look.widthPx = laser.look.heightPx = 10;
    templates.MakeShot(laser);

    host::GameObject& manager = world().CreateObject("GameManager");
    gm = &manager.AddComponent<GameManager>();
    gm->behaviorList = &manager.AddComponent<BehaviorList>();
    host::GameObject& s = world().CreateObject("Spawner");
    // Away from the places where wave members enter, so a test can tell an object left at the
    // spawner from one that was moved.
    s.transform().SetPosition({20, 5, 0});
    spawner = &s.AddComponent<EnemySpawner>();
    spawner->allWaves = &pools;
    waveName = &world().CreateObject("WaveName").AddComponent<host::TextMesh>();
    // Hidden at first, so a visible name proves that the spawner switched it on.
    waveName->gameObject().SetActive(false);
    spawner->tMesh = waveName;
    gm->enemySpawner = spawner;
}

void WaveScene::FinishBuild() {
    world().EndBuild();
    Step();
    // Messages from building and the first frame are dropped; tests see only what follows.
    log().ClearCaptured();
}

void WaveScene::RunUntilCounting() {
    for (int i = 0; i < 600 && !spawner->counting; ++i) Step();
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(spawner->counting);
}

host::GameObject* WaveScene::Listed(size_t i) const {
    return i < spawner->enemiesToDisable.size() ? spawner->enemiesToDisable[i] : nullptr;
}

void WaveScene::Kill(host::GameObject* ship) {
    ASSERT_NE(ship, nullptr);
    ship->GetComponent<EnemyEntity>()->Die();
}

int WaveScene::ActiveCopies(std::string_view key) const {
    int n = 0;
    // Entry i of one list describes the copies in entry i of the other; both bounds are checked
    // because the lists may differ in length.
    for (size_t i = 0; i < pool->poolingItems.size() && i < pool->pooledItems.size(); ++i) {
        if (pool->poolingItems[i].template_->name() != key) continue;
        for (const host::GameObject* o : pool->pooledItems[i]) n += o->activeInHierarchy() ? 1 : 0;
    }
    return n;
}

std::vector<Asteroid*> WaveScene::ActiveAsteroids() const {
    std::vector<Asteroid*> out;
    for (size_t i = 0; i < pool->poolingItems.size() && i < pool->pooledItems.size(); ++i) {
        if (pool->poolingItems[i].template_->name() != "prefab_asteroid") continue;
        for (host::GameObject* o : pool->pooledItems[i])
            if (o->activeInHierarchy()) out.push_back(o->GetComponent<Asteroid>());
    }
    return out;
}

Asteroid& WaveScene::TakeAsteroid(Asteroid::ASTEROIDSIZE size, host::Vec3 at) {
    host::GameObject* o = pool->InstantiateAPS(pool_keys::kAsteroid, at, {});
    Asteroid* a = o->GetComponent<Asteroid>();
    a->size = size;
    a->fatherAsteroid = false;
    // Comes after the size and the father flag are set, so it works from the new values and not
    // from those the pooled copy had.
    a->UpdateInfo();
    return *a;
}

host::GameObject* WaveScene::FireLaser(host::Vec3 at) { return pool->InstantiateAPS(pool_keys::kDefaultLaser, at, {}); }

}  // namespace testing_support
