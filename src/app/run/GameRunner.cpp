#include "app/run/GameRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "app/ui/ScreenBuilder.h"
#include "core/GameManager.h"
#include "host/SceneManager.h"
#include "host/Text.h"
#include "host/FixedStep.h"
#include "host/FramePacer.h"
#include "host/Log.h"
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

#ifdef STARLANE_HAS_SDL
/// The window's size when none is stored, or the stored one cannot be used.
const host::SdlSession::Options kDefaultWindow;

/// The stored window size into `options` when it can be used: both sides stored, whole numbers
/// from the window's least size to SdlSession::kMaxSide. Otherwise a warning, `options` keeps
/// the default, and false: the caller stores the size the window opens at in its place.
bool StoredWindowSize(const host::StoredSettings& settings, host::Log& log, host::SdlSession::Options& options) {
    const bool hasWidth = settings.HasKey(kWindowWidthKey), hasHeight = settings.HasKey(kWindowHeightKey);
    if (!hasWidth && !hasHeight) return true;
    const float w = settings.GetFloat(kWindowWidthKey, -1.0f), h = settings.GetFloat(kWindowHeightKey, -1.0f);
    const auto usable = [](float v, int least) {
        return v >= static_cast<float>(least) && v <= static_cast<float>(host::SdlSession::kMaxSide) && v == std::floor(v);
    };
    if (usable(w, host::SdlSession::kMinWidth) && usable(h, host::SdlSession::kMinHeight)) {
        options.width = static_cast<int>(w);
        options.height = static_cast<int>(h);
        return true;
    }
    char stored[96];
    std::snprintf(stored, sizeof stored, "%gx%g", static_cast<double>(w), static_cast<double>(h));
    log.Warning(std::string("The window size ") + (hasWidth && hasHeight ? stored : "(one side only)") +
                " stored in settings.json cannot be used (each side a whole number of pixels, " +
                std::to_string(host::SdlSession::kMinWidth) + "x" + std::to_string(host::SdlSession::kMinHeight) +
                " to " + std::to_string(host::SdlSession::kMaxSide) + "x" + std::to_string(host::SdlSession::kMaxSide) +
                "); the window opens at " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                " and that size is stored instead.");
    return false;
}
#endif

/// The world with its log going to "starlane.log" in the data folder and to the terminal.
struct LoggedWorld {
    std::unique_ptr<host::World> world;
    StderrLogSink::Counts counts;
    std::FILE* file = nullptr;
    std::string folder;  ///< where the log file is
    LoggedWorld() = default;
    LoggedWorld(const LoggedWorld&) = delete;
    LoggedWorld& operator=(const LoggedWorld&) = delete;
    ~LoggedWorld() {
        world.reset();
        if (!file) return;
        // The log is written to the end too: a full disk is said, though the run goes on to its end.
        const bool whole = std::ferror(file) == 0;
        if (std::fclose(file) != 0 || !whole)
            std::fprintf(stderr, "starlane: the log %s/starlane.log could not be written whole\n", folder.c_str());
    }
};

/// The world of a run on `data` (null for the test card), whose loading notes go to its log.
void MakeWorld(const CommandLine& cl, const GameData* data, LoggedWorld& out) {
    host::WorldConfig config;
    config.seed = cl.seed;
    config.dataDir = cl.dataDir;
    // The log file opens before the world, so the world's first lines (settings read) are in it.
    std::string error;
    out.folder = config.dataDir.empty() ? host::DataFolder::DefaultPath() : config.dataDir;
    out.file = StderrLogSink::OpenLogFile(out.folder, error);
    if (!out.file) std::fprintf(stderr, "starlane: no log file: %s\n", error.c_str());
    auto world = std::make_unique<host::World>(config);
    if (cl.today) world->calendar().Fix(*cl.today);
    StderrLogSink::Install(world->log(), {cl.verbose, &out.counts, out.file});
    if (data)
        for (const std::string& note : data->warnings) world->log().Warning(note);
    out.world = std::move(world);
}

