#pragma once
// The save-file fixtures of the checkout (tests/fixtures/save): streams written
// by a reference serialiser, each NAME.dat with a NAME.fields file of its 24 values
// ("field=value" lines; floats in round-trip text, strings quoted with \" and \\, <null>).

#include <string>
#include <vector>

#include "progression/PlayerData.h"

namespace testing_support {

struct SaveFixture {
    std::string name;  ///< file name without ".dat"
    std::string bytes;
    PlayerData fields;
};

/// The fixture folder, ending in '/'.
std::string SaveFixtureDir();

/// Every NAME.dat of the folder with its parsed NAME.fields, sorted by name. Empty when the folder
/// is absent; a fixture that cannot be parsed is reported in `error` (and left out).
std::vector<SaveFixture> LoadSaveFixtures(std::string& error);

/// Parses the text of a .fields file. False with `error` when a line is malformed, out of order
/// or missing.
bool ParseSaveFields(const std::string& text, PlayerData& out, std::string& error);

}  // namespace testing_support

/// Fails the current test when the fixture folder is absent or a fixture is broken.
#define STARLANE_REQUIRE_SAVE_FIXTURES(fixtures)                                                     \
    std::string fixtureError_;                                                                      \
    const std::vector<testing_support::SaveFixture> fixtures =                                      \
        testing_support::LoadSaveFixtures(fixtureError_);                                           \
    ASSERT_TRUE(fixtureError_.empty()) << fixtureError_;                                            \
    ASSERT_FALSE(fixtures.empty()) << "no save fixtures in " << testing_support::SaveFixtureDir()
