#include "app/run/GameRunner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "app/autoplay/DemoRun.h"
#include "app/cli/CommandLine.h"
#include "app/data/GameData.h"
#include "app/scene/Boot.h"
#include "app/run/QuitSignal.h"
#include "app/run/ReplaySession.h"
#include "app/run/RunOutcome.h"
#include "app/run/StderrLogSink.h"
#include "app/ui/FrontEnd.h"
#include "core/GameManager.h"
#include "host/SceneManager.h"
#include "host/FixedStep.h"
#include "host/StoredSettings.h"
#include "host/AudioSystem.h"
#include "host/WavAudioBackend.h"
#include "host/World.h"

#ifdef STARLANE_HAS_SDL
#include "host/sdl/SdlSession.h"
#endif

namespace {

// Stored settings of the window, kept between launches.
constexpr const char* kFullscreenKey = "fullscreen";
constexpr const char* kWindowWidthKey = "window.width";
constexpr const char* kWindowHeightKey = "window.height";

/// The world with its log going to "starlane.log" in the data folder and to the terminal.
struct LoggedWorld {
    std::unique_ptr<host::World> world;
    StderrLogSink::Counts counts;
    std::FILE* file = nullptr;
    LoggedWorld() = default;
    LoggedWorld(const LoggedWorld&) = delete;
    LoggedWorld& operator=(const LoggedWorld&) = delete;
    ~LoggedWorld() {
        world.reset();
        if (file) std::fclose(file);
    }
};

void MakeWorld(const CommandLine& cl, LoggedWorld& out) {
    host::WorldConfig config;
    config.seed = cl.seed;
    config.dataDir = cl.dataDir;
    // The log file opens before the world, so the world's first lines (settings read) are in it.
    std::string error;
    out.file = StderrLogSink::OpenLogFile(config.dataDir.empty() ? host::DataFolder::DefaultPath() : config.dataDir, error);
    if (!out.file) std::fprintf(stderr, "starlane: no log file: %s\n", error.c_str());
    auto world = std::make_unique<host::World>(config);
    if (cl.today) world->calendar().Fix(*cl.today);
    StderrLogSink::Install(world->log(), {cl.verbose, &out.counts, out.file});
    out.world = std::move(world);
}

/// Whether the game asked to end (the menu's Quit, confirmed), or SIGHUP, SIGTERM or SIGINT came.
bool QuitRequested(host::World& world) {
    const FrontEnd* front = FrontEnd::Find(world);
    return (front && front->quitRequested()) || QuitSignal::Requested();
}

/// The frame whose picture --screenshot saves: --at-frame, else the last one.
int64_t ScreenshotFrame(const CommandLine& cl, int64_t frames) {
    if (cl.screenshot.empty()) return -1;
    return cl.atFrame > 0 ? cl.atFrame : frames;
}

}  // namespace

int GameRunner::RunHeadless(const CommandLine& given) {
    int code = 0;
    const std::unique_ptr<ReplaySession> session = ReplaySession::Open(given, code);
    if (!session) return code;
    const CommandLine& cl = session->commandLine();
    bool failed = false;
    const std::unique_ptr<GameData> data = Boot::LoadData(cl, failed);
    if (failed) return 1;
    const int64_t frames = cl.frames < 0 ? 600 : cl.frames;
    const int64_t shotAt = ScreenshotFrame(cl, frames);
#ifdef STARLANE_HAS_SDL
    // A screenshot is drawn by SDL's software renderer into memory: no window, no display.
    std::unique_ptr<host::SdlSession> canvas;
    if (shotAt > 0) {
        std::string error;
        host::SdlSession::Options options;
        options.headless = true;
        canvas = host::SdlSession::Open(options, error);
        if (!canvas) {
            std::fprintf(stderr, "starlane: cannot draw the screenshot: %s\n", error.c_str());
            return 1;
        }
    }
#else
    if (shotAt > 0) {
        std::fprintf(stderr, "starlane: built without SDL2, so it cannot draw a screenshot\n");
        return 1;
    }
#endif
    LoggedWorld lw;
    MakeWorld(cl, lw);
    host::World& world = *lw.world;
    QuitSignal::Install();
    host::WavAudioBackend* wavOut = nullptr;  // owned by the world's audio
    if (!cl.audioOut.empty()) {
        std::string error;
        auto wav = std::make_unique<host::WavAudioBackend>(cl.audioOut, &error);
        if (!wav->ok()) {
            std::fprintf(stderr, "starlane: --audio-out: %s\n", error.c_str());
            return 1;
        }
        wavOut = wav.get();
        world.audio().SetBackend(std::move(wav));
    }
    session->Prepare(world);
    Boot::Start(world, data.get(), !session->feedsInput());
    // A recording holds the music from its first frame, the same on every run.
    if (!cl.audioOut.empty()) world.audio().WaitForPendingClips();
    session->Begin(world);
    int64_t ran = 0;
    while (ran < frames) {
        session->BeforeStep(world);
        world.Step();
        ++ran;
#ifdef STARLANE_HAS_SDL
        if (ran == shotAt) {
            canvas->Draw(world);
            std::string error;
            if (!canvas->SaveScreenshot(cl.screenshot, error)) {
                std::fprintf(stderr, "starlane: --screenshot: %s\n", error.c_str());
                code = 1;
            }
        }
#endif
        if (!session->AfterStep(world) || QuitRequested(world)) break;
    }
    code = session->End(world, code);
    world.Quit();
    if (std::string error; wavOut && !wavOut->Finish(&error)) {
        std::fprintf(stderr, "starlane: --audio-out: %s\n", error.c_str());
        code = code ? code : 1;
    }
    if (session->printsSummary()) return code;
    char game[160] = "";
    if (const DemoRun* run = DemoRun::Find(world))
        std::snprintf(game, sizeof game, ", %d runs, score %d, %d kills, %d coins", run->runs(), run->totalScore(),
                      run->totalKills(), run->totalCoins());
    std::printf("starlane headless: %lld frames, %.2f s of game time, seed %llu, %zu objects%s, "
                "%d warnings, %d errors%s\n",
                static_cast<long long>(ran), static_cast<double>(world.time().time()),
                static_cast<unsigned long long>(cl.seed), world.objects().size(), game, lw.counts.warnings,
                lw.counts.errors, RunOutcome::SummaryWords(world).c_str());
    return code != 0 ? code : RunOutcome::ExitCode(world);
}

