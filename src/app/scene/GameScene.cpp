#include "app/scene/GameScene.h"

#include <cmath>
#include <string>

#include "app/autoplay/DemoRun.h"
#include "app/autoplay/DemoPilot.h"
#include "app/data/Assets.h"
#include "app/data/GameData.h"
#include "app/scene/Dressing.h"
#include "app/scene/GameSceneAssembly.h"
#include "app/scene/ProgressionScene.h"
#include "app/ui/FrontEnd.h"
#include "app/scene/SceneParts.h"
#include "app/scene/TemplateBuilder.h"
#include "core/GameManager.h"
#include "core/PoolingSystem.h"
#include "enemies/BehaviorList.h"
#include "enemies/EnemyEntity.h"
#include "enemies/EnemySpawner.h"
#include "host/GameObject.h"
#include "host/SceneManager.h"
#include "host/SpriteLibrary.h"
#include "host/TextMesh.h"
#include "host/World.h"
#include "player/Death.h"
#include "player/PlayerShip.h"

using host::GameObject;
using scene_parts::Renderer;
using scene_parts::SpriteOf;

// The order of the steps, and what each needs from the ones before it:
//   1. pool        — nothing; every template is stocked into it.
//   2. templates   — the pool. Notes the boss templates, whose double gun aims at the ship (5).
//   3. manager     — nothing; makes the ship definitions' sprites and `allShips`, and its HUD texts.
//   4. backdrop    — the manager (it stretches the front star streaks of the presentation's band).
//   5. ship        — the manager (`allShips` gives the apprentice ship; the manager points back at
//                    the ship, its wreck and the dark panel) and the boss templates of step 2.
//   6. spawner     — the manager (which points at it).
//   7. screens     — the manager (its widgets, screens, store, tally, volume), the ship (the
//                    player's controls), the HUD made with the manager, the advert controller made
//                    with the manager; on a second load, the manager that survived is rebound.
//   8. run         — the manager, the ship and its wreck, the spawner (for the demo pilot), the
//                    front end (the demo run plays through the menu).
// Objects are made in this order, and the frame loop runs behaviours in the order they were made.
void GameSceneAssembly::Build() {
    BuildPool();
    BuildTemplates();
    BuildManager();
    BuildBackdrop();
    BuildShip();
    BuildSpawner();
    BuildScreens();
    BuildRun();
}

void GameSceneAssembly::BuildPool() {
    pool_ = &w_.CreateObject("Pool").AddComponent<PoolingSystem>();
    pool_->defaultPoolAmount = d_.settings.defaultPoolAmount;
    pool_->poolExpand = d_.settings.poolExpand;
}

void GameSceneAssembly::BuildTemplates() {
    TemplateBuilder templates(w_, *pool_);
    templates.MakeAll(d_);
    for (const PoolingSystem::PoolingItems& item : pool_->poolingItems) {
        EnemyEntity* e = item.template_->GetComponent<EnemyEntity>();
        if (e && e->boss) aimsAtPlayer_.push_back(e);
    }
}

void GameSceneAssembly::BuildManager() {
    GameObject& o = w_.CreateObject("GameManager");
    gm_ = &o.AddComponent<GameManager>();
    gm_->behaviorList = &o.AddComponent<BehaviorList>();
    gm_->debugKeys = options_.developer;
    gm_->worldSpeed = d_.settings.worldSpeed;
    gm_->shipDifficultyMultiplierIncreaseRate = d_.settings.shipDifficultyMultiplierIncreaseRate;
    auto& definitions = o.AddComponent<scene_parts::ShipDefinitions>();
    definitions.ships = d_.ships;
    for (size_t i = 0; i < definitions.ships.size(); ++i) {
        PlayerShipData& ship = definitions.ships[i];
        const GameData::ShipLooks& looks = d_.shipLooks[i];
        const std::string id = "ship_" + ship.name;
        ship.bodyGraphic = SpriteOf(w_, id + "_body", looks.body);
        ship.gunGraphic = SpriteOf(w_, id + "_gun", looks.gun);
        ship.muzzleFlashGraphic = SpriteOf(w_, id + "_muzzle", looks.muzzleFlash);
        ship.thrusterGraphic = SpriteOf(w_, id + "_thruster", looks.thruster);
        ship.projectileGraphic = SpriteOf(w_, id + "_laser", looks.projectile);
        ship.missileGraphic = SpriteOf(w_, id + "_missile", looks.missile);
        ship.missileThrusterGraphic = SpriteOf(w_, id + "_missile_thruster", looks.missileThruster);
        gm_->allShips.push_back(&ship);
    }
    ProgressionScene::Apply(d_.progression, *gm_, w_);
    adManager_ = ProgressionScene::Build(d_.progression, *gm_, w_).adManager;
    // The HUD before the presentation objects: the music starts by whether the game screen is up.
    BuildManagerHud();
    presentation_ = PresentationScene::Build(d_.presentation, *gm_, w_);
}

