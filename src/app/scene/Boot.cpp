#include "app/scene/Boot.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/cli/CommandLine.h"
#include "app/data/GameData.h"
#include "app/data/GameDataFolder.h"
#include "app/data/Assets.h"
#include "app/scene/Dressing.h"
#include "app/scene/GameScene.h"
#include "app/scene/SplashScene.h"
#include "app/scene/TestCardScene.h"
#include "host/AudioSystem.h"
#include "host/SceneManager.h"
#include "host/World.h"
#include "presentation/MixLevels.h"

#ifdef STARLANE_HAS_SDL
#include "host/sdl/SdlRendererArt.h"
#endif

std::string Boot::DefaultDataFolder() { return FindGameDataFolder(); }

std::string Boot::LooksFolder(const CommandLine& cl) {
    // The looks and sounds come from the --game-data folder when it has them, else the built-in one.
    std::string looks = cl.gameData.empty() ? DefaultDataFolder() : cl.gameData;
    if (std::error_code ec; !std::filesystem::exists(looks + "/art.json", ec)) looks = DefaultDataFolder();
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
    const std::string looks = LooksFolder(cl);
    if (!cl.gameData.empty() && looks != cl.gameData)
        data->warnings.push_back("The designer data in " + cl.gameData + " has no art.json: the art, sounds, music " +
                                 "and effects come from " + looks + ".");
    std::unique_ptr<Assets> assets = Assets::Load(looks, error);
    // Nobody hears a headless run unless it writes its sound to a file.
    if (assets) assets->renderSound = !cl.headless || !cl.audioOut.empty();
    data->assets = std::move(assets);
    if (!data->assets) {
        std::fprintf(stderr, "starlane: bad art or sound data: %s\n", error.c_str());
        failed = true;
        data.reset();
        return data;
    }
    // Every dress names something the scene will have.
    if (!data->assets->CheckDressNames(GameScene::DressableNames(*data), error)) {
        std::fprintf(stderr, "starlane: bad art or sound data: %s/%s\n", looks.c_str(), error.c_str());
        failed = true;
        data.reset();
        return data;
    }
#ifdef STARLANE_HAS_SDL
    // Every picture drawn once, small, before the game starts: one that does not draw is named
    // now, not shown as a flat quad later.
    host::SdlRendererArt check;
    for (const std::string& file : data->assets->art->Files()) {
        if (check.Load(file, &error)) continue;
        std::fprintf(stderr, "starlane: bad art: %s/art.json: %s\n", looks.c_str(), error.c_str());
        failed = true;
        data.reset();
        break;
    }
#endif
    return data;
}

void Boot::Start(host::World& world, GameData* data, bool autopilot, bool developer) {
    // The player meets the splash first; the demo pilot goes straight to the game.
    Load(world, data, autopilot, developer, autopilot);
}

void Boot::StartAtMenu(host::World& world, GameData* data, bool developer) { Load(world, data, false, developer, true); }

void Boot::Load(host::World& world, GameData* data, bool autopilot, bool developer, bool skipSplash) {
    TestCardScene::Register(world);
    if (!data) {
        world.scenes().LoadSceneNow(TestCardScene::kIndex);
        return;
    }
    // Says which copy of the data a run took: an installed tree's own, --game-data's, the source tree's.
    if (!data->folder.empty()) world.log().Info("Designer data from " + data->folder);
    SplashScene::Register(world, data->layouts);
    GameScene::Register(world, *data, {autopilot, data->assets.get(), developer});
    // The player's levels from the first frame on, and the clips from now (a recording waits
    // for them before its first frame).
    MixLevels::ApplyStored(world.settings(), world.audio().mixer());
    if (data->assets) Dressing::InstallSounds(*data->assets, world);
    // The player meets the splash first, with the menu song under it; the demo pilot goes
    // straight to the game.
    if (!autopilot && data->assets) Dressing::StartMenuMusic(*data->assets, world);
    world.scenes().LoadSceneNow(skipSplash ? GameScene::kIndex : SplashScene::kIndex);
}
