/*
 * Keeps float settings in a map and copies them to a JSON file through the data folder. Setting
 * and deleting touch only the map and raise dirty_, which both save paths test first, so unchanged
 * settings cost no disk access. The constructor loads at once, so reads see the file's values from
 * the start. When Load can neither read the file nor move a damaged one away, it marks it with
 * KeepUntouched and leaves the map empty.
 */
#include "host/StoredSettings.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "host/DataFolder.h"
#include "host/Log.h"

namespace host {

namespace {

constexpr std::size_t kLongestKeyShown = 40;

// Makes a key fit for one log line: cut to 40 bytes, with control characters such as newlines
// turned into "?". The unsigned cast keeps UTF-8 bytes from counting as negative and being
// replaced too.
std::string Shown(std::string_view key) {
    std::string s(key.substr(0, kLongestKeyShown));
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return "\"" + s + (key.size() > kLongestKeyShown ? "...\"" : "\"");
}

}  // namespace

StoredSettings::StoredSettings(DataFolder& folder, Log& log) : folder_(folder), log_(log) { Load(); }

float StoredSettings::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity. A NaN would also differ from itself in the comparison below,
    // marking the settings dirty on each call.
    if (!std::isfinite(value)) {
        log_.Warning("Stored setting " + Shown(key) + " refused a value that is not a finite number.");
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
        dirty_ = true;
    } else if (it->second != value) {
        it->second = value;
        dirty_ = true;
    }
}

bool StoredSettings::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void StoredSettings::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void StoredSettings::DeleteAll() {
    // Must be tested before the clear; emptying an already empty map leaves nothing to write.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

void StoredSettings::Load() {
    values_.clear();
    dirty_ = false;
    folder_.RemoveStaleTemporaries(kFileName);
    const std::string path = folder_.PathOf(kFileName);
    std::string error;
    int number = 0;
    const auto text = folder_.Read(kFileName, &error, &number);
    if (!text) {
        // Only a missing file is normal here, and it stays unmarked so that the first save can
        // create it.
        if (number == ENOENT) return;  // a first start
        // Not a damaged file: one we may not or cannot read. It stays as it is, unwritten.
        folder_.KeepUntouched(kFileName, "it could not be read when the game started");
        log_.Error("Stored settings could not be read (" + error + "); using defaults, and " + path +
                   " is left as it is and not written this run.");
        return;
    }
    nlohmann::json json;
    std::string problem;
    try {
        json = nlohmann::json::parse(*text);
        if (!json.is_object()) problem = "not a JSON object";
    } catch (const nlohmann::json::exception&) {
        problem = "not valid JSON";
    }
    if (!problem.empty()) {
        std::string why;
        // Once the damaged file is moved, the name is free and later saves start a new file.
        if (const auto aside = folder_.SetAside(kFileName, kDamagedInfix, &why)) {
            log_.Error("Stored settings file " + path + " is damaged (" + problem + "); it was moved to " + *aside +
                       " and the settings start empty.");
        } else {
            folder_.KeepUntouched(kFileName, "it is damaged and could not be set aside");
            log_.Error("Stored settings file " + path + " is damaged (" + problem + ") and could not be set aside (" +
                       why + "); the settings start empty and the file is not written this run.");
        }
        return;
    }
    // The range is checked as a double because converting a double beyond float's range is
    // undefined: 1e39 is refused, since the largest float is about 3.4e38.
    constexpr double kLargest = std::numeric_limits<float>::max();
    for (const auto& item : json.items()) {
        const nlohmann::json& v = item.value();
        const char* fault = nullptr;
        if (!v.is_number()) fault = "is not a number";
        else if (!std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > kLargest)
            fault = "is out of the range of a float";
        if (fault) {
            log_.Warning("Stored setting " + Shown(item.key()) + " in " + path + " " + fault + "; it reads as missing.");
            continue;
        }
        values_.emplace(item.key(), static_cast<float>(v.get<double>()));
    }
}

void StoredSettings::Save() {
    if (!dirty_) return;
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, v] : values_) json[key] = v;
    std::string error;
    if (folder_.Write(kFileName, json.dump(2) + "\n", &error)) {
        // Cleared only on success, so after a failure the changes stay pending for the next save.
        dirty_ = false;
    } else {
        log_.Error("Stored settings could not be written: " + error);
    }
}

void StoredSettings::SaveIfDue(double now) {
    if (!dirty_) return;
    // everWritten_ lets the first write through at once; otherwise a change at 0.5 s would wait,
    // as lastWrite_ starts at 0. After an attempt at 10.0, one at 10.4 is skipped and one at 11.0
    // goes ahead.
    if (everWritten_ && now - lastWrite_ < kWriteInterval) return;
    // A failed write waits the interval too, so a full disk is not retried every frame.
    everWritten_ = true;
    lastWrite_ = now;
    Save();
}

}  // namespace host
