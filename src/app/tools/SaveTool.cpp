/*
 * Converts save records to JSON and back, and tests whether a file reads as a whole record. Both
 * directions walk the fields through PlayerData::ForEachField: showing writes each field by its
 * type, and reading looks each JSON key up among the same names. PlayerDataStream handles the
 * record's bytes and host::DataFolder the files. The JSON import writes its output last, once
 * every check has passed, so refused input leaves OUT untouched.
 */
#include "app/tools/SaveTool.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <type_traits>

#include "app/cli/OutputPath.h"
#include "app/data/DataReader.h"
#include "host/DataFolder.h"
#include "progression/PlayerData.h"
#include "progression/PlayerDataStream.h"
#include "progression/SaveFile.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage =
    "Usage: starlane save show [FILE]\n"
    "       starlane save check [FILE]\n"
    "       starlane save from-json IN.json OUT\n"
    "FILE defaults to the save in the data folder.\n";

// The visitors receive fields by reference, so decltype gives a reference type; without stripping
// it, none of the is_same tests would match.
template <typename Field>
using Plain = std::remove_cvref_t<Field>;

/// A float as JSON: its shortest round-trip text read back as a double, so 0.1f shows as 0.1.
/// JSON has no infinities or NaN; those show as null.
Json FloatToJson(float v) {
    if (!std::isfinite(v)) return nullptr;
    char text[32];
    // to_chars writes no terminator, which strtod needs. The shortest form of a float takes about
    // 15 characters at most, so 32 leave room for it. Converting 0.1f straight to double would
    // print 0.10000000149011612.
    const auto result = std::to_chars(text, text + sizeof text, v);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

// The ordered JSON type keeps insertion order, so fields print in the order ForEachField visits
// them.
Json ToJson(const PlayerData& data) {
    Json j = Json::object();
    PlayerData::ForEachField(data, [&](std::string_view name, const auto& field) {
        using T = Plain<decltype(field)>;
        const std::string key(name);
        if constexpr (std::is_same_v<T, float>) {
            j[key] = FloatToJson(field);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            // An absent string becomes null, not "", and FieldFromJson turns null back into
            // absent, so the two stay distinct on a round trip.
            j[key] = field ? Json(*field) : Json(nullptr);
        } else {
            j[key] = field;
        }
    });
    return j;
}

/// Sets `field` from `value`; otherwise returns what the field takes.
template <typename T>
std::optional<std::string> FieldFromJson(const Json& value, T& field) {
    // The branch is chosen at compile time from the field's type, and each one checks before it
    // assigns, so a refused value leaves the field as it was. Here 0 and 1 do not pass for false
    // and true.
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return "must be true or false";
        field = value.get<bool>();
    } else if constexpr (std::is_same_v<T, float>) {
        if (!value.is_number()) return "must be a number";
        const double v = value.get<double>();
        // Checked before the cast because converting an out-of-range double to float is undefined:
        // 1e39 is refused, the limit being about 3.4e38. The negated test would refuse NaN as
        // well.
        if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return "is out of range for a 32-bit float";
        field = static_cast<float>(v);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (value.is_null()) {
            field.reset();
        } else if (value.is_string()) {
            field = value.get<std::string>();
        } else {
            return "must be a string or null";
        }
    } else {
        constexpr int64_t lo = std::numeric_limits<int32_t>::min();
        constexpr int64_t hi = std::numeric_limits<int32_t>::max();
        // Unsigned values are compared as uint64_t, since read as int64_t 18446744073709551615
        // would turn into -1 and seem to fit. A number written with a fraction, such as 5.0, is
        // neither kind and is refused.
        const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(hi)
                                                     : value.is_number_integer() && value.get<int64_t>() >= lo &&
                                                           value.get<int64_t>() <= hi;
        if (!fits) return "must be a whole number from -2147483648 to 2147483647";
        field = static_cast<T>(value.get<int64_t>());
    }
    return std::nullopt;
}

/// A value for a message, bounded: a scalar as written (cut short), an array or object by kind.
std::string Shown(const Json& value) {
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    if (value.is_string()) return DataReader::Quote(value.get_ref<const std::string&>());
    return value.dump();  // a number, true/false or null: short
}

