#include "host/StoredSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "host/DataFolder.h"
#include "host/Log.h"

namespace host {

StoredSettings::StoredSettings(DataFolder& folder, Log& log) : folder_(folder), log_(log) { Load(); }

float StoredSettings::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void StoredSettings::SetFloat(std::string_view key, float value) {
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
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

void StoredSettings::Load() {
    values_.clear();
    dirty_ = false;
    if (!folder_.Exists(kFileName)) return;
    std::string error;
    auto text = folder_.Read(kFileName, &error);
    if (!text) {
        log_.Error("Stored settings could not be read (" + error + "); using defaults.");
        return;
    }
    auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    std::string problem;
    if (json.is_discarded()) problem = "not valid JSON";
    else if (!json.is_object()) problem = "not a JSON object";
    else {
        for (const auto& [key, v] : json.items()) {
            if (!v.is_number()) {
                problem = "the value of \"" + key + "\" is not a number";
                break;
            }
            const double d = v.get<double>();
            if (!std::isfinite(d)) {
                problem = "the value of \"" + key + "\" is not finite";
                break;
            }
            values_.emplace(key, static_cast<float>(d));
        }
    }
    if (!problem.empty()) {
        values_.clear();
        const std::string damaged = std::string(kFileName) + ".damaged";
        folder_.Rename(kFileName, damaged);
        log_.Error("Stored settings file " + folder_.PathOf(kFileName) + " is damaged (" + problem +
                   "); it was moved to " + damaged + " and the settings start empty.");
    }
}

void StoredSettings::Save() {
    if (!dirty_) return;
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, v] : values_) json[key] = v;
    std::string error;
    if (folder_.Write(kFileName, json.dump(2) + "\n", &error)) {
        dirty_ = false;
    } else {
        log_.Error("Stored settings could not be written: " + error);
    }
}

}  // namespace host
