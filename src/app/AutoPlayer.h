#pragma once
// Plays whole runs as a player would (`--autoplay`), through the same input as a person: in a
// run it steers with the "Vertical" axis (as a stick does) toward enemy ships and coins and away
// from enemy shots and asteroids in its lane, and presses the fire key while a target is in line.
// Between runs it goes through what the game shows after a run: the tally (whose reward it
// reads), the advert offer (it watches the simulated advert while the daily limit and the
// cooldown allow), the chest (opened when armed), and the hangar (it buys the dearest ship it can
// afford and equips the best ship it owns), then starts the next run.
//
// Where the game has no screen for a step yet, it drives the game manager's (and the store's)
// public operations the screen's controls would call, between frames. Everything it decides
// comes from the game's state, never from the clock, so with the same seed and data it plays
// the same runs; only `wallMs` differs between two plays.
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

class AdManager;
class AutoRun;
class GameManager;
class StoreMk2;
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
    enum class Stage { Start, Flying, Ending, Watching, Menu, Done };

    void Fly(host::World& world);
    void Steer(host::World& world, float axis);
    void Fire(host::World& world, bool on);
    void StartRun(host::World& world);
    void FinishRun(host::World& world);
    void AfterAdvert(host::World& world);
    void Hangar(host::World& world);
    void NoteWave();
    std::string PoolOf(const Wave* w) const;

    int runsWanted_;
    uint64_t seed_;
    std::FILE* out_;
    Stage stage_ = Stage::Start;
    GameManager* gm_ = nullptr;
    AutoRun* run_ = nullptr;
    AdManager* ads_ = nullptr;
    StoreMk2* store_ = nullptr;

    // Input state, so only changes are fed.
    float steering_ = 0.0f;
    bool fireHeld_ = false;
    bool wantFire_ = false;
    float wantSteer_ = 0.0f;

    Run current_;
    int lastWave_ = -1;
    int coinsBeforeEnd_ = 0;
    int waitFrames_ = 0;
    int64_t startFrame_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    std::chrono::steady_clock::time_point playStart_;
    std::vector<Run> done_;
};
