/*
 * Checks saving and loading against a real temporary folder, from plain round trips to damaged,
 * missing and unreadable files. A save moves the previous good file to the backup, a load falls
 * back to that backup when the main file is damaged or missing, and damaged files are set aside
 * under numbered names. Tests plant bytes directly in the folder, run SaveFile over them, then
 * read the files back without it. Log lines are checked as well, since they tell the player's side
 * of each recovery. The last test forks a writer and kills it again and again to show that a save
 * is replaced whole or not at all.
 */
#include "progression/SaveFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "host/DataFolder.h"
#include "host/Log.h"
#include "progression/PlayerDataStream.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::TempDir;

/// A record whose every field follows from n; tags change length, some past 127 bytes.
PlayerData RecordNumber(int32_t n) {
    PlayerData d;
    d.adsWatchedToday = n % 21;
    d.firstTimePlaying = n % 2 == 0;
    d.score = -n;
    // Coins carry the record's number unchanged; the kill test reads it back from a loaded save to
    // learn which record survived.
    d.coins = n;
    d.daily1Progress = static_cast<float>(n) / 4.0f;
    d.daily2Goal = static_cast<float>(n % 50);
    // Lengths run from 0 to 199, so the size of the stream changes from record to record.
    d.daily1Tag = std::string(static_cast<size_t>(n % 200), 'a');
    // For multiples of 3 the tag keeps its default, so both forms of the field get written.
    if (n % 3 != 0) d.daily2Tag = "enemy";
    d.daily3Tag = std::to_string(n);
    d.lastDatePlayed = n % 31 + 1;
    d.novaiv = n % 5 == 0;
    d.currentlyEquippedShip = n % 8;
    return d;
}

// Each call to file() builds a new SaveFile over the same folder and log. What one call leaves for
// the next therefore lives on disk or in folder_, not in the SaveFile object, much as between two
// runs of the game.
class SaveFileTest : public ::testing::Test {
protected:
    SaveFileTest() { log_.SetCapture(true); }

    SaveFile file() { return SaveFile(folder_, log_); }
    // Reads around SaveFile, so looking at a file never sets it aside or falls back to the backup.
    // A missing file and one that does not decode both give nullopt.
    std::optional<PlayerData> ReadFile(const std::string& name) const {
        const auto bytes = folder_.Read(name);
        return bytes ? PlayerDataStream::Read(*bytes) : std::nullopt;
    }
    void WriteBytes(const std::string& name, std::string_view bytes) const { ASSERT_TRUE(folder_.Write(name, bytes)); }
    bool Exists(const std::string& name) const { return folder_.Exists(name); }
    std::vector<std::string> Errors() const { return log_.LinesAt(host::LogLevel::Error); }

    // Must stay declared before folder_, whose initialiser takes the path from it.
    TempDir dir_;
    host::DataFolder folder_{dir_.path()};
    host::Log log_;
};

const std::string kSave = "configData.dat";
const std::string kBackup = "configData.dat.bak";
const std::string kDamaged = "configData.dat.damaged-1";
const std::string kGarbage = "not a save";

TEST_F(SaveFileTest, SaveWritesTheStreamToConfigDataInTheDataFolder) {
    EXPECT_TRUE(file().Save(RecordNumber(1)));
    EXPECT_EQ(folder_.Read(kSave), PlayerDataStream::Write(RecordNumber(1)));
    EXPECT_EQ(folder_.PathOf(kSave), dir_.path() + "/configData.dat");
    EXPECT_EQ(file().Load(), RecordNumber(1));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SaveFileTest, NoFileIsAFirstStartAndLogsNothing) {
    EXPECT_EQ(file().Load(), std::nullopt);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SaveFileTest, ASaveKeepsThePreviousGoodSaveAsBackup) {
    ASSERT_TRUE(file().Save(RecordNumber(1)));
    EXPECT_FALSE(Exists(kBackup));
    ASSERT_TRUE(file().Save(RecordNumber(2)));
    ASSERT_TRUE(file().Save(RecordNumber(3)));
    // After three saves the main file holds record 3 and the backup record 2; record 1 is gone, as
    // one backup is kept.
    EXPECT_EQ(ReadFile(kSave), RecordNumber(3));
    EXPECT_EQ(ReadFile(kBackup), RecordNumber(2));
}

