/*
 * Decides where a run's input comes from and what is kept of it: a script, a recording or the
 * autoplayer may feed the game, while input and state hashes may go to a recording file and to the
 * keeper of the player's runs. Open checks the flags and settles seed, data folder and frame count
 * before a world exists. The caller then makes the world from commandLine(), calls Prepare, boots
 * the game, calls Begin, wraps each step in BeforeStep and AfterStep, and calls End while the
 * world still stands. Recording and verification meet in StateHash: one stores hashes at set
 * frames, the other compares them.
 */
#include "app/run/ReplaySession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/StateHash.h"
#include "app/run/RunOutcome.h"
#include "app/scene/Boot.h"
#include "host/DataFolder.h"
#include "host/World.h"

namespace fs = std::filesystem;

namespace {

/// The frame time of headless runs and of the fixed step.
constexpr float kStep = 1.0f / 60.0f;
/// Files of the data folder a recording keeps are at most this big.
constexpr std::uintmax_t kMaxKeptFile = 4u << 20;

/// Says what is wrong; usage and file faults exit with 2.
std::nullptr_t Fail(int& exitCode, const std::string& message) {
    // The null return type lets Open refuse in one statement, since nullptr turns into an empty
    // unique_ptr.
    std::fprintf(stderr, "starlane: %s\n", message.c_str());
    exitCode = 2;
    return nullptr;
}

// The same refusal for the set-up methods that return bool. The exit code is set here, so Open
// only has to return nullptr when one of them gives false.
bool Refuse(int& exitCode, const std::string& message) {
    Fail(exitCode, message);
    return false;
}

// What the run starts from in the data folder: the save, its backup and the settings, not logs,
// set-aside damaged saves or half-written temporary files.
bool Kept(const std::string& name) {
    // A match at position 0 only, so "starlane.log.1" is left out as well but "my-starlane.log"
    // would be kept. The world's log is already open in this folder when the snapshot is taken.
    if (name.rfind("starlane.log", 0) == 0) return false;
    if (name.find(".damaged-") != std::string::npos) return false;
    if (name.find(".tmp") != std::string::npos) return false;
    return true;
}

// Reads the top level of the folder only, keyed by bare file name, which is how SetUpReplay writes
// the files back. A folder that cannot be listed gives no entries rather than an error.
void Snapshot(const std::string& folder, std::map<std::string, std::string>& files) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A file of exactly 4194304 bytes is still kept. When the size cannot be read, file_size
        // returns the largest uintmax_t, so that file is skipped by the same comparison.
        if (!it->is_regular_file(ec) || !Kept(name) || it->file_size(ec) > kMaxKeptFile) continue;
        std::string why;
        // A file that cannot be read is left out without a word; the reason in `why` is not passed
        // on.
        if (auto bytes = host::DataFolder::ReadFile(it->path().string(), &why)) files[name] = std::move(*bytes);
    }
}

}  // namespace

// The body reads cl_ because the parameter has been moved from by then.
ReplaySession::ReplaySession(CommandLine cl) : cl_(std::move(cl)) {
    designerData_ = cl_.gameData.empty() ? Boot::DefaultDataFolder() : cl_.gameData;
}

ReplaySession::~ReplaySession() {
    if (world_) world_->input().RemoveObserver(this);
}

