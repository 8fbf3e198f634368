// Stored settings on bad input and under frequent changes: bad keys read as missing, unreadable
// files are left alone, non-finite values are never stored, and writes come at most once a second.
#include "host/StoredSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "host/DataFolder.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// Most of these tests follow one path: put a state on disk, directly or through the settings,
// Restart so that a new world loads it, then judge by the values, the log and the files. The
// helpers reach the file without going through the settings, so what is checked is what really
// lies on disk.
class StoredSettingsTest : public WorldFixture {
protected:
    // Settings that are already loaded do not notice this write; a Restart has to follow. The
    // unnamed stream closes, and so flushes, within the statement.
    void WriteSettings(const std::string& text) { std::ofstream(dataDir() + "/settings.json", std::ios::binary) << text; }
    // A file that cannot be read gives a marker text, so a failed search prints something telling.
    std::string FileText() { return world().files().Read("settings.json").value_or("<none>"); }
    std::vector<std::string> Warnings() { return log().LinesAt(host::LogLevel::Warning); }
};

TEST_F(StoredSettingsTest, ABadKeyReadsAsMissingWithAWarningAndTheOthersStand) {
    // A float ends near 3.4e38, so 1e39 is out of range though it is sound JSON, while -3.4e38
    // just fits. Such a number costs its own key and not the whole file.
    WriteSettings(R"({"volume": -12.5, "storedVolume": 1e39, "word": "loud", "list": [1], "none": null,
                     "small": -3.4e38})");
    Restart();
    host::StoredSettings& s = world().settings();
    EXPECT_EQ(s.GetFloat("volume"), -12.5f);
    EXPECT_FLOAT_EQ(s.GetFloat("small"), -3.4e38f);
    for (const char* key : {"storedVolume", "word", "list", "none"}) EXPECT_FALSE(s.HasKey(key)) << key;
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 4u);
    // The warnings come in the order of the key names, not of the file: list, none, storedVolume,
    // word. Hence 0 for the list and 2 for storedVolume.
    EXPECT_NE(warnings[0].find("\"list\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("is not a number; it reads as missing"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[2].find("\"storedVolume\" in " + dataDir() + "/settings.json is out of the range of a float"),
              std::string::npos)
        << warnings[2];
    EXPECT_TRUE(log().LinesAt(host::LogLevel::Error).empty());
    EXPECT_FALSE(world().files().Exists("settings.json.damaged-1")) << "a bad key does not make the file damaged";
}

TEST_F(StoredSettingsTest, ReadingAgainDropsUnsavedChangesAndDeletedKeysStayDeleted) {
    host::StoredSettings& s = world().settings();
    s.SetFloat("volume", -10.0f);
    s.SetFloat("storedVolume", -25.0f);
    s.Save();
    EXPECT_FALSE(s.dirty());
    s.SetFloat("extra", 1.0f);
    // Load replaces what is in memory with the file as last saved, so "extra" goes and nothing is
    // left to write.
    s.Load();
    EXPECT_FALSE(s.HasKey("extra")) << "unsaved changes go";
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(s.GetFloat("volume"), -10.0f);
    s.DeleteKey("volume");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    s.DeleteKey("never there");
    EXPECT_FALSE(s.HasKey("volume"));
    EXPECT_TRUE(s.HasKey("storedVolume"));
    EXPECT_TRUE(s.dirty());
    s.Save();
    EXPECT_EQ(FileText().find("\"volume\""), std::string::npos) << FileText();
    Restart();
    EXPECT_FALSE(world().settings().HasKey("volume"));
    EXPECT_FALSE(world().settings().dirty()) << "a fresh read has nothing to write";
    EXPECT_EQ(world().settings().GetFloat("storedVolume"), -25.0f);
}

TEST_F(StoredSettingsTest, AWarningQuotesALongKeyShort) {
    const std::string key(500, 'k');
    WriteSettings("{\"" + key + "\": \"loud\"}");
    Restart();
    ASSERT_EQ(Warnings().size(), 1u);
    // 40 characters of the 500 are quoted, then three dots. Comparing the whole line pins the
    // wording too.
    EXPECT_EQ(Warnings()[0], "Stored setting \"" + std::string(40, 'k') + "...\" in " + dataDir() +
                                 "/settings.json is not a number; it reads as missing.");
}

