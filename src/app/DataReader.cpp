/*
 * Reads typed fields from one JSON object and turns the first problem into a message naming file,
 * entry and field. The typed readers go through Find, which notes each name asked for; Finish then
 * reports any key that was never asked for. Readers can share one error string, so a failure in a
 * nested entry also stops the reader around it. Messages are written only while that string is
 * empty, which keeps the first cause.
 */
#include "app/DataReader.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

namespace {

std::string KindOf(const nlohmann::json& v) {
    if (v.is_boolean()) return "true/false";
    // Whole numbers are tested before is_number, which is true for them as well.
    if (v.is_number_integer() || v.is_number_unsigned()) return "a whole number";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "null";
}

std::string Shown(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

DataReader::DataReader(std::string file, std::string entry, const nlohmann::json& object, std::string& error)
    : file_(std::move(file)), entry_(std::move(entry)), object_(object), error_(error) {
    // An error left by an earlier reader is kept rather than replaced.
    if (error_.empty() && !object_.is_object())
        error_ = Where() + ": expected an object, got " + KindOf(object_);
}

std::string DataReader::Where() const { return entry_.empty() ? file_ : file_ + ": " + entry_; }

// Returns false in every case, so callers can report and leave in one statement.
bool DataReader::Fail(std::string_view field, std::string_view message) {
    if (error_.empty()) error_ = Where() + ": field \"" + std::string(field) + "\": " + std::string(message);
    return false;
}

bool DataReader::FailEntry(std::string_view message) {
    if (error_.empty()) error_ = Where() + ": " + std::string(message);
    return false;
}

// The name is noted before any early return, so Finish knows it even if the field is absent. Null
// means absent or failed; callers tell these apart with ok(). The result points into object_ and
// is not a copy.
const nlohmann::json* DataReader::Find(std::string_view field, bool required, const char* kind) {
    asked_.emplace(field);
    if (!ok() || !object_.is_object()) return nullptr;
    const auto it = object_.find(std::string(field));
    if (it == object_.end()) {
        if (required) Fail(field, std::string("missing (required: ") + kind + ")");
        return nullptr;
    }
    return &*it;
}

// An absent optional field returns true and leaves out untouched, so the caller's default stands;
// a missing required one has already been reported by Find. Int, Bool, String, Vec2 and Colour
// work the same way.
bool DataReader::Float(std::string_view field, float& out, float min, float max, bool required) {
    const nlohmann::json* v = Find(field, required, "a number");
    if (!v) return ok();
    if (!v->is_number()) return Fail(field, "expected a number, got " + KindOf(*v));
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < min || d > max)
        return Fail(field, "value " + v->dump() + " is out of range [" + Shown(min) + ", " + Shown(max) + "]");
    out = static_cast<float>(d);
    return true;
}

bool DataReader::Int(std::string_view field, int& out, int min, int max, bool required) {
    const nlohmann::json* v = Find(field, required, "a whole number");
    if (!v) return ok();
    if (!v->is_number_integer() && !v->is_number_unsigned())
        return Fail(field, "expected a whole number, got " + KindOf(*v));
    // Unsigned values are capped at 2^62 before the cast. Otherwise 18446744073709551615 would
    // turn into -1 and could pass a range that allows negatives; capped, it is still above any int
    // and is refused.
    const long long i = v->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                       v->get<unsigned long long>(), 1ull << 62))
                                                 : v->get<long long>();
    if (i < min || i > max)
        return Fail(field, "value " + v->dump() + " is out of range [" + std::to_string(min) + ", " +
                               std::to_string(max) + "]");
    out = static_cast<int>(i);
    return true;
}

bool DataReader::Bool(std::string_view field, bool& out, bool required) {
    const nlohmann::json* v = Find(field, required, "true/false");
    if (!v) return ok();
    if (!v->is_boolean()) return Fail(field, "expected true/false, got " + KindOf(*v));
    out = v->get<bool>();
    return true;
}

bool DataReader::String(std::string_view field, std::string& out, bool required) {
    const nlohmann::json* v = Find(field, required, "a string");
    if (!v) return ok();
    if (!v->is_string()) return Fail(field, "expected a string, got " + KindOf(*v));
    out = v->get<std::string>();
    return true;
}

bool DataReader::Vec2(std::string_view field, host::Vec2& out, float min, float max, bool required) {
    const nlohmann::json* v = Find(field, required, "[x, y]");
    if (!v) return ok();
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        return Fail(field, "expected a pair of numbers [x, y], got " + v->dump());
    const double x = (*v)[0].get<double>();
    const double y = (*v)[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || x < min || x > max || y < min || y > max)
        return Fail(field, "value " + v->dump() + " is out of range [" + Shown(min) + ", " + Shown(max) + "]");
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

bool DataReader::Colour(std::string_view field, host::Color& out, bool required) {
    const nlohmann::json* v = Find(field, required, "a colour \"#rrggbb\"");
    if (!v) return ok();
    if (!v->is_string()) return Fail(field, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + KindOf(*v));
    const std::string s = v->get<std::string>();
    // Alpha starts at 1 and stays so for the short form. "#ff8000" gives 255/255 = 1, 128/255 =
    // about 0.5 and 0.
    float channels[4] = {1, 1, 1, 1};
    bool good = s.size() == 7 || s.size() == 9;
    good = good && s[0] == '#';
    // The length is 7 or 9 here, so the digits come in whole pairs and s[i + 1] exists.
    for (size_t i = 1; good && i < s.size(); i += 2) {
        const int hi = HexDigit(s[i]);
        const int lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) good = false;
        else channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!good) return Fail(field, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Null covers an absent optional field as well as a failure, so after an optional lookup the
// caller has to check ok() or call Finish. Array behaves alike.
const nlohmann::json* DataReader::Object(std::string_view field, bool required) {
    const nlohmann::json* v = Find(field, required, "an object");
    if (!v) return nullptr;
    if (!v->is_object()) {
        Fail(field, "expected an object, got " + KindOf(*v));
        return nullptr;
    }
    return v;
}

const nlohmann::json* DataReader::Array(std::string_view field, bool required) {
    const nlohmann::json* v = Find(field, required, "an array");
    if (!v) return nullptr;
    if (!v->is_array()) {
        Fail(field, "expected an array, got " + KindOf(*v));
        return nullptr;
    }
    return v;
}

// Call it last: a field that has not been asked for yet would be reported as unknown. After an
// earlier failure it returns false without looking at the keys.
bool DataReader::Finish() {
    if (!ok() || !object_.is_object()) return ok();
    for (const auto& [key, value] : object_.items())
        if (!asked_.count(key)) return Fail(key, "unknown field");
    return true;
}