// Returns null with exitCode 2 when the command line or a file it names is refused. The checks
// read the caller's `cl`, while changes go to the session's own copy, so callers must go on with
// commandLine() and not with what they passed in.
std::unique_ptr<ReplaySession> ReplaySession::Open(const CommandLine& cl, int& exitCode) {
    std::unique_ptr<ReplaySession> s(new ReplaySession(cl));
    exitCode = 0;
    // There is no world log yet, so the count waits here until Prepare can report it.
    s->staleRemoved_ = ScratchFolder::RemoveStale();
    // Flags that do not go together.
    const int sources = (cl.inputScript.empty() ? 0 : 1) + (cl.replay.empty() ? 0 : 1) + (cl.autoplay ? 1 : 0);
    // A script together with --autoplay counts 2 and is refused; one source, or none, passes.
    if (sources > 1) return Fail(exitCode, "--input-script, --replay and --autoplay each feed the game; use one");
    if (cl.verify && cl.replay.empty()) return Fail(exitCode, "--verify checks a replay: give --replay FILE");
    if (cl.runsGiven && !cl.autoplay) return Fail(exitCode, "--runs counts the runs of --autoplay");
    if (cl.runCapGiven && !cl.autoplay) return Fail(exitCode, "--run-cap limits the runs of --autoplay");
    std::error_code same;
    // Compares the files themselves, so two spellings of one path are caught. A recording file
    // that does not exist yet makes equivalent return false with an error code, which is no fault
    // here.
    if (!cl.record.empty() && !cl.replay.empty() && fs::equivalent(cl.record, cl.replay, same))
        return Fail(exitCode, "--record and --replay name the same file");

    // The player's runs are kept by a window run, the autoplayer and --record, never by a replay.
    if (cl.replay.empty() && (!cl.headless || cl.autoplay || !cl.record.empty()) && !cl.testCard)
        s->keeper_ = std::make_unique<RunKeeper>();
    // The fingerprint must be ready before SetUpReplay compares it, and Prepare puts it in the
    // header of what is recorded or kept.
    if (!cl.inputScript.empty() || !cl.replay.empty() || !cl.record.empty() || s->keeper_) {
        std::string error;
        if (!StateHash::OfDataFolder(s->designerData_, s->dataHash_, error)) return Fail(exitCode, error);
    }
    if (!cl.inputScript.empty()) {
        std::string error;
        s->script_ = InputScript::Load(cl.inputScript, error);
        if (!s->script_) return Fail(exitCode, error);
    }
    if (!cl.replay.empty() && !s->SetUpReplay(exitCode)) return nullptr;
    // Headless without a data folder named: a new player in a folder of its own.
    const char* named = std::getenv("STARLANE_DATA_DIR");
    // A replay is left out because SetUpReplay has already given it a folder. An empty
    // STARLANE_DATA_DIR counts as not set.
    if (cl.headless && cl.replay.empty() && cl.dataDir.empty() && !(named && *named)) {
        std::string error;
        if (!s->scratch_.Make("run", error)) return Fail(exitCode, error);
        s->cl_.dataDir = s->scratch_.path();
    }
    if (cl.autoplay) {
        // Every run ends by the cap at the latest, so the session runs until they are played.
        s->autoPlayer_ = std::make_unique<AutoPlayer>(cl.runs, cl.seed, stdout, AutoPlayer::CapFrames(cl.runCapMinutes));
        // Without this, RunHeadless would take the negative count as its default of 600 frames and
        // cut the autoplayer short. A --frames given by the user still holds.
        s->cl_.frames = s->cl_.frames >= 0 ? s->cl_.frames : std::numeric_limits<int64_t>::max();
    }
    // Comes last, so a run refused by a check above never opens the recording file.
    if (!cl.record.empty() && !s->SetUpRecording(exitCode)) return nullptr;
    return s;
}

// Turns the session's command line into that of the recording. Needs dataHash_, which Open works
// out first.
bool ReplaySession::SetUpReplay(int& exitCode) {
    std::string error;
    replay_ = ReplayFile::Load(cl_.replay, error);
    if (!replay_) return Refuse(exitCode, error);
    const ReplayFile& r = *replay_;
    if (r.dataHash != dataHash_)
        return Refuse(exitCode, cl_.replay + " was recorded with other designer data (fingerprint " +
                                  StateHash::Hex(r.dataHash) + "; the data in " + designerData_ + " has " +
                                    StateHash::Hex(dataHash_) + "): it cannot be played back with it");
    // An exact comparison: Prepare writes this same constant into the header, and another step
    // length would play the same input into a different game.
    if (r.step != kStep)
        return Refuse(exitCode, cl_.replay + " was recorded at another frame time (" + std::to_string(r.step) +
                                    " s; the game steps " + std::to_string(kStep) + " s)");
    verify_ = cl_.verify;
    // Only verification needs the end line; without --verify a recording that was cut short still
    // plays. End relies on this check when it reads endFrame.
    if (verify_ && !r.endFrame)
        return Refuse(exitCode, cl_.replay + " has no end line (the recording was cut short), so it cannot be verified");
    // The recording's start: its seed, and its data folder in a scratch folder of our own.
    cl_.seed = r.seed;
    cl_.seedGiven = true;
    cl_.developer = r.developer;
    if (!scratch_.Make("replay", error)) return Refuse(exitCode, error);
    const host::DataFolder scratch(scratch_.path());
    // The files must be in place before the world is made, since the world is opened on this
    // folder through cl_.dataDir.
    for (const auto& [name, bytes] : r.files)
        if (!scratch.Write(name, bytes, &error)) return Refuse(exitCode, error);
    cl_.dataDir = scratch_.path();
    // Play to the recorded end, or to the last thing recorded when the end is missing.
    int64_t last = r.endFrame.value_or(0);
    // With the last event at frame 500 and the last check at 480, the replay runs 500 frames. With
    // neither it runs none.
    if (!r.endFrame) {
        if (!r.events.empty()) last = std::max(last, r.events.back().frame);
        if (!r.checks.empty()) last = std::max(last, r.checks.rbegin()->first);
    }
    // Replaces whatever --frames asked for.
    cl_.frames = last;
    return true;
}

