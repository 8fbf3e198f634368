// The checks of a file the game is asked to write (--screenshot).
#include "app/cli/OutputPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/WorldFixture.h"

namespace {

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
        EXPECT_EQ(CheckOutputPath(c.path, error), c.error.empty()) << c.path << ": " << error;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.path << ": " << error;
    }
}

}  // namespace
