#pragma once
// The game scene's assembly, private to GameScene*.cpp: one object per build that makes the scene's
// parts in order and hands each part the ones it points at. GameScene.cpp holds the order and the
// pool, manager, backdrop, spawner and demo run; GameSceneShip.cpp the player's ship and the HUD;
// GameSceneScreens.cpp the screens; the templates come from TemplateBuilder.

#include <vector>

#include "app/scene/GameScene.h"
#include "app/scene/PresentationScene.h"
#include "app/ui/ScreenBuilder.h"
#include "host/Vec3.h"

class AdManager;
class EnemyEntity;
class FrontEnd;
class EnemySpawner;
class GameData;
class GameManager;
class PlayerShip;
class PoolingSystem;

namespace host {
class World;
}

class GameSceneAssembly {
public:
    /// `world` and `data` are not owned; `data` must outlive the scene (its records are pointed at).
    GameSceneAssembly(host::World& world, GameData& data, GameScene::Options options)
        : w_(world), d_(data), options_(options) {}

    /// Makes the whole scene; see GameScene.cpp for which step needs which.
    void Build();

private:
    void BuildPool();
    void BuildTemplates();
    void BuildManager();
    void BuildManagerHud();
    void BuildBackdrop();
    void BuildShip();
    void BuildShipHud();
    void BuildWreck();
    void BuildDarkPanel();
    void BuildSpawner();
    void BuildScreens();
    void BuildRun();

    host::World& w_;
    GameData& d_;
    GameScene::Options options_;
    PoolingSystem* pool_ = nullptr;
    GameManager* gm_ = nullptr;
    PlayerShip* ship_ = nullptr;
    EnemySpawner* spawner_ = nullptr;
    /// Boss templates: their double gun aims at the player's ship once it exists.
    std::vector<EnemyEntity*> aimsAtPlayer_;
    /// Where each wreck part sits on the wreck, for the run to put them back.
    std::vector<host::Vec3> wreckPlaces_;
    /// The HUD (the manager's game screen) and the front end over every screen (GameSceneScreens.cpp).
    BuiltScreen hud_;
    FrontEnd* front_ = nullptr;
    /// The advert controller made with the manager (the offer screen points its button at it).
    AdManager* adManager_ = nullptr;
    /// The sound, volume, music, coin read-out, tally and tutorial objects, for the screens.
    PresentationScene presentation_;
};