// Only opens the file. The header has to wait for Prepare, because it holds the world's date and
// the files of its data folder.
bool ReplaySession::SetUpRecording(int& exitCode) {
    std::string error;
    if (!recording_.Open(cl_.record, error)) return Refuse(exitCode, error);
    return true;
}

// Call it before the game boots: the snapshot has to show the data folder as the run finds it, and
// the observer has to be in place before the first input.
void ReplaySession::Prepare(host::World& world) {
    world_ = &world;
    if (staleRemoved_ > 0)
        world.log().Info("Removed " + std::to_string(staleRemoved_) + " scratch folder" + (staleRemoved_ == 1 ? "" : "s") +
                         " that runs killed before their end left in " + ScratchFolder::Base() + ".");
    // A scratch folder without a replay can only be the new player's folder made in Open.
    if (!scratch_.path().empty() && replay_ == std::nullopt)
        world.log().Info("No data folder was named (--data-dir, $STARLANE_DATA_DIR): this headless run plays as a "
                         "new player in " + scratch_.path() + ", removed at its end.");
    if (replay_) {
        // The recorded day: the dailies draw as they did.
        if (const auto date = host::Calendar::Parse(replay_->date)) world.calendar().Fix(*date);
    }
    // The recording and the keeper get the same header, so both describe the same start.
    if (recording_.open() || keeper_) {
        ReplayFile header;
        header.seed = cl_.seed;
        header.dataHash = dataHash_;
        const host::Date today = world.calendar().Today();
        char date[48];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
        header.date = date;
        header.step = kStep;
        header.developer = cl_.developer;
        Snapshot(world.files().path(), header.files);
        if (recording_.open()) recording_.Header(header);
        if (keeper_) keeper_->Prepare(world, header);
        world.input().AddObserver(this);
    }
    // What a replay or the autoplayer feeds is all the game hears.
    if (replay_ || autoPlayer_) world.input().SetExclusive(true);
}

void ReplaySession::Begin(host::World& world) {
    if (keeper_) keeper_->Begin(world, dataHash_);
    if (autoPlayer_) autoPlayer_->Begin(world);
}

void ReplaySession::OnInputEvent(int64_t frame, const host::InputEvent& event) {
    recording_.Input(frame, event);
    if (keeper_) keeper_->Input(frame, event);
}

void ReplaySession::BeforeStep(host::World& world) {
    host::Input& input = world.input();
    if (script_) {
        // A script feeds like a player would, exclusively only in a replay.
        script_->FeedDue(input);
    }
    if (replay_) {
        const int64_t frame = input.feedFrame();
        const auto& events = replay_->events;
        // Events must be in frame order, as the cursor only moves forward. With events at frames
        // 3, 3 and 7, feed frame 3 takes the first two and the third waits for 7. The `<=` also
        // lets in an event whose frame has already passed, which would otherwise hold up the rest.
        while (nextReplayed_ < events.size() && events[nextReplayed_].frame <= frame)
            input.FeedExclusive(events[nextReplayed_++].event);
    }
    if (autoPlayer_) autoPlayer_->BeforeStep(world);
}