/// The record of a JSON object: the first-start record with the object's fields set.
std::optional<PlayerData> FromJson(const Json& j, std::string& error) {
    if (!j.is_object()) {
        error = "the JSON is not an object";
        return std::nullopt;
    }
    PlayerData data = PlayerData::FirstStart();
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        const Json& value = item.value();
        bool known = false;
        std::optional<std::string> wrong;
        // A field's type is known only inside the visitor, so the key is found by visiting them
        // all; `known` makes the visits after the match do nothing.
        PlayerData::ForEachField(data, [&](std::string_view name, auto& field) {
            if (known || name != key) return;
            known = true;
            wrong = FieldFromJson(value, field);
        });
        // A misspelt key stops the import, where ignoring it would silently leave the first-start
        // value in place. The partly filled record is dropped.
        if (!known) {
            error = "unknown field " + DataReader::Quote(key);
            return std::nullopt;
        }
        if (wrong) {
            error = "field " + DataReader::Quote(key) + " " + *wrong + " (got " + Shown(value) + ")";
            return std::nullopt;
        }
    }
    return data;
}

/// Reads FILE as a record; on failure tells why on `err`.
std::optional<PlayerData> ReadRecord(const std::string& path, std::ostream& err, const char* tool) {
    // Both failures, a file that cannot be read and bytes that are not a record, are reported
    // here, so the caller only has to test for an empty result.
    std::string error;
    const std::optional<std::string> bytes = host::DataFolder::ReadFile(path, &error);
    if (!bytes) {
        err << "starlane save " << tool << ": " << error << "\n";
        return std::nullopt;
    }
    std::optional<PlayerData> data = PlayerDataStream::Read(*bytes, &error);
    if (!data) err << "starlane save " << tool << ": " << path << " is not a whole save record: " << error << "\n";
    return data;
}

int BadUsage(std::ostream& err, const std::string& message) {
    err << "starlane save: " << message << "\n" << kUsage;
    return kBadUsage;
}

}  // namespace

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const std::string& dataDir) {
    if (args.empty()) return BadUsage(err, "which tool? (show, check or from-json)");
    const std::string& tool = args[0];
    if (tool == "--help" || tool == "-h") {
        out << kUsage;
        return kOk;
    }

    if (tool == "show" || tool == "check") {
        // args[0] is the tool's own name, so two words mean one FILE.
        if (args.size() > 2) return BadUsage(err, tool + " takes at most one FILE");
        const std::string path =
            args.size() == 2 ? args[1] : host::DataFolder(dataDir).PathOf(SaveFile::kFileName);
        const std::optional<PlayerData> data = ReadRecord(path, err, tool.c_str());
        if (!data) return kFailed;
        if (tool == "show") {
            out << ToJson(*data).dump(2) << "\n";
        } else {
            out << path << ": a whole save record\n";
        }
        return kOk;
    }

    if (tool == "from-json") {
        if (args.size() != 3) return BadUsage(err, "from-json takes IN.json and OUT");
        // Writing the record to the same file would replace the JSON it was made from.
        if (SameFile(args[1], args[2])) return BadUsage(err, "IN.json and OUT name the same file \"" + args[1] + "\"");
        std::string error;
        const std::optional<std::string> text = host::DataFolder::ReadFile(args[1], &error);
        if (!text) {
            err << "starlane save from-json: " << error << "\n";
            return kBadUsage;
        }
        // A record is one flat object: refuse anything nested before parsing it.
        if (DataReader::TextDepth(*text, 1) > 1) {
            err << "starlane save from-json: " << args[1] << ": a save record holds no nested arrays or objects\n";
            return kBadUsage;
        }
        Json j;
        try {
            j = Json::parse(*text);
        } catch (const Json::exception& e) {
            // Every JSON error, not only syntax: a number too large for a double is out_of_range.
            std::string what = e.what();
            // The library's message can quote the offending input, so its length is capped.
            if (what.size() > 200) what = what.substr(0, 200) + "...";
            err << "starlane save from-json: " << args[1] << " is not valid JSON: " << what << "\n";
            return kBadUsage;
        }
        const std::optional<PlayerData> data = FromJson(j, error);
        if (!data) {
            err << "starlane save from-json: " << args[1] << ": " << error << "\n";
            return kBadUsage;
        }
        // The input was good by this point, so a failure here exits with 1, while the input errors
        // above exit with 2.
        if (!host::DataFolder::WriteFileAtomic(args[2], PlayerDataStream::Write(*data), &error)) {
            err << "starlane save from-json: " << error << "\n";
            return kFailed;
        }
        out << "Wrote the save record to " << args[2] << "\n";
        return kOk;
    }

    return BadUsage(err, "unknown tool \"" + tool + "\"");
}
