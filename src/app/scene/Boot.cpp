#include "app/scene/Boot.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/cli/CommandLine.h"
#include "app/data/GameData.h"
#include "app/data/GameDataFolder.h"
#include "app/data/Assets.h"
#include "app/scene/GameScene.h"
#include "app/scene/SplashScene.h"
#include "app/scene/TestCardScene.h"
#include "host/SceneManager.h"
#include "host/World.h"

std::string Boot::DefaultDataFolder() { return FindGameDataFolder(); }

std::string Boot::LooksFolder(const CommandLine& cl) {
    // The looks and sounds come from the --game-data folder when it has them, else the built-in one.
    std::string looks = cl.gameData.empty() ? DefaultDataFolder() : cl.gameData;
    if (!std::filesystem::exists(looks + "/art.json")) looks = DefaultDataFolder();
    return looks;
}

std::string Boot::IconFile(const CommandLine& cl) { return LooksFolder(cl) + "/art/ui/icon.svg"; }

std::unique_ptr<GameData> Boot::LoadData(const CommandLine& cl, bool& failed) {
    failed = false;
    if (cl.testCard) return nullptr;
    std::string error;
    auto data = GameData::Load(cl.gameData.empty() ? DefaultDataFolder() : cl.gameData, error);
    if (!data) {
        std::fprintf(stderr, "starlane: bad game data: %s\n", error.c_str());
        failed = true;
        return data;
    }
    std::unique_ptr<Assets> assets = Assets::Load(LooksFolder(cl), error);
    // Nobody hears a headless run unless it writes its sound to a file.
    if (assets) assets->renderSound = !cl.headless || !cl.audioOut.empty();
    data->assets = std::move(assets);
    if (!data->assets) {
        std::fprintf(stderr, "starlane: bad art or sound data: %s\n", error.c_str());
        failed = true;
        data.reset();
    }
    return data;
}

void Boot::Start(host::World& world, GameData* data, bool autopilot, bool developer) {
    TestCardScene::Register(world);
    if (!data) {
        world.scenes().LoadSceneNow(TestCardScene::kIndex);
        return;
    }
    // Says which copy of the data a run took: an installed tree's own, --game-data's, the source tree's.
    if (!data->folder.empty()) world.log().Info("Designer data from " + data->folder);
    SplashScene::Register(world, data->layouts);
    GameScene::Register(world, *data, {autopilot, data->assets.get(), developer});
    // The player meets the splash first; the demo pilot goes straight to the game.
    world.scenes().LoadSceneNow(autopilot ? GameScene::kIndex : SplashScene::kIndex);
}
