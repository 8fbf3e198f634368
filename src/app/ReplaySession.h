#pragma once
// What a game run does with input besides the player's own: an input script (`--input-script`),
// a recording (`--record`), a replay (`--replay`, with `--verify`). The runner opens a session
// from its command line before it makes the world, then calls Begin once the game is booted,
// BeforeStep before every frame, AfterStep after it, and End when the loop is over.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/InputScript.h"

namespace host {
class World;
}

class ReplaySession {
public:
    /// Reads the files the command line names. On a bad file prints what is wrong to stderr,
    /// sets `exitCode` (2) and returns null.
    static std::unique_ptr<ReplaySession> Open(const CommandLine& cl, int& exitCode);
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    /// The command line the run goes by (a replay's own seed and data folder replace the given ones).
    const CommandLine& commandLine() const { return cl_; }
    /// Whether a script or a replay feeds the game's input, so no built-in pilot should fly too.
    bool feedsInput() const { return script_.has_value(); }

    /// After the world is made and the game booted.
    void Begin(host::World& world);
    /// Before every frame: feeds the events due.
    void BeforeStep(host::World& world);
    /// After every frame. False: the run is over (a replay came to its end or went astray).
    bool AfterStep(host::World& world);
    /// After the loop (before the world quits). Returns the run's exit code, `code` if all went well.
    int End(host::World& world, int code);

private:
    explicit ReplaySession(CommandLine cl) : cl_(std::move(cl)) {}

    CommandLine cl_;
    std::optional<InputScript> script_;
};
