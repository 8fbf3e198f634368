/*
 * Keeps one best per kind in memory and mirrors them to a JSON file. Load fills the table and
 * remembers the folder and log; Note compares a finished run with the table and rewrites the whole
 * file through Text when something was beaten. Load and Text must agree on keys and fields.
 * Without a prior Load, Note still works but keeps the bests in memory only.
 */
#include "app/ui/Records.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "host/DataFolder.h"
#include "host/Log.h"
#include "host/StoredSettings.h"

// These words are both the file's keys and part of the message Beaten shows, so rewording one
// makes Load miss the bests already stored under the old key.
std::string_view Records::Key(Kind k) {
    switch (k) {
        case kScore: return "score";
        case kDistance: return "distance";
        case kKills: return "kills";
        case kReward: return "reward";
        case kKinds: break;
    }
    return "";
}

void Records::Load(const host::DataFolder& folder, host::Log& log) {
    folder_ = &folder;
    log_ = &log;
    bests_ = {};
    folder.RemoveStaleTemporaries(kFileName);
    std::string error;
    int number = 0;
    const auto text = folder.Read(kFileName, &error, &number);
    if (!text) {
        // Returns without a log entry; the folder is already remembered, so the first Note that
        // beats something writes the file.
        if (number == ENOENT) return;  // a first start
        // The unreadable file may still hold good bests, so it must not be replaced by a table
        // that started empty.
        folder.KeepUntouched(kFileName, "it could not be read when the game started");
        log.Error("Records could not be read (" + error + "); the bests start empty, and " +
                  folder.PathOf(kFileName) + " is left as it is and not written this run.");
        return;
    }
    std::string problem;
    // Entries are collected here and copied to the bests only when the whole file passes, so a bad
    // third entry also discards the two before it.
    std::array<Best, kKinds> read{};
    try {
        const nlohmann::json json = nlohmann::json::parse(*text);
        if (!json.is_object()) problem = "not a JSON object";
        for (int k = 0; problem.empty() && k < kKinds; ++k) {
            const auto it = json.find(std::string(Key(static_cast<Kind>(k))));
            // A kind that was never set is not written, so a missing key is normal and leaves that
            // best unset.
            if (it == json.end()) continue;
            const auto& v = *it;
            // Each contains() must come before its lookup: operator[] on a const JSON object is
            // undefined for a missing key.
            if (!v.is_object() || !v.contains("value") || !v["value"].is_number() || !v.contains("date") ||
                !v["date"].is_string() || !v.contains("ship") || !v["ship"].is_string()) {
                problem = "\"" + std::string(Key(static_cast<Kind>(k))) + "\" is not a best";
                break;
            }
            const double value = v["value"].get<double>();
            // The upper limit also keeps the value within long long, to which Text casts it.
            if (!std::isfinite(value) || value < 0.0 || value > 1e12) {
                problem = "\"" + std::string(Key(static_cast<Kind>(k))) + "\" is out of range";
                break;
            }
            read[static_cast<size_t>(k)] = {value, v["date"].get<std::string>(), v["ship"].get<std::string>()};
        }
    } catch (const nlohmann::json::exception&) {
        problem = "not valid JSON";
    }
    if (problem.empty()) {
        bests_ = read;
        return;
    }
    const std::string path = folder.PathOf(kFileName);
    std::string why;
    if (const auto aside = folder.SetAside(kFileName, host::StoredSettings::kDamagedInfix, &why)) {
        log.Error("Records file " + path + " is damaged (" + problem + "); it was moved to " + *aside +
                  " and the bests start over.");
    } else {
        folder.KeepUntouched(kFileName, "it is damaged and could not be set aside");
        log.Error("Records file " + path + " is damaged (" + problem + ") and could not be set aside (" + why +
                  "); the bests start over and the file is not written this run.");
    }
}

std::vector<Records::Kind> Records::Note(const Run& run) {
    // Listed in the order of Kind, since the loop uses the same index for the bests and the
    // returned kinds.
    const double values[kKinds] = {static_cast<double>(run.score), static_cast<double>(run.distance),
                                   static_cast<double>(run.kills), static_cast<double>(run.reward)};
    std::vector<Kind> beaten;
    for (int k = 0; k < kKinds; ++k) {
        Best& b = bests_[static_cast<size_t>(k)];
        // Nothing is a best of 0: a run that scored nothing sets no score record.
        if (values[k] <= 0.0 || (b.set() && values[k] <= b.value)) continue;
        // The run needs a date: a best counts as set by its date, so one without it would be left
        // out of the file and replaced by the next run above zero.
        b = {values[k], run.date, run.ship};
        beaten.push_back(static_cast<Kind>(k));
    }
    if (!beaten.empty() && folder_) {
        std::string error;
        if (!folder_->Write(kFileName, Text(), &error) && log_)
            log_->Warning("The records could not be written (" + error + "); they are kept for this run only.");
    }
    return beaten;
}

std::string Records::Beaten(const std::vector<Kind>& kinds) {
    std::string line;
    for (const Kind k : kinds) {
        if (!line.empty()) line += "  ";
        line += "New best ";
        line += Key(k);
        line += "!";
    }
    return line;
}

std::string Records::MenuLine() const {
    const Best& d = best(kDistance);
    const Best& s = best(kScore);
    // One set best is enough for the line, and the other then shows as zero: "Best distance 0.00au
    // Best score 2330".
    if (!d.set() && !s.set()) return {};
    char text[96];
    std::snprintf(text, sizeof text, "Best distance %.2fau    Best score %.0f", d.value, s.value);
    return text;
}

std::string Records::Text() const {
    nlohmann::json json = nlohmann::json::object();
    for (int k = 0; k < kKinds; ++k) {
        const Best& b = bests_[static_cast<size_t>(k)];
        if (!b.set()) continue;
        nlohmann::json v;
        // Rounds to hundredths, so a float 12.34, which widens to 12.3400001..., is stored as
        // 12.34. Memory keeps the unrounded value until the next Load.
        if (k == kDistance) v["value"] = std::round(b.value * 100.0) / 100.0;
        else v["value"] = static_cast<long long>(b.value);
        v["date"] = b.date;
        v["ship"] = b.ship;
        json[std::string(Key(static_cast<Kind>(k)))] = std::move(v);
    }
    return json.dump(2) + "\n";
}
