#pragma once
// What a game run does with input besides the player's own: an input script (`--input-script`),
// a recording (`--record`), a replay (`--replay`, checked with `--verify`) and the autoplayer
// (`--autoplay`). The runner opens a session from its command line before it makes the world,
// calls Prepare once the world is made and Begin once the game is booted; BeforeStep before every
// frame, AfterStep after it, and End when the loop is over. Frames run at the fixed step.
//
// A replay runs in a scratch data folder filled with the files the recording started from, so it
// starts from the same progress and never touches the player's own. A headless run (the fallback
// of a window run without a display too) that is given no data folder, by --data-dir or
// $STARLANE_DATA_DIR, plays in an empty scratch folder as a new player: it never writes the
// player's save or settings. The folders go with the session (app/run/ScratchFolder.h), and
// opening a session removes those that runs killed before their end left behind.
// A window run, autoplay and --record keep the player's runs and bests (RunKeeper); plain
// headless runs and replays keep neither.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/cli/CommandLine.h"
#include "app/autoplay/InputScript.h"
#include "app/autoplay/ReplayFile.h"
#include "app/run/RunKeeper.h"
#include "app/run/ScratchFolder.h"
#include "host/Input.h"

namespace host {
class World;
}

class AutoPlayer;

class ReplaySession : public host::InputObserver {
public:
    /// Reads the files the command line names and checks that the flags go together. On a
    /// fault prints what is wrong to stderr, sets `exitCode` (2: bad usage, a bad file, or a
    /// replay of other designer data or another format) and returns null.
    static std::unique_ptr<ReplaySession> Open(const CommandLine& cl, int& exitCode);
    ~ReplaySession() override;
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    /// The command line the run goes by: a replay's seed, scratch data folder and frame count
    /// replace the given ones; autoplay runs until its runs are done.
    const CommandLine& commandLine() const { return cl_; }
    /// Whether a script, a replay or the autoplayer feeds the game's input, so the demo pilot
    /// should not fly too.
    bool feedsInput() const { return script_.has_value() || replay_.has_value() || autoPlayer_ != nullptr; }
    /// Whether the session prints the run's summary itself (autoplay's JSON lines).
    bool printsSummary() const { return autoPlayer_ != nullptr; }
    /// The replay played back, or null.
    const ReplayFile* replay() const { return replay_ ? &*replay_ : nullptr; }

    /// After the world is made, before the game boots: the replay's date, the recording's header.
    void Prepare(host::World& world);
    /// After the game booted.
    void Begin(host::World& world);
    /// Before every frame: feeds the events due.
    void BeforeStep(host::World& world);
    /// After every frame. False: the run is over (a replay came to its end or went astray, the
    /// autoplayer has played its runs).
    bool AfterStep(host::World& world);
    /// Why AfterStep said the run is over, in words for what the run did not deliver ("the
    /// autoplayer had played its 3 runs").
    std::string stopReason() const;
    /// After the loop (before the world quits); `stoppedBy` says why the loop ended. Returns the
    /// run's exit code: `code` if all went well, 1 when a replay did not verify, the recording
    /// could not be written or the autoplayer played fewer runs than asked (each said on
    /// stderr, with `stoppedBy`). The session lets go of the world here; until then the world
    /// must outlive it.
    int End(host::World& world, int code, const std::string& stoppedBy = {});

    void OnInputEvent(int64_t frame, const host::InputEvent& event) override;

private:
    explicit ReplaySession(CommandLine cl);
    bool SetUpReplay(int& exitCode);
    bool SetUpRecording(int& exitCode);

    CommandLine cl_;
    std::string designerData_;  ///< the designer data folder the run reads
    uint64_t dataHash_ = 0;
    std::optional<InputScript> script_;
    std::optional<ReplayFile> replay_;
    size_t nextReplayed_ = 0;
    bool verify_ = false;
    bool diverged_ = false;
    int checksPassed_ = 0;
    ScratchFolder scratch_;  ///< a replay's or a headless run's own data folder, removed with the session
    int staleRemoved_ = 0;   ///< scratch folders of killed runs removed when the session opened
    ReplayFile::Writer recording_;
    /// The player's runs and bests, in window runs, autoplay and --record (never in a replay).
    std::unique_ptr<RunKeeper> keeper_;
    host::World* world_ = nullptr;
    std::unique_ptr<AutoPlayer> autoPlayer_;
};