int GameRunner::RunWindow(const CommandLine& given) {
#ifdef STARLANE_HAS_SDL
    int code = 0;
    const std::unique_ptr<ReplaySession> session = ReplaySession::Open(given, code);
    if (!session) return code;
    const CommandLine& cl = session->commandLine();
    bool failed = false;
    const std::unique_ptr<GameData> data = Boot::LoadData(cl, failed);
    if (failed) return 1;
    LoggedWorld lw;
    MakeWorld(cl, lw);
    host::World& world = *lw.world;
    host::StoredSettings& settings = world.settings();

    host::SdlSession::Options options;
    options.appId = STARLANE_APP_ID;
    options.icon = Boot::IconFile(cl);
    options.fullscreen = settings.GetFloat(kFullscreenKey) != 0.0f;
    if (settings.HasKey(kWindowWidthKey)) options.width = static_cast<int>(settings.GetFloat(kWindowWidthKey));
    if (settings.HasKey(kWindowHeightKey)) options.height = static_cast<int>(settings.GetFloat(kWindowHeightKey));
    std::string error;
    std::unique_ptr<host::SdlSession> sdl = host::SdlSession::Open(options, error);
    if (!sdl) {
        std::fprintf(stderr, "starlane: no display available (%s); running headless instead.\n", error.c_str());
        lw.world.reset();
        return RunHeadless(given);
    }
    sdl->AttachAudio(world);
    QuitSignal::Install();  // after SDL's start-up, whose own handlers only queue a quit event
    session->Prepare(world);
    Boot::Start(world, data.get(), cl.autopilot && !session->feedsInput());
    if (!sdl->PreloadArt(world, error)) {
        std::fprintf(stderr, "starlane: bad art: %s\n", error.c_str());
        return 1;
    }
    session->Begin(world);

    // The game steps 60 times a second of real time whatever the display's rate; the display
    // shows the latest state each time it refreshes.
    host::FixedStep clock;
    double last = sdl->Seconds();
    int64_t ran = 0;
    const int64_t shotAt = ScreenshotFrame(cl, cl.frames);
    bool goOn = true;
    while (goOn && (cl.frames < 0 || ran < cl.frames)) {
        const host::SdlSession::Events events = sdl->Poll(world);
        if (events.quit) break;
        if (events.fullscreenChanged) settings.SetFloat(kFullscreenKey, sdl->fullscreen() ? 1.0f : 0.0f);
        // The settings screen switches fullscreen through the stored settings.
        const bool wantFullscreen = settings.GetFloat(kFullscreenKey) != 0.0f;
        if (wantFullscreen != sdl->fullscreen()) sdl->SetFullscreen(wantFullscreen);
        const double now = sdl->Seconds();
        int steps = ran == 0 ? 1 : clock.Add(now - last);
        last = now;
        for (; steps > 0 && goOn && (cl.frames < 0 || ran < cl.frames); --steps) {
            session->BeforeStep(world);
            world.Step(clock.step());
            ++ran;
            goOn = session->AfterStep(world) && !QuitRequested(world);
            if (ran == shotAt) {
                sdl->Draw(world);
                if (!sdl->SaveScreenshot(cl.screenshot, error)) {
                    std::fprintf(stderr, "starlane: --screenshot: %s\n", error.c_str());
                    code = 1;
                }
            }
        }
        sdl->Draw(world);
        // Without vsync, do not spin faster than about 250 frames a second.
        const double spent = sdl->Seconds() - now;
        if (spent < 0.004) std::this_thread::sleep_for(std::chrono::duration<double>(0.004 - spent));
    }
    if (sdl->windowWidth() > 0) {
        settings.SetFloat(kWindowWidthKey, static_cast<float>(sdl->windowWidth()));
        settings.SetFloat(kWindowHeightKey, static_cast<float>(sdl->windowHeight()));
    }
    settings.SetFloat(kFullscreenKey, sdl->fullscreen() ? 1.0f : 0.0f);
    code = session->End(world, code);
    world.Quit();
    if (const int outcome = RunOutcome::Report(world); code == 0) code = outcome;
    lw.world.reset();  // the world and its sound device go before SDL does
    return code;
#else
    std::fprintf(stderr, "starlane: built without a window; running headless instead.\n");
    return RunHeadless(given);
#endif
}
