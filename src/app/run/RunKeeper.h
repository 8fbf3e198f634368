#pragma once
// Keeps the player's runs: every run played in a window or by the autoplayer (or under --record)
// is kept as a replay file in "replays/" of the data folder, and its results go into the
// player's bests (app/ui/Records.h). A kept file is the session from its start to the end of that
// run, with the run's line (ReplayFile::Run), so it verifies with `--replay FILE --verify` and a
// playback can show it from the frame the run started on. Files are named by the date and time
// the run ended and its reward; the last kLastRuns runs and the kKeptBest best by reward are kept
// and older ones removed. A write that fails costs the run nothing: a warning, the run plays on.
//
// The session feeds it what it records (header, input, state lines); it watches the front end's
// phases to see a run start and end.

#include <cstdint>
#include <string>
#include <vector>

#include "app/autoplay/ReplayFile.h"
#include "app/ui/FrontEnd.h"
#include "app/ui/Records.h"

namespace host {
class World;
}

class RunKeeper {
public:
    static constexpr size_t kLastRuns = 10;
    static constexpr size_t kKeptBest = 5;
    /// A session whose recording grows past this keeps no more runs (the folder stays bounded:
    /// at most kLastRuns + kKeptBest files of at most this size).
    static constexpr size_t kMaxFileBytes = 8u << 20;
    static constexpr const char* kFolder = "replays";
    static constexpr const char* kSuffix = ".replay";

    /// After the world is made: the bests are read and the recording starts with `header`.
    void Prepare(host::World& world, const ReplayFile& header);
    /// After the game booted: kept runs are listed as playable with the designer data of
    /// `dataHash`. From the first frame of the game scene on, its front end shows the bests and
    /// lists the kept runs.
    void Begin(host::World& world, uint64_t dataHash);
    void Input(int64_t frame, const host::InputEvent& e) { writer_.Input(frame, e); }
    void State(int64_t frame, uint64_t hash) { writer_.State(frame, hash); }
    /// After every frame (after the session's own lines for it).
    void AfterStep(host::World& world);
    /// Before the world goes.
    void End(host::World& world);

    const Records& records() const { return records_; }

    /// The kept runs of `dataFolder`, best reward first; those that cannot be played with the
    /// designer data of `dataHash` say why.
    static std::vector<FrontEnd::KeptRun> List(const std::string& dataFolder, uint64_t dataHash);
    /// Removes what the keeping rule does not keep; returns the files removed.
    static std::vector<std::string> Prune(const std::string& replaysFolder);

private:
    void Attach(host::World& world);
    void Keep(host::World& world, int64_t frame);

    ReplayFile::Writer writer_;
    Records records_;
    std::string dataFolder_;
    FrontEnd* front_ = nullptr;
    FrontEnd::Phase phase_ = FrontEnd::Phase::Menu;
    int64_t runStart_ = 1;
    uint64_t dataHash_ = 0;
    bool warned_ = false;
};
