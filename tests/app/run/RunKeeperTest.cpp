// The player's runs kept as replays: the keeping rule, three autoplayed runs that each verify,
// a playback that leaves the player's files as they were, and a folder that cannot take a run.
#include "app/run/RunKeeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/autoplay/ReplayFile.h"
#include "app/cli/CommandLine.h"
#include "app/run/GameRunner.h"
#include "host/DataFolder.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;

namespace {

// The tests work on real files in a temporary folder. One writes small stand-alone files and has
// RunKeeper::Prune choose which go; the others let GameRunner::RunHeadless play whole runs and
// then look at what it left behind. Kept gives a folder's file names in sorted order, and FilesOf
// takes a snapshot of names and contents, so two snapshots show whether a playback changed
// anything. Replays made by the autoplay are fed back through the same runner to be verified, and
// their data hash then goes to RunKeeper::List.
std::vector<std::string> Kept(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overloads keep a missing folder from throwing: the loop ends at once and the
    // list is empty, so the caller's size check fails instead.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified, so sorting is what makes kept[0] and the comparisons
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Maps each file's path, relative to the folder, to its whole content. Comparing two such maps
// finds a file that was added, removed or changed.
std::map<std::string, std::string> FilesOf(const std::string& folder) {
    std::map<std::string, std::string> files;
    // The rfind with position 0 is a prefix test: names beginning with starlane.log are left out,
    // since the log may grow with every run, playbacks included.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().filename().string().rfind("starlane.log", 0) != 0)
            files[fs::relative(e.path(), folder).string()] = *host::DataFolder::ReadFile(e.path().string(), nullptr);
    return files;
}

TEST(RunKeeperTest, TheLastTenAndTheFiveBestByRewardAreKept) {
    testing_support::TempDir dir;
    const host::DataFolder folder(dir.path());
    // Fifteen runs, oldest first; the oldest five earned the most.
    const int rewards[] = {900, 800, 700, 600, 500, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    // Write times are set by hand because files written in quick succession could share one.
    // Starting an hour back keeps even the latest, base plus 16 minutes, in the past.
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::vector<std::string> names;
    for (int i = 0; i < 15; ++i) {
        char name[64];
        // The two-digit minute makes the names sort in the same order as the write times. For i =
        // 5 the name holds 10-05-00 and reward 10.
        std::snprintf(name, sizeof name, "2026-12-25_10-%02d-00_reward-%d.replay", i, rewards[i]);
        ASSERT_TRUE(folder.Write(name, "x"));
        fs::last_write_time(dir.path() + "/" + name, base + std::chrono::minutes(i));
        names.push_back(name);
    }
    EXPECT_TRUE(RunKeeper::Prune(dir.path()).empty()) << "ten last and five best: all fifteen stay";

    // The sixteenth run: the oldest that is not among the five best goes (the run of reward 10).
    ASSERT_TRUE(folder.Write("2026-12-25_10-15-00_reward-5.replay", "x"));
    fs::last_write_time(dir.path() + "/2026-12-25_10-15-00_reward-5.replay", base + std::chrono::minutes(15));
    // The last ten are now runs 6 to 15 and the five best are runs 0 to 4, which leaves only
    // names[5]. The new run stays despite its reward of 5, because it is recent.
    EXPECT_EQ(RunKeeper::Prune(dir.path()), std::vector<std::string>{names[5]});
    // A run that beats the fifth best takes its place among the best: the old fifth best (500,
    // now outside the last ten) and the oldest of the last ten go.
    ASSERT_TRUE(folder.Write("2026-12-25_10-16-00_reward-650.replay", "x"));
    fs::last_write_time(dir.path() + "/2026-12-25_10-16-00_reward-650.replay", base + std::chrono::minutes(16));
    std::vector<std::string> removed = RunKeeper::Prune(dir.path());
    // Sorted so that the check does not depend on the order in which Prune reports its removals.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{names[4], names[6]}));
    // The run of 650 is both recent and among the best but counts once: 10 + 5 - 1 = 14. The best
    // are thus picked from all runs, not just from those older than the last ten.
    EXPECT_EQ(Kept(dir.path()).size(), 14u);
    ASSERT_TRUE(folder.Write("notes.txt", "mine"));
    RunKeeper::Prune(dir.path());
    EXPECT_TRUE(folder.Exists("notes.txt")) << "only the game's own files are pruned";
}

// Builds the options by hand instead of parsing arguments, so runsGiven has to be set along with
// runs. The fixed seed makes the runs repeatable.
CommandLine Autoplay(const std::string& dataDir, int runs) {
    CommandLine cl;
    cl.headless = true;
    cl.autoplay = true;
    cl.runs = runs;
    cl.runsGiven = true;
    cl.seed = 5;
    cl.dataDir = dataDir;
    cl.gameData = STARLANE_SOURCE_DIR "/data";
    return cl;
}

TEST(RunKeeperTest, AutoplayedRunsAreKeptEachVerifiesAndAPlaybackTouchesNoFileOfThePlayers) {
    testing_support::TempDir dir;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(GameRunner::RunHeadless(Autoplay(dir.path(), 3)), 0);
    // Fetching the text ends the capture. GoogleTest allows one capture of a stream at a time, so
    // this has to happen before the loop below starts its own.
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    const std::string replays = dir.path() + "/" + RunKeeper::kFolder;
    const std::vector<std::string> kept = Kept(replays);
    // Three runs played in one go must get three different names, or one would overwrite another.
    // Three is also below the pruning limits.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_TRUE(host::DataFolder(dir.path()).Exists("records.json"));

    // Taken after the autoplay and before the first playback, so any difference found later comes
    // from the playbacks.
    const std::map<std::string, std::string> before = FilesOf(dir.path());
    for (const std::string& name : kept) {
        SCOPED_TRACE(name);
        std::string error;
        const auto file = ReplayFile::Load(replays + "/" + name, error);
        ASSERT_TRUE(file) << error;
        ASSERT_TRUE(file->run);
        // The surrounding text pins the whole number: a reward of 5 does not match a name ending
        // in _reward-50.replay.
        EXPECT_NE(name.find("_reward-" + std::to_string(file->run->reward) + ".replay"), std::string::npos);
        CommandLine cl;
        cl.headless = true;
        cl.replay = replays + "/" + name;
        cl.verify = true;
        // The playback gets the player's own folder, so that anything it wrote there would show up
        // in the snapshot.
        cl.dataDir = dir.path();
        cl.gameData = STARLANE_SOURCE_DIR "/data";
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = GameRunner::RunHeadless(cl);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 0) << err;
        EXPECT_NE(out.find("replay verified"), std::string::npos) << out << err;
    }
    EXPECT_EQ(FilesOf(dir.path()), before) << "the save, the settings, the records and the replays as they were";

    // The list, best reward first, all playable with this data.
    std::uint64_t hash = 0;
    {
        std::string error;
        const auto file = ReplayFile::Load(replays + "/" + kept[0], error);
        hash = file->dataHash;
    }
    const std::vector<FrontEnd::KeptRun> listed = RunKeeper::List(dir.path(), hash);
    ASSERT_EQ(listed.size(), 3u);
    for (const auto& k : listed) EXPECT_EQ(k.refused, "");
    // Any hash other than the recorded one will do. Such runs stay in the list, each carrying the
    // reason it is refused.
    const std::vector<FrontEnd::KeptRun> other = RunKeeper::List(dir.path(), hash + 1);
    ASSERT_EQ(other.size(), 3u);
    EXPECT_NE(other[0].refused.find("made with another version of the game"), std::string::npos);
}

TEST(RunKeeperTest, AFolderThatCannotTakeARunCostsTheRunNothing) {
    testing_support::TempDir dir;
    // A file where the replays folder should be.
    ASSERT_TRUE(host::DataFolder(dir.path()).Write(RunKeeper::kFolder, "in the way"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = GameRunner::RunHeadless(Autoplay(dir.path(), 1));
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // Failing to keep the replay is not a failure of the run, so the exit code stays 0 and the log
    // alone carries the message.
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("\"summary\":true"), std::string::npos) << "the run played on to its end";
    const auto log = host::DataFolder(dir.path()).Read("starlane.log");
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("The run could not be kept"), std::string::npos) << *log;
}

}  // namespace