/// Whether the game asked to end (the menu's Quit, confirmed), or SIGHUP, SIGTERM or SIGINT came.
bool QuitRequested(host::World& world, host::GameObject*& frontObject) {
    // The front end's object is looked up by name once, and again only once it is gone (a scene
    // load): a scan of every object by name each frame is not free.
    if (!world.Exists(frontObject)) {
        FrontEnd* found = FrontEnd::Find(world);
        frontObject = found ? &found->gameObject() : nullptr;
    }
    const FrontEnd* front = frontObject ? frontObject->GetComponent<FrontEnd>() : nullptr;
    return (front && front->quitRequested()) || QuitSignal::Requested();
}

/// Why the game asked to end, in the words of the messages about what a run did not deliver.
std::string QuitReason(host::World& world) {
    if (QuitSignal::Requested()) return std::string(QuitSignal::Name()) + " stopped it";
    (void)world;
    return "the game was quit from the menu";
}

/// Why a loop that ran all its frames ended.
std::string FramesReason(const CommandLine& given, const CommandLine& cl, int64_t frames) {
    if (!cl.replay.empty()) return "the recording ends there";
    if (given.frames >= 0) return "--frames " + std::to_string(frames) + " ran out";
    return "the headless default of " + std::to_string(frames) + " frames ran out; --frames N runs longer";
}

/// A screenshot of --at-frame that the run never reached: says so and gives the exit code.
int MissedScreenshot(const CommandLine& cl, int64_t ran, const std::string& why) {
    std::fprintf(stderr, "starlane: no screenshot written to %s: the run ended at frame %lld, before --at-frame %lld (%s)\n",
                 cl.screenshot.c_str(), static_cast<long long>(ran), static_cast<long long>(cl.atFrame), why.c_str());
    return RunOutcome::Shortfall();
}

}  // namespace