TEST_F(StoredSettingsTest, ANonFiniteValueIsNeverStoredNorWritten) {
    host::StoredSettings& s = world().settings();
    s.SetFloat("volume", -20.0f);
    for (const float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
        // A refused value leaves the key as it was: "volume" keeps -20 and "fresh" is not created.
        // Three bad values for two keys make the six warnings below.
        s.SetFloat("volume", bad);
        s.SetFloat("fresh", bad);
    }
    EXPECT_EQ(s.GetFloat("volume"), -20.0f);
    EXPECT_FALSE(s.HasKey("fresh"));
    EXPECT_EQ(Warnings().size(), 6u);
    s.Save();
    // JSON cannot spell infinity or NaN, and a null in their place would read back as a missing
    // key.
    EXPECT_EQ(FileText().find("null"), std::string::npos) << FileText();
    Restart();
    EXPECT_EQ(world().settings().GetFloat("volume"), -20.0f);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(StoredSettingsTest, AFileThatCannotBeReadIsLeftAloneAndNotWritten) {
    // A folder where the file should be: it exists, and reading it fails (as EACCES or EIO do).
    std::filesystem::create_directory(dataDir() + "/settings.json");
    // The file inside makes the folder non-empty and shows afterwards that its contents were not
    // touched.
    std::ofstream(dataDir() + "/settings.json/inside") << "kept";
    Restart();
    const auto errors = log().LinesAt(host::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("could not be read"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("left as it is"), std::string::npos) << errors[0];
    // Text that was read and found damaged is moved aside; a file that could not be read at all
    // stays in its place.
    EXPECT_FALSE(world().files().Exists("settings.json.damaged-1"));
    world().settings().SetFloat("volume", 3.0f);
    EXPECT_EQ(world().settings().GetFloat("volume"), 3.0f) << "the value is current in memory";
    // The change is refused on disk but not lost in memory. The refusal shows as a counted failure
    // and as the latest error in the log.
    world().settings().Save();
    EXPECT_TRUE(std::filesystem::is_directory(dataDir() + "/settings.json"));
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/settings.json/inside"));
    EXPECT_GE(world().files().failures(), 1);
    EXPECT_NE(log().LinesAt(host::LogLevel::Error).back().find("is left untouched this run"), std::string::npos)
        << log().LinesAt(host::LogLevel::Error).back();
}

TEST_F(StoredSettingsTest, ChangesAreWrittenAtMostOnceASecondAndOnQuit) {
    host::StoredSettings& s = world().settings();
    s.SetFloat("volume", 1.0f);
    Step();  // the first change is written at the end of its frame
    EXPECT_NE(FileText().find("\"volume\": 1.0"), std::string::npos) << FileText();
    // A change every frame (as coins refresh the volume): memory is current, the file waits.
    for (int frame = 1; frame < 60; ++frame) {
        s.SetFloat("volume", static_cast<float>(frame + 1));
        EXPECT_EQ(s.GetFloat("volume"), static_cast<float>(frame + 1));
        Step();
        ASSERT_NE(FileText().find("\"volume\": 1.0"), std::string::npos) << "frame " << frame << ": " << FileText();
    }
    s.SetFloat("volume", 61.0f);
    Step();  // one second after the first write
    EXPECT_NE(FileText().find("\"volume\": 61.0"), std::string::npos) << FileText();
    // The wait starts again with each write, so 62 stays in memory until Quit writes it without
    // waiting for the second to pass.
    s.SetFloat("volume", 62.0f);
    Step();
    EXPECT_NE(FileText().find("\"volume\": 61.0"), std::string::npos);
    world().Quit();
    EXPECT_NE(FileText().find("\"volume\": 62.0"), std::string::npos) << FileText();
    EXPECT_FALSE(s.dirty());
}

TEST_F(StoredSettingsTest, StaleTemporaryFilesOfTheGamesNamesGoAtStart) {
    // A leftover is the exact file name, then ".tmp-" and six letters or digits. The kept names
    // each miss one part: five characters, eight, another file's name, no dot before tmp, and a
    // dot among the six.
    const char* stale[] = {"settings.json.tmp-a1B2c3", "configData.dat.tmp-Zz9yX8", "configData.dat.bak.tmp-000000"};
    const char* kept[] = {"settings.json.tmp-short", "settings.json.tmp-toolong1", "other.tmp-abcdef",
                          "settings.jsontmp-abcdef", "settings.json.tmp-ab.def"};
    for (const char* name : stale) std::ofstream(dataDir() + "/" + name) << "half";
    for (const char* name : kept) std::ofstream(dataDir() + "/" + name) << "theirs";
    Restart();  // the settings clean their own names when the world is made
    EXPECT_FALSE(world().files().Exists(stale[0]));
    // The count of 1 shows that the name is matched whole: the leftover of configData.dat.bak
    // begins the same way but waits for its own call.
    EXPECT_EQ(world().files().RemoveStaleTemporaries("configData.dat"), 1);
    EXPECT_EQ(world().files().RemoveStaleTemporaries("configData.dat.bak"), 1);
    for (const char* name : stale) EXPECT_FALSE(world().files().Exists(name)) << name;
    for (const char* name : kept) EXPECT_TRUE(world().files().Exists(name)) << name;
}

}  // namespace