TEST_F(SaveFileTest, KeptBuffersTrustOnlyTheBytesTheGameLastLeft) {
    // Outlives the SaveFile objects that saving() creates, and so carries the last known bytes
    // from one save to the next.
    SaveBuffers kept;
    auto saving = [&] { return SaveFile(folder_, log_, &kept); };
    ASSERT_TRUE(saving().Save(RecordNumber(1)));
    ASSERT_TRUE(saving().Save(RecordNumber(2)));
    EXPECT_EQ(ReadFile(kBackup), RecordNumber(1));
    EXPECT_EQ(kept.known, PlayerDataStream::Write(RecordNumber(2)));

    // Damaged behind the game's back: set aside, never kept as the backup.
    const std::string cut = PlayerDataStream::Write(RecordNumber(2)).substr(0, 300);
    WriteBytes(kSave, cut);
    // The file no longer matches kept.known, which still holds record 2 in full. The cut bytes are
    // moved aside and the backup stays at record 1, the last whole one besides the new save.
    ASSERT_TRUE(saving().Save(RecordNumber(3)));
    EXPECT_EQ(folder_.Read(kDamaged), cut);
    EXPECT_EQ(ReadFile(kBackup), RecordNumber(1));
    EXPECT_EQ(ReadFile(kSave), RecordNumber(3));

    // Another whole record put in its place is kept as the backup.
    WriteBytes(kSave, PlayerDataStream::Write(RecordNumber(7)));
    ASSERT_TRUE(saving().Save(RecordNumber(4)));
    // Record 7 was never saved through these buffers, yet it decodes as a whole record, so it
    // counts as the previous good save.
    EXPECT_EQ(ReadFile(kBackup), RecordNumber(7));
    EXPECT_EQ(ReadFile(kSave), RecordNumber(4));

    // A load makes the save it read the one known.
    SaveBuffers fresh;
    // Starts from empty buffers, as a new run of the game would, and fills them by loading.
    EXPECT_EQ(SaveFile(folder_, log_, &fresh).Load(), RecordNumber(4));
    EXPECT_EQ(fresh.known, PlayerDataStream::Write(RecordNumber(4)));
    ASSERT_TRUE(SaveFile(folder_, log_, &fresh).Save(RecordNumber(5)));
    EXPECT_EQ(ReadFile(kBackup), RecordNumber(4));
}

TEST_F(SaveFileTest, DamagedSaveIsKeptAsideAndTheBackupLoaded) {
    // The cut falls inside a member name. The length at byte 296 claims 14 bytes, but the file
    // ends at 300, so bytes 297 to 299 are the 3 left that the error message reports.
    const std::string cut = PlayerDataStream::Write(RecordNumber(2)).substr(0, 300);
    WriteBytes(kSave, cut);
    WriteBytes(kBackup, PlayerDataStream::Write(RecordNumber(1)));

    EXPECT_EQ(file().Load(), RecordNumber(1));
    // The damaged file was moved and not copied, so the name is free for the next save and nothing
    // damaged can reach the backup.
    EXPECT_FALSE(Exists(kSave));
    EXPECT_EQ(folder_.Read(kDamaged), cut);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "The save file configData.dat does not read as a whole record: the name of member 15 claims 14 "
              "bytes but only 3 are left (at byte 296). It is kept as configData.dat.damaged-1.");
    EXPECT_TRUE(log_.Contains("Loaded the backup configData.dat.bak in its place."));

    // The next save finds no save to back up, so the good backup stays.
    ASSERT_TRUE(file().Save(RecordNumber(3)));
    EXPECT_EQ(ReadFile(kSave), RecordNumber(3));
    EXPECT_EQ(ReadFile(kBackup), RecordNumber(1));
}