void GameSceneAssembly::BuildBackdrop() {
    // Still stars spread by the golden ratio (no draw from the game's chance).
    host::Sprite* star = &w_.sprites().Add({"star", 8, 8, 100.0f, {0.55f, 0.6f, 0.8f, 1.0f}});
    for (int i = 0; i < 60; ++i) {
        const float u = std::fmod(0.618034f * static_cast<float>(i) + 0.1f, 1.0f);
        const float v = std::fmod(0.7548777f * static_cast<float>(i) + 0.3f, 1.0f);
        GameObject& o = w_.CreateObject("star", nullptr);
        o.transform().SetPosition({-16.0f + 32.0f * u, -9.0f + 18.0f * v, 0.0f});
        const float s = 0.6f + 0.8f * std::fmod(0.5698403f * static_cast<float>(i), 1.0f);
        o.transform().SetLocalScale({s, s, 1.0f});
        Renderer(o, star, draw_order::kBackdrop);
    }
    // The front star streaks, a band of presentation.json that flies them past: the game manager
    // stretches them with the world speed.
    gm_->frontStarA = presentation_.streakA;
    gm_->frontStarB = presentation_.streakB;
}

void GameSceneAssembly::BuildSpawner() {
    GameObject& o = w_.CreateObject("EnemySpawner");
    o.transform().SetPosition({GameManager::rightSideXSpawning + 5.0f, 0.0f, 0.0f});
    spawner_ = &o.AddComponent<EnemySpawner>();
    spawner_->allWaves = &d_.waves;
    spawner_->howManyWavesToAdd = d_.settings.howManyWavesToAdd;
    GameObject& name = w_.CreateObject("WaveName");
    name.transform().SetPosition({0.0f, 7.5f, 0.0f});
    spawner_->tMesh = &name.AddComponent<host::TextMesh>();
    name.SetActive(false);
    gm_->enemySpawner = spawner_;
}

void GameSceneAssembly::BuildRun() {
    if (Death* death = ship_->deathFX->GetComponent<Death>()) front_->wreckParts = death->parts;
    front_->wreckPlaces = wreckPlaces_;
    // The demo run plays only with the demo pilot (headless runs, --autopilot); otherwise the
    // player starts runs from the menu.
    if (!options_.autopilot) return;
    GameObject& o = w_.CreateObject("Run");
    auto& run = o.AddComponent<DemoRun>();
    run.gm = GameManager::gManager ? GameManager::gManager : gm_;  // the survivor on a second load
    run.ship = ship_;
    run.front = front_;
    run.restartDelay = d_.settings.restartDelay;
    if (Death* death = ship_->deathFX->GetComponent<Death>()) run.wreckParts = death->parts;
    run.wreckPlaces = wreckPlaces_;
    auto& pilot = o.AddComponent<DemoPilot>();
    pilot.ship = ship_;
    pilot.spawner = spawner_;
}

void GameScene::Build(host::World& world, GameData& data, Options options) {
    world.BeginBuild();
    if (options.assets) Dressing::Install(*options.assets, world);
    GameSceneAssembly(world, data, options).Build();
    if (options.assets) Dressing::DressScene(*options.assets, world);
    world.EndBuild();
}

std::vector<std::string> GameScene::DressableNames(const GameData& data) {
    std::vector<std::string> names = TemplateBuilder::TemplateNames(data);
    names.emplace_back(kShipObject);
    names.emplace_back(kWreckObject);
    return names;
}

void GameScene::Register(host::World& world, GameData& data, Options options) {
    world.scenes().Register(kIndex, [&data, options](host::World& w) { Build(w, data, options); });
}
