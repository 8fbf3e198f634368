// The checks of a file the game is asked to write (--screenshot).
#include "app/cli/OutputPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/WorldFixture.h"

namespace {

// Checks two questions about output files on a real temporary folder: whether a path can be
// written to, and whether two paths lead to one file. Each test first creates the files, folders
// and links its table refers to, then runs through the table. The expected messages are built from
// the folder's own path, because that differs from run to run.
TEST(OutputPathTest, APathIsRefusedOnlyWhenTheFileCannotBeWritten) {
    testing_support::TempDir dir;
    const std::string d = dir.path();
    std::ofstream(d + "/old.png") << "an earlier picture";
    std::ofstream(d + "/file") << "x";
    struct Case {
        std::string path;
        std::string error;  ///< empty: accepted
    };
    const Case cases[] = {
        {d + "/new.png", ""},
        {d + "/old.png", ""},  // replaced by the new picture
        {"shot.png", ""},      // the current folder
        {"", "needs a file name"},
        {d, "\"" + d + "\" is a folder, not a file"},
        {d + "/later/", "\"" + d + "/later/\" names a folder, not a file"},
        {d + "/missing/shot.png", "the folder \"" + d + "/missing\" of \"" + d + "/missing/shot.png\" cannot be used"},
        {d + "/file/shot.png", "\"" + d + "/file\" in \"" + d + "/file/shot.png\" is not a folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        // One column serves both checks: an empty expected message means the path must be
        // accepted.
        EXPECT_EQ(CheckOutputPath(c.path, error), c.error.empty()) << c.path << ": " << error;
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test; an empty expectation matches any text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.path << ": " << error;
    }
}

TEST(OutputPathTest, TwoPathsOfOneFileAreTheSameFile) {
    testing_support::TempDir dir;
    const std::string d = dir.path();
    std::ofstream(d + "/a") << "a";
    std::ofstream(d + "/b") << "b";
    // A hard link is a second name for the same data and nothing in its path shows that, so
    // comparing cleaned paths would not be enough.
    std::filesystem::create_hard_link(d + "/a", d + "/hard");
    std::filesystem::create_symlink(d + "/a", d + "/soft");
    // The folder must exist before "sub/../a" can be followed on disk.
    std::filesystem::create_directory(d + "/sub");
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {d + "/a", d + "/a", true},
        {d + "/a", d + "/sub/../a", true},
        {d + "/a", d + "/hard", true},
        {d + "/a", d + "/soft", true},
        {d + "/new", d + "/sub/../new", true},  // neither there yet
        {d + "/a", d + "/b", false},
        {d + "/new", d + "/other", false},
        {d + "/a", d + "/sub/a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " and " << c.b;
}

}  // namespace