TEST_F(SaveFileTest, DamagedSaveWithoutAGoodBackupIsAFirstStart) {
    struct Case {
        const char* what;
        std::optional<std::string> backup;
        int errors;
    };
    // With no backup, the damaged save is the one error. A damaged backup is set aside under its
    // own numbered name and adds a second.
    const Case cases[] = {{"no backup", std::nullopt, 1}, {"damaged backup", "junk", 2}};
    for (const auto& c : cases) {
        // A fresh folder for each case keeps the numbering at damaged-1; a shared one would move
        // the second case on to damaged-2.
        TempDir dir;
        host::DataFolder folder(dir.path());
        host::Log log;
        log.SetCapture(true);
        ASSERT_TRUE(folder.Write(kSave, kGarbage));
        if (c.backup) {
            ASSERT_TRUE(folder.Write(kBackup, *c.backup));
        }

        EXPECT_EQ(SaveFile(folder, log).Load(), std::nullopt) << c.what;
        EXPECT_EQ(folder.Read(kDamaged), kGarbage) << c.what;
        if (c.backup) {
            EXPECT_EQ(folder.Read(kBackup + ".damaged-1"), *c.backup) << c.what;
        }
        EXPECT_EQ(log.LinesAt(host::LogLevel::Error).size(), static_cast<size_t>(c.errors)) << c.what;
        EXPECT_TRUE(log.Contains("No save could be read; starting as a first game.")) << c.what;
    }
}

TEST_F(SaveFileTest, DamagedFilesNeverOverwriteEachOther) {
    WriteBytes(kSave, "first");
    EXPECT_EQ(file().Load(), std::nullopt);
    WriteBytes(kSave, "second");
    ASSERT_TRUE(file().Save(RecordNumber(1)));  // a save over a damaged file also sets it aside
    EXPECT_EQ(folder_.Read(kDamaged), "first");
    EXPECT_EQ(folder_.Read("configData.dat.damaged-2"), "second");
    // The file that was replaced was damaged, so there was nothing fit to keep as a backup.
    EXPECT_FALSE(Exists(kBackup));
    EXPECT_EQ(ReadFile(kSave), RecordNumber(1));
}

TEST_F(SaveFileTest, AMissingSaveWithABackupLoadsTheBackup) {
    // Left by a start that set a damaged save aside and ended before it saved again.
    WriteBytes(kBackup, PlayerDataStream::Write(RecordNumber(4)));
    EXPECT_EQ(file().Load(), RecordNumber(4));
    EXPECT_TRUE(log_.Contains("configData.dat is missing; loaded its backup configData.dat.bak."));
}

TEST_F(SaveFileTest, AFailedSaveIsAnErrorAndLeavesTheOldSave) {
    TempDir dir;
    // A plain file stands where the data folder's parent would have to be, so the folder cannot be
    // created and writing fails whatever the user's rights.
    ASSERT_TRUE(host::DataFolder(dir.path()).Write("file", "x"));
    host::DataFolder unusable(dir.path() + "/file/sub");
    EXPECT_FALSE(SaveFile(unusable, log_).Save(RecordNumber(1)));
    ASSERT_EQ(Errors().size(), 1u);
    // An rfind from position 0 that returns 0 tests for a prefix; the rest of the message depends
    // on the system.
    EXPECT_EQ(Errors()[0].rfind("Could not save the game: ", 0), 0u) << Errors()[0];
}

TEST_F(SaveFileTest, ASaveThatCannotBeReadIsNotDamageAndIsNeverSavedOver) {
    // A folder where the save should be: it exists and reading it fails, as with EACCES or EIO
    // (the permission case itself runs through the game as an unprivileged user).
    WriteBytes(kBackup, PlayerDataStream::Write(RecordNumber(4)));
    ASSERT_TRUE(std::filesystem::create_directory(dir_.path() + "/" + kSave));
    EXPECT_EQ(file().Load(), std::nullopt) << "the older backup does not stand in for a save that may be whole";
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "The save file configData.dat could not be read (cannot read " + dir_.path() + "/" + kSave +
                               ": Is a directory). It is left where it is and this run will not save over it.");
    EXPECT_TRUE(log_.Contains("Starting without the saved progress; nothing is saved this run."));
    EXPECT_FALSE(Exists(kDamaged));
    // This is a new SaveFile, so the refusal does not depend on the object that did the failed
    // load.
    EXPECT_FALSE(file().Save(RecordNumber(5)));
    EXPECT_EQ(Errors().back(),
              "Could not save the game: configData.dat could not be read, and writing over it might lose it.");
    EXPECT_EQ(folder_.failures(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir_.path() + "/" + kSave));
    EXPECT_EQ(ReadFile(kBackup), RecordNumber(4)) << "the backup is not replaced either";
}

