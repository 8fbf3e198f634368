/*
 * Carries the challenge and advert records into a running scene in two steps. Apply writes limits
 * and challenge pointers into the manager and the service settings into the world; Build then
 * creates the advert and debug objects and returns pointers to their components. The returned
 * struct holds plain pointers and owns nothing.
 */
#include "app/scene/ProgressionScene.h"

#include "core/GameManager.h"
#include "host/GameObject.h"
#include "host/Text.h"
#include "host/World.h"
#include "progression/AdManager.h"
#include "progression/RealDebug.h"

void ProgressionScene::Apply(ProgressionData& data, GameManager& gm, host::World& world) {
    // The manager gets the addresses of the elements themselves, so data.dailies must not be
    // resized or destroyed while they are in use. The loop appends without clearing: a second call
    // on one manager would list each record twice.
    for (Daily& d : data.dailies) gm.allDailies.push_back(&d);
    gm.dailyChestRewardAmount = data.dailyChestRewardAmount;
    gm.dailyAdLimit = data.adverts.dailyAdLimit;
    gm.cooldownBetweenAds = data.adverts.cooldownBetweenAds;
    world.advertising().Configure(data.adverts.service);
}

ProgressionScene ProgressionScene::Build(const ProgressionData& data, GameManager& gm, host::World& world) {
    ProgressionScene scene;
    host::GameObject& ads = world.CreateObject("AdManager");
    scene.adManager = &ads.AddComponent<AdManager>();
    scene.adManager->gameId = data.adverts.gameId;
    scene.adManager->testMode = data.adverts.testMode;
    scene.adManager->coinPerAdAfterRun = data.adverts.coinPerAdAfterRun;
    scene.adManager->placementIdCoinsAfterRun = data.adverts.coinsPlacement;

    // The read-out's text is hidden until a developer shows it; the screens place it.
    host::GameObject& debug = world.CreateObject("RealDebug");
    scene.debug = &debug.AddComponent<RealDebug>();
    host::GameObject& text = world.CreateObject("RealDebugText", &debug);
    scene.debug->text = &text.AddComponent<host::Text>();
    // This switches off the child object alone, so the RealDebug component on the parent stays
    // active.
    text.SetActive(false);
    gm.rDebug = scene.debug;
    return scene;
}
