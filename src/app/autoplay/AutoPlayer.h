#pragma once
// Plays whole runs as a player would (`--autoplay`), through the same input as a person: in a
// run it steers with the "Vertical" axis (as a stick does) toward enemy ships and coins and away
// from enemy shots and asteroids in its lane, and presses the fire key while a target is in line.
// Around the runs it works the screens as a player with a mouse does, clicking their buttons
// (pointer events at the buttons' places): it skips the splash, watches the tally count and
// continues, watches the simulated advert when one is offered (the daily limit and the cooldown
// decide) or declines it, opens the daily chest when it is armed, buys the dearest ship it can
// afford and equips the best ship it owns in the hangar, and presses Play.
//
// Everything it decides comes from the game's state, never from the clock, so with the same seed
// and data it plays the same runs; only `wallMs` differs between two plays. What it feeds goes
// through the input like any source, so a recording of autoplay replays.
//
// A run that has not ended after the cap (`--run-cap`, minutes of play from Play) is ended as a
// player ends it: the pause key, then the pause screen's "Quit to menu"; its line says
// `"capped": true` and the session goes on to the next run. A run whose ship is already down
// at the cap ends by itself two seconds later, with its results.
//
// After each run it writes one JSON line (see RunLine), and at the end a summary line. When the
// game stops moving (no run started or ended for minutes of play) it gives up and says why
// (failure()), so a session always ends.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"

#include "host/InputEvent.h"

namespace host {
class World;
}

class FrontEnd;
class GameManager;
struct Widget;
struct Wave;

class AutoPlayer {
public:
    /// Frames of play in a cap of `minutes` (at least one frame).
    static int64_t CapFrames(double minutes);

    /// Plays `runs` runs and writes its lines to `out` (not owned; stdout by default); a run
    /// still going `runCap` frames after its start is ended through the pause screen.
    AutoPlayer(int runs, uint64_t seed, std::FILE* out = stdout,
               int64_t runCap = CapFrames(CommandLine::kDefaultRunCapMinutes));

    /// Once the game is booted.
    void Begin(host::World& world);
    /// Before every frame: the frame's input.
    void BeforeStep(host::World& world);
    /// After every frame: follows the game and acts between frames. False once the runs are played.
    bool AfterStep(host::World& world);
    /// Writes the summary line.
    void End(host::World& world);

    /// Why it stopped playing, empty while it plays on or once every run asked for is played:
    /// the game stopped moving, or it could not end a run at the cap.
    const std::string& failure() const { return failure_; }
    /// Why AfterStep said the session is over, in words: "the autoplayer had played its 3 runs",
    /// or failure().
    std::string stopReason() const;
    int runsWanted() const { return runsWanted_; }
    /// A run is under way (from Play to its results, or to the menu when capped).
    bool inRun() const { return inRun_; }

    struct Daily {
        std::string tag;
        float progress = 0.0f;
        float goal = 0.0f;
    };
    /// What one run came to.
    struct Run {
        int number = 0;
        std::string ship;
        int kills = 0;
        float distance = 0.0f;
        int coins = 0;          ///< coins picked up in the run
        int reward = 0;         ///< what the tally credited
        int tallyReward = -1;   ///< the tally's own total (its dump bar), −1 without a tally
        int advertCoins = 0;
        int chestCoins = 0;
        std::string bought;     ///< the ship bought after the run, if any
        int balance = 0;        ///< coins after everything between this run and the next
        std::vector<Daily> dailies;
        std::vector<std::string> waves;  ///< "pool:name" of every wave started, in order
        int64_t frames = 0;
        int64_t wallMs = 0;
        bool capped = false;    ///< ended by the autoplayer at the cap, through the pause screen
    };
    const std::vector<Run>& runs() const { return done_; }
    /// The line written for a run, without `wallMs` when `withWall` is false; `"capped": true`
    /// only on a capped run, so the line of a run that ended by itself is as it always was.
    static std::string RunLine(const Run& r, uint64_t seed, bool withWall = true);

private:
    void Fly(host::World& world);
    void Steer(host::World& world, float axis);
    void Fire(host::World& world, bool on);
    /// Decides the next press on the screens, between frames.
    void Screens(host::World& world);
    /// Clicks a widget: the pointer goes down on it before the next frame and up after it.
    bool Click(const Widget& w);
    void RunStarted(host::World& world);
    /// The run's counters as the run leaves them.
    void TakeCounters();
    void RunEnded(bool capped);
    /// Presses the next way to pause (the pause keys and buttons bound, then the focus loss);
    /// false when none is left.
    bool PressPause(host::World& world);
    void GiveUp(host::World& world, const std::string& why);
    /// Why it gives up when nothing moves on `screen`.
    std::string Stuck(int64_t frame, const char* screen) const;
    void RunDone(host::World& world);
    void NoteWave();
    std::string PoolOf(const Wave* w) const;

    int runsWanted_;
    uint64_t seed_;
    std::FILE* out_;
    int64_t runCap_;
    GameManager* gm_ = nullptr;
    FrontEnd* front_ = nullptr;

    // Input state, so only changes are fed.
    float steering_ = 0.0f;
    bool fireHeld_ = false;
    // A click under way: down before the next frame, up before the one after.
    enum class Press { None, Down, Up };
    Press press_ = Press::None;
    float pressX_ = 0.0f;
    float pressY_ = 0.0f;
    int idleFrames_ = 0;     ///< frames since the last press (a player's pace between clicks)
    int splashFrames_ = 0;

    // The run under way and what happened since it ended.
    bool inRun_ = false;       ///< from Play to the results
    bool between_ = false;     ///< from the results to the next Play
    bool hangarDone_ = false;
    bool chestDone_ = false;
    bool boughtTried_ = false;
    int resultsFrames_ = 0;
    int coinsAtResults_ = 0;
    int coinsBeforeChest_ = -1;
    Run current_;
    int lastWave_ = -1;
    int coinsBeforeEnd_ = 0;
    int64_t startFrame_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    std::chrono::steady_clock::time_point playStart_;
    std::vector<Run> done_;
    bool finished_ = false;
    std::string failure_;

    // Ending a run at the cap: pause, then Quit to menu.
    bool capping_ = false;     ///< the cap is reached; pausing
    bool quitClicked_ = false; ///< Quit to menu pressed on the pause screen
    int pauseWay_ = 0;         ///< the next way to pause to try
    int pauseWait_ = 0;        ///< frames since the last try
    bool releasePause_ = false;
    host::InputEvent pauseRelease_{};
    int64_t lastProgress_ = 0; ///< frame of the last run started or ended (the stall guard)
};