TEST_F(SaveFileTest, AStuckDamagedSaveCountsAsAFailedSave) {
    WriteBytes(kSave, kGarbage);
    // With the damaged file stuck in place, saving would mean overwriting it; the save must fail,
    // be counted, and leave the bytes as they are.
    folder_.KeepUntouched(kSave, "held open elsewhere");  // cannot be moved aside
    EXPECT_FALSE(file().Save(RecordNumber(1)));
    EXPECT_EQ(folder_.failures(), 1);
    EXPECT_EQ(folder_.Read(kSave), kGarbage);
}

// A writer process saves records 1, 2, 3... and is killed at a random moment, again and again;
// each time, the save must hold the record of the last save begun or the one before it.
TEST_F(SaveFileTest, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewRecord) {
    constexpr int kKills = 240;
    ASSERT_TRUE(file().Save(RecordNumber(0)));
    // A fixed seed repeats the same delays on each run, though where a kill lands within a save
    // still depends on scheduling.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 2500);
    // The number of the record known to be on disk; the next writer carries on from the one after
    // it.
    int32_t current = 0;
    int killedMidSave = 0;
    for (int k = 0; k < kKills; ++k) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The writer: "+n" before save n begins, "-n" once it is done.
            ::close(fds[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The child gets its own log, as lines added to its copy of log_ would never reach the
            // parent.
            host::Log quiet;
            SaveFile writer(folder_, quiet);
            for (int32_t n = current + 1; n < current + 100000; ++n) {
                int32_t marker = n;
                // Markers wait in the pipe until the parent reads them after the kill. On a failed
                // write the child leaves through _exit, which skips destructors and exit handlers,
                // so its copy of the fixture is never torn down over the folder the parent is
                // using.
                if (::write(fds[1], &marker, sizeof marker) != sizeof marker) ::_exit(1);
                writer.Save(RecordNumber(n));
                marker = -n;
                if (::write(fds[1], &marker, sizeof marker) != sizeof marker) ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        int32_t last = 0;
        // Keeps the last marker written. The loop ends because both write ends are closed by now,
        // the parent's by its own close and the child's by its death; with one still open, read
        // would block.
        for (int32_t marker; ::read(fds[0], &marker, sizeof marker) == sizeof marker;) last = marker;
        ::close(fds[0]);

        const std::optional<PlayerData> loaded = file().Load();
        ASSERT_TRUE(loaded.has_value()) << "kill " << k;
        const int32_t n = loaded->coins;
        ASSERT_EQ(*loaded, RecordNumber(n)) << "kill " << k;
        // A positive marker means save n had begun without being reported done. For last = 7,
        // either record 7 or record 6 may be on disk.
        if (last > 0) {
            ASSERT_TRUE(n == last || n == last - 1) << "kill " << k << ": save " << last << " begun, loaded " << n;
            ++killedMidSave;
        } else {
            // For last = -7, save 7 had finished, so record 7 must load. Zero means the writer
            // died before its first marker, and the file must still hold the record from the round
            // before.
            ASSERT_EQ(n, last < 0 ? -last : current) << "kill " << k;
        }
        // A kill may leave no backup, but one that exists must be whole.
        if (Exists(kBackup)) {
            ASSERT_TRUE(ReadFile(kBackup).has_value()) << "kill " << k;
        }
        current = n;
    }
    EXPECT_TRUE(Errors().empty());
    EXPECT_FALSE(Exists(kDamaged));
    // Guards the test itself: if no kill fell between the two markers of a save, the checks above
    // would have shown little.
    EXPECT_GT(killedMidSave, 0);
    // Each load removed the temporary files the killed saves left behind.
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

}  // namespace
