/*
 * Loads recorded saves for tests, pairing the raw bytes of each .dat file with the field values
 * written out in a .fields file of the same stem. LoadSaveFixtures walks the folder,
 * ParseSaveFields matches the text line by line against the record's fields, and ParseValue
 * converts each value by the field's type. Problems are gathered as text in the caller's error
 * string, so one bad pair does not stop the others from loading.
 */
#include "progression/SaveFixtures.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace testing_support {

namespace {


// Binary mode keeps the bytes exactly as stored. An empty file gives an empty string and still
// counts as read.
bool ReadWhole(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = std::move(ss).str();
    return true;
}

// Succeeds only if the whole text is a value of T: "12x" fails for a number, because parsing must
// stop at the very end.
template <typename T>
bool ParseValue(const std::string& text, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (text != "true" && text != "false") return false;
        out = text == "true";
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        char* end = nullptr;
        out = std::strtof(text.c_str(), &end);
        return !text.empty() && *end == '\0';
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        // The unquoted <null> clears the field, whereas a pair of quotes with nothing between them
        // gives an empty string.
        if (text == "<null>") {
            out.reset();
            return true;
        }
        if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
        std::string s;
        for (size_t i = 1; i + 1 < text.size(); ++i) {
            if (text[i] == '\\') {
                // A backslash makes the next character literal. One that would escape the closing
                // quote is refused, because the string would then have no end.
                if (++i + 1 >= text.size()) return false;
            }
            s += text[i];
        }
        out = std::move(s);
        return true;
    } else {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

}  // namespace

std::string SaveFixtureDir() { return STARLANE_FIXTURE_DIR "/save/"; }

// Expects one name=value line per field, in the order ForEachField visits them. On failure, the
// fields before the bad line have already been written to out.
bool ParseSaveFields(const std::string& text, PlayerData& out, std::string& error) {
    std::istringstream lines(text);
    bool ok = true;
    int index = 0;
    PlayerData::ForEachField(out, [&](std::string_view name, auto& field) {
        ++index;
        // The visit cannot be broken off, so later fields are skipped and error keeps the first
        // problem.
        if (!ok) return;
        std::string line;
        if (!std::getline(lines, line)) {
            error = "missing line " + std::to_string(index) + " (" + std::string(name) + ")";
            ok = false;
            return;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Splits at the first '=', so a value may contain more of them.
        const size_t eq = line.find('=');
        if (eq == std::string::npos || line.substr(0, eq) != name || !ParseValue(line.substr(eq + 1), field)) {
            error = "line " + std::to_string(index) + " \"" + line + "\" is not a value of " + std::string(name);
            ok = false;
        }
    });
    return ok;
}

std::vector<SaveFixture> LoadSaveFixtures(std::string& error) {
    namespace fs = std::filesystem;
    std::vector<SaveFixture> fixtures;
    std::error_code ec;
    // A missing folder gives an empty list and leaves error untouched.
    if (!fs::is_directory(SaveFixtureDir(), ec)) return fixtures;
    for (const auto& entry : fs::directory_iterator(SaveFixtureDir(), ec)) {
        if (entry.path().extension() != ".dat") continue;
        SaveFixture f;
        f.name = entry.path().stem().string();
        std::string fields;
        fs::path fieldsPath = entry.path();
        fieldsPath.replace_extension(".fields");
        std::string why;
        if (!ReadWhole(entry.path(), f.bytes) || !ReadWhole(fieldsPath, fields)) {
            error += f.name + ": cannot read the .dat or .fields file\n";
        } else if (!ParseSaveFields(fields, f.fields, why)) {
            error += f.name + ".fields: " + why + "\n";
        } else {
            fixtures.push_back(std::move(f));
        }
    }
    // Directory order is unspecified; sorting by name gives tests the same order everywhere.
    std::sort(fixtures.begin(), fixtures.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return fixtures;
}

}  // namespace testing_support
