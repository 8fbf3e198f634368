#include "app/GameRunner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "app/AutoRun.h"
#include "app/CommandLine.h"
#include "app/DevTool.h"
#include "app/GameData.h"
#include "app/GameScene.h"
#include "app/ReplaySession.h"
#include "app/SaveTool.h"
#include "app/StderrLogSink.h"
#include "app/TestCardScene.h"
#include "core/GameManager.h"
#include "host/SceneManager.h"
#include "host/World.h"

#ifdef STARLANE_HAS_SDL
#include <SDL.h>

#include "host/AudioSystem.h"
#include "host/sdl/SdlAudioBackend.h"
#include "host/sdl/SdlInputSource.h"
#include "host/sdl/SdlRenderer.h"
#endif

namespace {

std::unique_ptr<host::World> MakeWorld(const CommandLine& cl) {
    host::WorldConfig config;
    config.seed = cl.seed;
    config.dataDir = cl.dataDir;
    auto world = std::make_unique<host::World>(config);
    if (cl.today) world->calendar().Fix(*cl.today);
    StderrLogSink::Install(world->log());
    return world;
}

#ifdef STARLANE_HAS_SDL
// Machines without a sound card or sound server (servers, CI) get silence without SDL's audio
// drivers complaining on every start.
bool SoundDeviceLikely() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        const std::string dir(run);
        return std::filesystem::exists(dir + "/pulse/native", ec) || std::filesystem::exists(dir + "/pipewire-0", ec);
    }
    return false;
}
#endif

}  // namespace

std::string GameRunner::DefaultDataFolder() {
    if (const char* env = std::getenv("STARLANE_GAME_DATA"); env && *env) return env;
    return STARLANE_DEFAULT_GAME_DATA;
}

std::unique_ptr<GameData> GameRunner::LoadData(const CommandLine& cl, bool& failed) {
    failed = false;
    if (cl.testCard) return nullptr;
    std::string error;
    auto data = GameData::Load(cl.gameData.empty() ? DefaultDataFolder() : cl.gameData, error);
    if (!data) {
        std::fprintf(stderr, "starlane: bad game data: %s\n", error.c_str());
        failed = true;
    }
    return data;
}

void GameRunner::Boot(host::World& world, GameData* data, bool autopilot) {
    TestCardScene::Register(world);
    if (!data) {
        world.scenes().LoadSceneNow(TestCardScene::kIndex);
        return;
    }
    GameScene::Register(world, *data, {autopilot});
    world.scenes().LoadSceneNow(GameScene::kIndex);
}

AutoRun* GameRunner::FindRun(host::World& world) {
    host::GameObject* run = world.Find("Run");
    return run ? run->GetComponent<AutoRun>() : nullptr;
}

int GameRunner::RunTool(const CommandLine& cl) {
    if (cl.tool.front() == "save")
        return RunSaveTool({cl.tool.begin() + 1, cl.tool.end()}, std::cout, std::cerr, cl.dataDir);
    if (cl.tool.front() == "dev")
        return RunDevTool({cl.tool.begin() + 1, cl.tool.end()}, std::cout, std::cerr, cl, DefaultDataFolder());
    std::fprintf(stderr, "starlane: unknown tool \"%s\"\nTry 'starlane --help'.\n", cl.tool.front().c_str());
    return 2;
}

int GameRunner::RunHeadless(const CommandLine& given) {
    int code = 0;
    const std::unique_ptr<ReplaySession> session = ReplaySession::Open(given, code);
    if (!session) return code;
    const CommandLine& cl = session->commandLine();
    bool failed = false;
    const std::unique_ptr<GameData> data = LoadData(cl, failed);
    if (failed) return 1;
    auto world = MakeWorld(cl);
    StderrLogSink::Counts counts;
    StderrLogSink::Install(world->log(), &counts);
    session->Prepare(*world);
    Boot(*world, data.get(), !session->feedsInput());
    session->Begin(*world);
    const int64_t frames = cl.frames < 0 ? 600 : cl.frames;
    int64_t ran = 0;
    while (ran < frames) {
        session->BeforeStep(*world);
        world->Step(session->FrameTime(*world, world->config().fixedDeltaTime));
        ++ran;
        if (!session->AfterStep(*world)) break;
    }
    code = session->End(*world, code);
    world->Quit();
    if (session->printsSummary()) return code;
    char game[160] = "";
    if (const AutoRun* run = FindRun(*world))
        std::snprintf(game, sizeof game, ", %d runs, score %d, %d kills, %d coins", run->runs(), run->totalScore(),
                      run->totalKills(), run->totalCoins());
    std::printf("starlane headless: %lld frames, %.2f s of game time, seed %llu, %zu objects%s, "
                "%d warnings, %d errors\n",
                static_cast<long long>(ran), static_cast<double>(world->time().time()),
                static_cast<unsigned long long>(cl.seed), world->objects().size(), game, counts.warnings,
                counts.errors);
    return code;
}

int GameRunner::RunWindow(const CommandLine& given) {
#ifdef STARLANE_HAS_SDL
    int code = 0;
    const std::unique_ptr<ReplaySession> session = ReplaySession::Open(given, code);
    if (!session) return code;
    const CommandLine& cl = session->commandLine();
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool haveDisplay = (display && *display) || (wayland && *wayland);
    if (!haveDisplay || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "starlane: no display available (%s); running headless instead.\n",
                     haveDisplay ? SDL_GetError() : "DISPLAY and WAYLAND_DISPLAY are not set");
        return RunHeadless(given);
    }
    bool failed = false;
    const std::unique_ptr<GameData> data = LoadData(cl, failed);
    if (failed) {
        SDL_Quit();
        return 1;
    }
    {
        auto world = MakeWorld(cl);
        host::SdlRenderer renderer;
        std::string error;
        if (!renderer.Open("Starlane", &error)) {
            std::fprintf(stderr, "starlane: cannot open the window (%s); running headless instead.\n", error.c_str());
            SDL_Quit();
            return RunHeadless(given);
        }
        if (SoundDeviceLikely()) {
            auto audio = std::make_unique<host::SdlAudioBackend>();
            if (audio->ok()) world->audio().SetBackend(std::move(audio));
        }
        host::SdlInputSource input;
        session->Prepare(*world);
        Boot(*world, data.get(), cl.autopilot && !session->feedsInput());
        session->Begin(*world);

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        for (int64_t frame = 0; cl.frames < 0 || frame < cl.frames; ++frame) {
            if (!input.Poll(*world)) break;
            session->BeforeStep(*world);
            const auto now = Clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (frame == 0) dt = 1.0f / 60.0f;
            // A long stall (window dragged, debugger) must not become one huge step.
            if (dt > 0.1f) dt = 0.1f;
            world->Step(session->FrameTime(*world, dt));
            const bool goOn = session->AfterStep(*world);
            if (!cl.screenshot.empty() && cl.frames >= 0 && frame + 1 == cl.frames)
                renderer.RequestScreenshot(cl.screenshot);
            renderer.Draw(*world);
            // Without vsync, do not spin faster than about 120 frames a second.
            const auto spent = Clock::now() - now;
            if (spent < std::chrono::milliseconds(8)) std::this_thread::sleep_for(std::chrono::milliseconds(8) - spent);
            if (!goOn) break;
        }
        code = session->End(*world, code);
        world->Quit();
    }
    SDL_Quit();
    return code;
#else
    std::fprintf(stderr, "starlane: built without a window; running headless instead.\n");
    return RunHeadless(cl);
#endif
}
