// The data folder on folders that cannot be used: every failure is a message naming the folder
// and the reason, never a throw; set-aside copies never replace one another.
#include "host/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/Log.h"
#include "host/World.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::TempDir;

// CheckUsable and Write must both fail with a message and without throwing, whatever makes the
// path unusable.
TEST(DataFolderTest, UnusableFoldersAreReportedWithTheirReason) {
    TempDir dir;
    // The stream is a temporary that closes at the end of this statement, so the byte is on disk
    // before a case looks at the file.
    std::ofstream(dir.path() + "/file") << "x";
    struct Case {
        const char* what;
        std::string path;
        // A part of the expected message. The middle case names the file that blocks the way, not
        // the full path that was asked for.
        std::string reason;
    };
    // A single name of 5000 characters is beyond what common file systems accept, so looking at
    // the path fails in itself. Only the start of that reason is given here, since the rest comes
    // from the system.
    const Case cases[] = {
        {"a file where the folder goes", dir.path() + "/file", "it is not a folder"},
        {"a file on the way", dir.path() + "/file/sub/starlane", dir.path() + "/file is not a folder"},
        {"a name too long", dir.path() + "/" + std::string(5000, 'n'), "cannot inspect"},
    };
    for (const Case& c : cases) {
        const host::DataFolder folder(c.path);
        std::string error;
        EXPECT_FALSE(folder.CheckUsable(&error)) << c.what;
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // check.
        EXPECT_EQ(error.rfind("data folder " + c.path + " cannot be used: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        std::string writeError;
        EXPECT_FALSE(folder.Write("configData.dat", "bytes", &writeError)) << c.what;
        EXPECT_FALSE(writeError.empty()) << c.what;
        // CheckUsable and Write have both failed by now, yet the count is 1, so the two do not
        // each add to it.
        EXPECT_EQ(folder.failures(), 1) << c.what;
        EXPECT_FALSE(folder.Exists("configData.dat"));
        EXPECT_FALSE(folder.Read("configData.dat"));
    }
    // A folder that does not exist yet is usable as long as it could be made.
    std::string error;
    EXPECT_TRUE(host::DataFolder(dir.path() + "/not/yet/made").CheckUsable(&error)) << error;
    // Looks at the topmost missing level, because making any deeper one would have made this one
    // first.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/not")) << "checking makes nothing";
}

// Nothing is called on the world between its construction and the reading of its log, so the
// message has to come from starting up.
TEST(DataFolderTest, AWorldOnAnUnusableFolderSaysSoWhenItStarts) {
    TempDir dir;
    std::ofstream(dir.path() + "/file") << "x";
    host::WorldConfig config;
    config.dataDir = dir.path() + "/file";
    config.captureLog = true;
    host::World world(config);
    const auto errors = world.log().LinesAt(host::LogLevel::Error);
    // ASSERT leaves the test on a mismatch, which keeps errors[0] below from reading an empty
    // list. Exactly one line also means the problem is not reported twice.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "The data folder " + config.dataDir +
                             " cannot be used: it is not a folder; progress and settings will not be saved.");
}

TEST(DataFolderTest, SetAsideTakesTheFirstFreeNumberAndNeverReplaces) {
    TempDir dir;
    const host::DataFolder folder(dir.path());
    // Taking number 2 beforehand leaves a gap at 1. The loop should then put "one" in bad-1, skip
    // the taken bad-2, and put "two" in bad-3 and "three" in bad-4.
    ASSERT_TRUE(folder.Write("f.json.bad-2", "older"));
    for (const char* text : {"one", "two", "three"}) {
        // Written anew each round, because SetAside moves the file away from its name.
        ASSERT_TRUE(folder.Write("f.json", text));
        EXPECT_TRUE(folder.SetAside("f.json", ".bad-").has_value());
    }
    EXPECT_EQ(folder.Read("f.json.bad-1"), "one");
    // The copy that was there first keeps its contents; overwriting it would lose the older file.
    EXPECT_EQ(folder.Read("f.json.bad-2"), "older");
    EXPECT_EQ(folder.Read("f.json.bad-3"), "two");
    EXPECT_EQ(folder.Read("f.json.bad-4"), "three");
    EXPECT_FALSE(folder.Exists("f.json"));
    std::string error;
    // The last round moved f.json away, so there is nothing to set aside: the call fails and names
    // the full path.
    EXPECT_FALSE(folder.SetAside("f.json", ".bad-", &error));
    EXPECT_NE(error.find(dir.path() + "/f.json"), std::string::npos) << error;
}

TEST(DataFolderTest, AFileKeptUntouchedIsNeitherWrittenRenamedNorRemoved) {
    TempDir dir;
    const host::DataFolder folder(dir.path());
    ASSERT_TRUE(folder.Write("a", "old"));
    // The reason given here is repeated word for word in the error of a refused write.
    folder.KeepUntouched("a", "it could not be read");
    std::string error;
    EXPECT_FALSE(folder.Write("a", "new", &error));
    EXPECT_EQ(error, dir.path() + "/a is left untouched this run: it could not be read");
    // Renaming, removing and setting aside would each take the file from its name just as surely
    // as a write would replace its bytes, so they are refused too.
    EXPECT_FALSE(folder.Rename("a", "b"));
    EXPECT_FALSE(folder.Remove("a"));
    EXPECT_FALSE(folder.SetAside("a", ".x-"));
    EXPECT_EQ(folder.Read("a"), "old");
    // The protection belongs to one name, not to the whole folder.
    EXPECT_TRUE(folder.Write("b", "other files are fine"));
    // Four calls on "a" were refused, yet the count is 1, so a refusal does not add one each time.
    EXPECT_EQ(folder.failures(), 1);
}

TEST(DataFolderTest, RemoveTakesAFileAndAMissingOneIsNoError) {
    TempDir dir;
    const host::DataFolder folder(dir.path());
    ASSERT_TRUE(folder.Write("a", "x"));
    std::string error;
    EXPECT_TRUE(folder.Remove("a", &error)) << error;
    EXPECT_FALSE(folder.Exists("a"));
    // The same call a second time still succeeds: what counts is that the file is gone, not who
    // removed it.
    EXPECT_TRUE(folder.Remove("a", &error)) << error;
    std::filesystem::create_directory(dir.path() + "/d");
    // A folder with something in it cannot be removed by a plain remove. That gives a real failure
    // even for a user whom file permissions would not stop.
    std::ofstream(dir.path() + "/d/inside") << "x";
    EXPECT_FALSE(folder.Remove("d", &error));
    EXPECT_EQ(error.rfind("cannot remove " + dir.path() + "/d: ", 0), 0u) << error;
}

// The variables belong to the whole process, so they are saved first and put back at the end for
// the tests that run after this one.
TEST(DataFolderTest, TheDefaultFolderFollowsTheEnvironment) {
    struct Saved {
        const char* name;
        std::string value;
        // Tells a variable that was not set from one set to an empty text; the first must be unset
        // again, not set to "".
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* name : {"STARLANE_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        // The value is copied into a string, because the pointer from getenv may stop being valid
        // once setenv changes the variable.
        saved.push_back({name, v ? v : "", v != nullptr});
    }
    ::setenv("HOME", "/home/pilot", 1);
    ::setenv("XDG_DATA_HOME", "", 1);
    ::setenv("STARLANE_DATA_DIR", "", 1);
    // With the other two empty, the path falls through to HOME. Taking an empty XDG_DATA_HOME at
    // its word would give "/starlane" at the root of the disk.
    EXPECT_EQ(host::DataFolder::DefaultPath(), "/home/pilot/.local/share/starlane") << "empty values do not count";
    ::unsetenv("STARLANE_DATA_DIR");
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(host::DataFolder::DefaultPath(), "/xdg/starlane");
    ::setenv("STARLANE_DATA_DIR", "/chosen", 1);
    // The game's own variable wins while XDG_DATA_HOME is still set, and its value is used as it
    // stands, with no "/starlane" added.
    EXPECT_EQ(host::DataFolder::DefaultPath(), "/chosen");
    // Slashes at the end are dropped, so a name joined with "/" gives one slash and messages show
    // a tidy path.
    EXPECT_EQ(host::DataFolder("/chosen//").path(), "/chosen");
    // The checks above are EXPECT, which go on after a failure, so this loop is reached; an ASSERT
    // among them would skip it and leave the changed values behind.
    for (const Saved& s : saved) {
        if (s.set) ::setenv(s.name, s.value.c_str(), 1);
        else ::unsetenv(s.name);
    }
}

TEST(DataFolderTest, ReadGivesTheSystemsReason) {
    TempDir dir;
    const host::DataFolder folder(dir.path());
    // Starts at a value that is no errno, so a call that forgets to set it would show.
    int number = -1;
    std::string error;
    EXPECT_FALSE(folder.Read("missing", &error, &number));
    EXPECT_EQ(number, ENOENT);
    std::filesystem::create_directory(dir.path() + "/folder");
    EXPECT_FALSE(folder.Read("folder", &error, &number));
    EXPECT_EQ(number, EISDIR);
    EXPECT_EQ(error, "cannot read " + dir.path() + "/folder: " + std::strerror(EISDIR));
    ASSERT_TRUE(folder.Write("f", std::string(100000, 'z')));
    EXPECT_EQ(folder.Read("f", &error, &number)->size(), 100000u);
    // number still held EISDIR from the failed read, so a success has to reset it to 0.
    EXPECT_EQ(number, 0);

    // Into a kept buffer: the same bytes and reasons, the buffer's room reused, nothing left of
    // an earlier file after a failure.
    std::string kept;
    ASSERT_TRUE(folder.ReadInto("f", kept, &error, &number));
    EXPECT_EQ(kept, std::string(100000, 'z'));
    // Measured while the buffer holds 100000 bytes. The same capacity after reading the 5 bytes of
    // "short" shows the room was kept, not given back and allocated again.
    const size_t room = kept.capacity();
    ASSERT_TRUE(folder.Write("g", "short"));
    ASSERT_TRUE(folder.ReadInto("g", kept, &error, &number));
    EXPECT_EQ(kept, "short");
    EXPECT_EQ(kept.capacity(), room);
    EXPECT_FALSE(folder.ReadInto("missing", kept, &error, &number));
    EXPECT_EQ(number, ENOENT);
    // The buffer held "short" until this call; a failed read must empty it, or a caller could take
    // the earlier file's bytes for this one's.
    EXPECT_EQ(kept, "");
    EXPECT_FALSE(folder.ReadInto("folder", kept, &error, &number));
    EXPECT_EQ(error, "cannot read " + dir.path() + "/folder: " + std::strerror(EISDIR));
}

// A file that never ends (a device, a pipe nobody writes to, a link to either) or one too large
// is refused at once, without reading it into memory or waiting on it; a write never puts a
// file in the place of a device or a pipe.
TEST(DataFolderTest, ReadsTakeRegularFilesOfABoundedSizeAndWritesReplaceOnlyFiles) {
    TempDir dir;
    const std::string fifo = dir.path() + "/pipe";
    // Opening a pipe for reading normally waits until somebody opens it for writing, and nobody
    // does here, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.path() + "/zero-link");
    // 2000 bytes, so that a limit of 1999 is one too few and a limit of 2000 just fits.
    std::ofstream(dir.path() + "/big") << std::string(2000, 'b');
    struct Case {
        const char* what;
        std::string path;
        std::size_t limit;
        int number;
        std::string reason;
    };
    // The link is judged by what it points to, and is named in the message by its own path.
    const Case cases[] = {
        {"a device that never ends", "/dev/zero", host::DataFolder::kMaxReadBytes, EINVAL, "it is not a regular file"},
        {"a link to it", dir.path() + "/zero-link", host::DataFolder::kMaxReadBytes, EINVAL, "it is not a regular file"},
        {"a pipe with no writer", fifo, host::DataFolder::kMaxReadBytes, EINVAL, "it is not a regular file"},
        {"a file over the limit", dir.path() + "/big", 1999, EFBIG,
         "it is larger than 1999 bytes, the most it may hold"},
    };
    for (const Case& c : cases) {
        std::string error;
        int number = 0;
        EXPECT_FALSE(host::DataFolder::ReadFile(c.path, &error, &number, c.limit)) << c.what;
        EXPECT_EQ(number, c.number) << c.what;
        EXPECT_EQ(error, "cannot read " + c.path + ": " + c.reason) << c.what;
    }
    // Both out parameters may be null when the caller wants only the contents.
    EXPECT_EQ(host::DataFolder::ReadFile(dir.path() + "/big", nullptr, nullptr, 2000)->size(), 2000u) << "at the limit";
    // Reason gets only the error number, so this wording cannot name the limit as the message from
    // ReadFile does.
    EXPECT_EQ(host::DataFolder::Reason(EFBIG), "it is larger than the game reads");

    std::string error;
    // Moving a finished temporary file over the target would replace a pipe without complaint, so
    // the kind of target has to be checked before that.
    EXPECT_FALSE(host::DataFolder::WriteFileAtomic(fifo, "bytes", &error));
    EXPECT_EQ(error, "cannot write " + fifo + ": it is not a regular file");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "the pipe is still there";
    std::filesystem::create_directory(dir.path() + "/folder");
    EXPECT_FALSE(host::DataFolder::WriteFileAtomic(dir.path() + "/folder", "bytes", &error));
    EXPECT_EQ(error, "cannot write " + dir.path() + "/folder: " + std::strerror(EISDIR));
    // Runs after both refused writes, so a temporary file left by either of them is found here.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "no temporary file left: " << e.path();
}

TEST(LogTest, LinesBeforeTheFirstSinkReachIt) {
    host::Log log;
    // No sink is set yet, so the log has to hold these two lines, each with its level and in
    // order.
    log.Error("early error");
    log.Info("early line");
    std::vector<std::string> seen;
    // The held lines are delivered to the first sink ahead of "later".
    log.SetSink([&](host::LogLevel level, std::string_view text) {
        seen.push_back((level == host::LogLevel::Error ? "E:" : "I:") + std::string(text));
    });
    log.Info("later");
    EXPECT_EQ(seen, (std::vector<std::string>{"E:early error", "I:early line", "I:later"}));
    std::vector<std::string> second;
    // Replaces the first sink. The text arrives as a view, so it is copied into a string to
    // outlive the call.
    log.SetSink([&](host::LogLevel, std::string_view text) { second.emplace_back(text); });
    log.Info("last");
    EXPECT_EQ(second, (std::vector<std::string>{"last"})) << "early lines go to the first sink only";
}

}  // namespace