int GameRunner::RunHeadless(const CommandLine& asked) {
    // A window run without a display comes here too, and runs as any headless run does.
    CommandLine given = asked;
    given.headless = true;
    int code = 0;
    const std::unique_ptr<ReplaySession> session = ReplaySession::Open(given, code);
    if (!session) return code;
    const CommandLine& cl = session->commandLine();
    bool failed = false;
    const std::unique_ptr<GameData> data = Boot::LoadData(cl, failed);
    if (failed) return 1;
    const int64_t frames = cl.frames < 0 ? 600 : cl.frames;
    const bool wantShot = !cl.screenshot.empty();
#ifdef STARLANE_HAS_SDL
    // A screenshot is drawn by SDL's software renderer into memory: no window, no display.
    std::unique_ptr<host::SdlSession> canvas;
    if (wantShot) {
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
    if (wantShot) {
        std::fprintf(stderr, "starlane: built without SDL2, so it cannot draw a screenshot\n");
        return 1;
    }
#endif
    LoggedWorld lw;
    MakeWorld(cl, data.get(), lw);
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
    Boot::Start(world, data.get(), !session->feedsInput(), cl.developer);
    // A recording holds the music from its first frame, the same on every run.
    if (!cl.audioOut.empty()) world.audio().WaitForPendingClips();
    session->Begin(world);
    const auto shoot = [&] {
#ifdef STARLANE_HAS_SDL
        canvas->Draw(world);
        std::string error;
        if (!canvas->SaveScreenshot(cl.screenshot, error)) {
            std::fprintf(stderr, "starlane: --screenshot: %s\n", error.c_str());
            code = 1;
        }
#endif
    };
    int64_t ran = 0;
    host::GameObject* frontObject = nullptr;  // the front end's, once found
    std::string stoppedBy;  // why the loop ended, for what it did not deliver
    while (ran < frames) {
        session->BeforeStep(world);
        world.Step();
        ++ran;
        if (wantShot && ran == cl.atFrame) shoot();
        if (!session->AfterStep(world)) {
            stoppedBy = session->stopReason();
            break;
        }
        if (QuitRequested(world, frontObject)) {
            stoppedBy = QuitReason(world);
            break;
        }
    }
    if (stoppedBy.empty()) stoppedBy = FramesReason(given, cl, frames);
    // Without --at-frame the picture is of the last frame that ran, however the run ended.
    if (wantShot && cl.atFrame < 0) shoot();
    if (wantShot && cl.atFrame > ran) {
        if (const int missed = MissedScreenshot(cl, ran, stoppedBy); code == 0) code = missed;
    }
    code = session->End(world, code, stoppedBy);
    world.Quit();
    if (std::string error; wavOut && !wavOut->Finish(&error)) {
        std::fprintf(stderr, "starlane: --audio-out: %s\n", error.c_str());
        code = code ? code : 1;
    }
    // Autoplay's summary is its own JSON line: failed saves and a quit signal are said on stderr,
    // and give the exit code as they do for any run.
    if (session->printsSummary()) {
        const int outcome = RunOutcome::Report(world);
        return code != 0 ? code : outcome;
    }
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

#ifdef STARLANE_HAS_SDL
namespace {

/// One game in the window: the player's world from its start (the splash, or straight to the menu
/// when `atMenu`) to its end. Opens the window first when `sdl` is null. `chosen` gets the kept
/// run the player chose to watch, which ends the game so that the caller plays it back.
int PlayInWindow(const CommandLine& given, std::unique_ptr<host::SdlSession>& sdl, bool atMenu, std::string& chosen) {
    int code = 0;
    const std::unique_ptr<ReplaySession> session = ReplaySession::Open(given, code);
    if (!session) return code;
    const CommandLine& cl = session->commandLine();
    bool failed = false;
    const std::unique_ptr<GameData> data = Boot::LoadData(cl, failed);
    if (failed) return 1;
    LoggedWorld lw;
    MakeWorld(cl, data.get(), lw);
    host::World& world = *lw.world;
    host::StoredSettings& settings = world.settings();

    std::string error;
    bool replaceSize = false;
    // The window opens once, for the first game; a game after a watched replay reuses it.
    if (!sdl) {
        host::SdlSession::Options options;
        options.appId = STARLANE_APP_ID;
        options.icon = Boot::IconFile(cl);
        options.fullscreen = settings.GetFloat(kFullscreenKey) != 0.0f;
        replaceSize = !StoredWindowSize(settings, world.log(), options);
        sdl = host::SdlSession::Open(options, error);
        if (!sdl && !replaceSize && (options.width != kDefaultWindow.width || options.height != kDefaultWindow.height)) {
            // A size the display will not give: once more at the default size before giving up.
            world.log().Warning("The window could not open at the stored size " + std::to_string(options.width) + "x" +
                                std::to_string(options.height) + " (" + error + "); it opens at " +
                                std::to_string(kDefaultWindow.width) + "x" + std::to_string(kDefaultWindow.height) +
                                " instead.");
            options.width = kDefaultWindow.width;
            options.height = kDefaultWindow.height;
            replaceSize = true;
            sdl = host::SdlSession::Open(options, error);
        }
        if (!sdl) {
            std::fprintf(stderr, "starlane: no display available (%s); running headless instead.\n", error.c_str());
            lw.world.reset();
            return GameRunner::RunHeadless(given);
        }
    }
    if (replaceSize && sdl->windowWidth() > 0) {
        settings.SetFloat(kWindowWidthKey, static_cast<float>(sdl->windowWidth()));
        settings.SetFloat(kWindowHeightKey, static_cast<float>(sdl->windowHeight()));
    }
    sdl->AttachAudio(world);
    world.log().Info("Window: drawn by SDL's " + sdl->rendererName() + " renderer.");
    QuitSignal::Install();  // after SDL's start-up, whose own handlers only queue a quit event
    session->Prepare(world);
    if (atMenu) Boot::StartAtMenu(world, data.get(), cl.developer);
    else Boot::Start(world, data.get(), cl.autopilot && !session->feedsInput(), cl.developer);
    if (!sdl->PreloadArt(world, error)) {
        std::fprintf(stderr, "starlane: bad art: %s\n", error.c_str());
        return 1;
    }
    session->Begin(world);

    // The game steps 60 times a second of real time whatever the display's rate. A frame runs the
    // steps that have fallen due and shows the result: at most at the player's frame rate (the
    // display's own by default), only when the picture changed (a still menu or pause screen is
    // looked at, not drawn again; it is redrawn every kRestingRedraw seconds all the same), and
    // not at all while the window is minimised or hidden. Between frames the loop sleeps until
    // the next frame and the next step are due, on deadlines that late wake-ups do not shift.
    constexpr double kRestingRedraw = 0.5;
    host::FixedStep clock;
    host::FramePacer pacer;
    const double started = sdl->Seconds();
    double last = started;
    double lastDrawn = started;
    bool redraw = true;  // the first frame, and after the window was exposed or resized
    int64_t ran = 0;
    host::GameObject* frontObject = nullptr;  // the front end's, once found
    int64_t pictures = 0;
    const bool wantShot = !cl.screenshot.empty();
    const auto shoot = [&] {
        sdl->Draw(world);
        if (!sdl->SaveScreenshot(cl.screenshot, error)) {
            std::fprintf(stderr, "starlane: --screenshot: %s\n", error.c_str());
            code = 1;
        }
    };
    std::string stoppedBy;  // why the loop ended, for what it did not deliver
    bool goOn = true;
    while (goOn && (cl.frames < 0 || ran < cl.frames)) {
        const host::SdlSession::Events events = sdl->Poll(world);
        if (events.quit) {
            stoppedBy = QuitSignal::Requested() ? QuitReason(world) : "the window was closed";
            break;
        }
        redraw = redraw || events.redraw;
        if (events.fullscreenChanged) settings.SetFloat(kFullscreenKey, sdl->fullscreen() ? 1.0f : 0.0f);
        // The settings screen switches fullscreen and sets the frame rate through the stored settings.
        const bool wantFullscreen = settings.GetFloat(kFullscreenKey) != 0.0f;
        if (wantFullscreen != sdl->fullscreen()) {
            sdl->SetFullscreen(wantFullscreen);
            redraw = true;
        }
        world.screen().refreshRate = sdl->RefreshRate();
        pacer.SetRate(host::FrameRateSetting::FramesPerSecond(settings.GetFloat(host::FrameRateSetting::kSettingKey),
                                                              sdl->RefreshRate()));
        const double now = sdl->Seconds();
        int steps = ran == 0 ? 1 : clock.Add(now - last);
        last = now;
        const bool stepped = steps > 0;
        for (; steps > 0 && goOn && (cl.frames < 0 || ran < cl.frames); --steps) {
            session->BeforeStep(world);
            world.Step(clock.step());
            ++ran;
            if (wantShot && ran == cl.atFrame) shoot();
            if (!session->AfterStep(world)) {
                stoppedBy = session->stopReason();
                goOn = false;
            } else if (QuitRequested(world, frontObject)) {
                stoppedBy = QuitReason(world);
                goOn = false;
            } else if (const FrontEnd* front = FrontEnd::Find(world); front && !front->replayChosen().empty()) {
                chosen = front->replayChosen();
                stoppedBy = "a replay was chosen";
                goOn = false;
            }
        }
        bool drew = false;
        if (sdl->visible()) {
            const bool resting = now - lastDrawn >= kRestingRedraw;
            if (stepped || redraw || resting) drew = sdl->Draw(world, !redraw && !resting);
            if (drew) {
                ++pictures;
                lastDrawn = now;
                redraw = false;
            }
        }
        // Nothing to do before the next step falls due, nor, after a picture, before the next
        // frame's deadline.
        const double stepDue = last + static_cast<double>(clock.step()) - clock.carried();
        const double wake = drew ? std::max(pacer.NextFrame(sdl->Seconds()), stepDue) : stepDue;
        const double wait = wake - sdl->Seconds();
        if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    const double seconds = sdl->Seconds() - started;
    char limit[32] = "none";
    if (pacer.rate() > 0.0) std::snprintf(limit, sizeof limit, "%g a second", pacer.rate());
    char line[200];
    std::snprintf(line, sizeof line, "Window: %lld steps and %lld pictures in %.1f s (%.1f pictures a second; frame limit %s, display %d Hz).",
                  static_cast<long long>(ran), static_cast<long long>(pictures), seconds,
                  seconds > 0.0 ? static_cast<double>(pictures) / seconds : 0.0, limit, sdl->RefreshRate());
    world.log().Info(line);
    if (sdl->windowWidth() > 0) {
        settings.SetFloat(kWindowWidthKey, static_cast<float>(sdl->windowWidth()));
        settings.SetFloat(kWindowHeightKey, static_cast<float>(sdl->windowHeight()));
    }
    settings.SetFloat(kFullscreenKey, sdl->fullscreen() ? 1.0f : 0.0f);
    if (stoppedBy.empty()) stoppedBy = FramesReason(given, cl, ran);
    if (wantShot && cl.atFrame < 0) shoot();
    if (wantShot && cl.atFrame > ran) {
        if (const int missed = MissedScreenshot(cl, ran, stoppedBy); code == 0) code = missed;
    }
    code = session->End(world, code, stoppedBy);
    world.Quit();
    if (const int outcome = RunOutcome::Report(world); code == 0) code = outcome;
    lw.world.reset();  // the world and its sound device go before SDL does
    return code;
}

/// The person's keys while a replay plays (the replay's own input is all the game hears).
struct ViewerKeys : host::InputObserver {
    bool pause = false, faster = false, back = false;
    void OnInputEvent(int64_t /*frame*/, const host::InputEvent& e) override {
        using host::Key;
        using host::PadButton;
        using Type = host::InputEvent::Type;
        if (e.type == Type::KeyDown) {
            if (e.key == Key::Space || e.key == Key::P || e.key == Key::Return) pause = true;
            if (e.key == Key::Tab || e.key == Key::Right || e.key == Key::F) faster = true;
            if (e.key == Key::Escape || e.key == Key::Backspace) back = true;
        } else if (e.type == Type::ButtonDown) {
            if (e.button == PadButton::A || e.button == PadButton::Start) pause = true;
            if (e.button == PadButton::RightShoulder || e.button == PadButton::LeftShoulder ||
                e.button == PadButton::X)
                faster = true;
            if (e.button == PadButton::B || e.button == PadButton::Back) back = true;
        } else if (e.type == Type::PointerDown && e.pointer == 0) {
            // The mouse: the overlay's Back and Speed corners, a click elsewhere pauses.
            if (e.y < 70.0f && e.x >= 1100.0f) back = true;
            else if (e.y < 70.0f && e.x >= 900.0f) faster = true;
            else pause = true;
        }
    }
};

/// Plays a kept run back in the window, in the game's own view, from the frame its run started
/// on (what came before runs unseen and unheard). Space, A or a click pauses and goes on; Tab, a
/// shoulder button or the Speed corner steps through 1x, 2x and 4x; Escape, B or the Back corner
/// returns, as does the end of the run. The replay plays in a scratch folder of its own, so the
/// player's save and records stay as they were. False when the window was closed meanwhile.
bool WatchInWindow(const CommandLine& given, host::SdlSession& sdl, const std::string& path) {
    CommandLine cl = given;
    cl.replay = path;
    cl.verify = false;
    cl.record.clear();
    cl.inputScript.clear();
    cl.autoplay = cl.autopilot = cl.runsGiven = cl.runCapGiven = false;
    cl.frames = -1;
    cl.screenshot.clear();
    cl.audioOut.clear();
    int code = 0;
    const std::unique_ptr<ReplaySession> session = ReplaySession::Open(cl, code);
    if (!session) return true;
    const CommandLine& rc = session->commandLine();
    bool failed = false;
    const std::unique_ptr<GameData> data = Boot::LoadData(rc, failed);
    if (failed || !data) return true;
    LoggedWorld lw;
    MakeWorld(rc, data.get(), lw);
    host::World& world = *lw.world;
    session->Prepare(world);
    Boot::Start(world, data.get(), false, rc.developer);
    std::string error;
    if (!sdl.PreloadArt(world, error)) {
        std::fprintf(stderr, "starlane: bad art: %s\n", error.c_str());
        return true;
    }
    session->Begin(world);
    const ReplayFile* file = session->replay();
    const int64_t start = file && file->run ? file->run->start : 1;
    bool goOn = true;
    while (goOn && world.time().frameCount() + 1 < start) {
        session->BeforeStep(world);
        world.Step();
        goOn = session->AfterStep(world);
    }
    sdl.AttachAudio(world);
    const BuiltScreen overlay = BuildScreen(world, data->layouts.Screen("viewer"));
    ViewerKeys keys;
    world.input().SetDroppedObserver(&keys);
    const std::string about = file && file->run ? "  " + file->run->ship + ", " + file->run->when : std::string();
    host::FixedStep clock;
    double last = sdl.Seconds();
    int speed = 1;
    bool paused = false;
    bool closed = false;
    double endedAt = -1.0;
    std::string status;
    while (!keys.back) {
        const host::SdlSession::Events events = sdl.Poll(world);
        if (events.quit) {
            closed = true;
            break;
        }
        if (keys.pause) paused = !paused;
        if (keys.faster) speed = speed == 1 ? 2 : speed == 2 ? 4 : 1;
        keys.pause = keys.faster = false;
        const std::string now = !goOn ? "End of the replay" + about
                                      : std::string(paused ? "REPLAY  paused" : "REPLAY  ") +
                                            (paused ? "" : std::to_string(speed) + "x") + about;
        if (now != status) {
            status = now;
            if (host::Text* text = overlay.Get("status").text) text->SetText(status);
        }
        const double t = sdl.Seconds();
        int steps = clock.Add((t - last) * (paused || !goOn ? 0.0 : speed));
        last = t;
        for (; steps > 0 && goOn; --steps) {
            session->BeforeStep(world);
            world.Step(clock.step());
            goOn = session->AfterStep(world);
        }
        if (!goOn && endedAt < 0.0) endedAt = t;
        if (endedAt >= 0.0 && t - endedAt > 3.0) break;  // the end stays up a moment
        if (sdl.visible()) sdl.Draw(world);
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    world.input().SetDroppedObserver(nullptr);
    session->End(world, 0);
    world.Quit();
    lw.world.reset();  // the world and its sound device go before SDL does
    return !closed;
}

}  // namespace
#endif

int GameRunner::RunWindow(const CommandLine& given) {
#ifdef STARLANE_HAS_SDL
    std::unique_ptr<host::SdlSession> sdl;
    CommandLine cl = given;
    for (bool atMenu = false;; atMenu = true) {
        std::string chosen;
        const int code = PlayInWindow(cl, sdl, atMenu, chosen);
        if (chosen.empty() || !sdl) return code;
        if (!WatchInWindow(given, *sdl, chosen)) return code;
        // Back at the menu, the player's own: a recording of the first game is complete and stays
        // as it is, and a script has done its part.
        cl.record.clear();
        cl.inputScript.clear();
    }
#else
    std::fprintf(stderr, "starlane: built without a window; running headless instead.\n");
    return RunHeadless(given);
#endif
}
