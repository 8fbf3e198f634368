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
// After each run it writes one JSON line (see RunLine), and at the end a summary line.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace host {
class World;
}

class FrontEnd;
class GameManager;
struct Widget;
struct Wave;

class AutoPlayer {
public:
    /// Plays `runs` runs and writes its lines to `out` (not owned; stdout by default).
    AutoPlayer(int runs, uint64_t seed, std::FILE* out = stdout);

    /// Once the game is booted.
    void Begin(host::World& world);
    /// Before every frame: the frame's input.
    void BeforeStep(host::World& world);
    /// After every frame: follows the game and acts between frames. False once the runs are played.
    bool AfterStep(host::World& world);
    /// Writes the summary line.
    void End(host::World& world);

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
    };
    const std::vector<Run>& runs() const { return done_; }
    /// The line written for a run, without `wallMs` when `withWall` is false.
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
    void RunEnded();
    void RunDone(host::World& world);
    void NoteWave();
    std::string PoolOf(const Wave* w) const;

    int runsWanted_;
    uint64_t seed_;
    std::FILE* out_;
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
};