// False ends the caller's loop, which then asks stopReason() why.
bool ReplaySession::AfterStep(host::World& world) {
    const int64_t frame = world.time().frameCount();
    // Hashes are taken after the step and only on multiples of kCheckEvery, so the frames between
    // them cost no hashing.
    if ((recording_.open() || keeper_) && frame % ReplayFile::kCheckEvery == 0) {
        const uint64_t state = StateHash::Of(world);
        recording_.State(frame, state);
        if (keeper_) keeper_->State(frame, state);
    }
    if (keeper_) keeper_->AfterStep(world);
    if (verify_) {
        // Looked up by frame, so a frame without a recorded check simply passes.
        const auto it = replay_->checks.find(frame);
        if (it != replay_->checks.end()) {
            const uint64_t now = StateHash::Of(world);
            if (now != it->second) {
                std::fprintf(stderr,
                             "starlane: the replay differs from the recording at frame %lld (state %s recorded, %s "
                             "replayed)%s\n",
                             static_cast<long long>(frame), StateHash::Hex(it->second).c_str(),
                             StateHash::Hex(now).c_str(),
                             checksPassed_ > 0 ? "; every earlier check matched" : "; the first check");
                diverged_ = true;
                // Stops at the first difference, as later frames would only follow from it. End
                // sees diverged_ and gives exit code 1.
                return false;
            }
            ++checksPassed_;
        }
    }
    if (autoPlayer_ && !autoPlayer_->AfterStep(world)) return false;
    return true;
}

std::string ReplaySession::stopReason() const {
    if (diverged_) return "the replay differed from the recording";
    if (autoPlayer_) return autoPlayer_->stopReason();
    return "the session ended it";
}

// Needs the world still alive, as it hashes its state. A code that is already non-zero outlasts a
// shortfall or a failed write, but a replay that differs gives 1 whatever came before.
int ReplaySession::End(host::World& world, int code, const std::string& stoppedBy) {
    const int64_t frames = world.time().frameCount();
    world.input().RemoveObserver(this);
    if (keeper_) keeper_->End(world);
    world_ = nullptr;  // the session may outlive the world from here on
    // The world goes before the session does: stop observing it here, not in the destructor.
    if (world_) world.input().RemoveObserver(this);
    world_ = nullptr;
    if (autoPlayer_) {
        autoPlayer_->End(world);
        const int played = static_cast<int>(autoPlayer_->runs().size());
        // With 10 runs wanted, 4 played and another begun, this reports 4 of 10 and names run 5 as
        // under way.
        if (played < autoPlayer_->runsWanted()) {
            const std::string during =
                autoPlayer_->inRun() ? " (run " + std::to_string(played + 1) + " was under way)" : std::string();
            std::fprintf(stderr, "starlane: played %d of the %d runs asked for%s: %s\n", played,
                         autoPlayer_->runsWanted(), during.c_str(),
                         stoppedBy.empty() ? autoPlayer_->stopReason().c_str() : stoppedBy.c_str());
            if (code == 0) code = RunOutcome::Shortfall();
        }
    }
    if (recording_.open()) {
        std::string error;
        // Stores the frame count and final hash that a later --verify compares with.
        if (!recording_.End(frames, StateHash::Of(world), error)) {
            std::fprintf(stderr, "starlane: %s\n", error.c_str());
            code = code ? code : 1;
        }
    }
    if (verify_ && !diverged_) {
        const int64_t end = *replay_->endFrame;
        const uint64_t now = StateHash::Of(world);
        // Stopping early, say at frame 900 of 1200, is a shortfall and not a difference: the end
        // state belongs to frame 1200 and says nothing about frame 900.
        if (frames < end) {
            std::fprintf(stderr, "starlane: the replay stopped at frame %lld, before its end at frame %lld: not verified (%s)\n",
                         static_cast<long long>(frames), static_cast<long long>(end),
                         stoppedBy.empty() ? "it was cut short" : stoppedBy.c_str());
            return code ? code : RunOutcome::Shortfall();
        }
        if (now != replay_->endState) {
            std::fprintf(stderr,
                         "starlane: the replay differs from the recording at frame %lld, the end (state %s recorded, %s "
                         "replayed)\n",
                         static_cast<long long>(end), StateHash::Hex(replay_->endState).c_str(),
                         StateHash::Hex(now).c_str());
            return 1;
        }
        std::printf("starlane: replay verified: %lld frames, %d checks and the end state match\n",
                    static_cast<long long>(frames), checksPassed_);
    }
    if (diverged_) return 1;
    return code;
}
