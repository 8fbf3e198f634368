/*
 * Reads typed, range-checked fields out of a JSON object and says where a fault lies. Parse turns
 * text into an object, a reader is opened on it or on an object inside it, the caller asks for
 * each field by name, and Finish then rejects the keys that were not asked for. The error string
 * is shared with the caller and doubles as the state: once it holds a message, lookups give
 * nothing and the first fault stands.
 */
#include "app/data/DataReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace {

// Entries and fields are built from designer names, already quoted short; this bounds the rest.
constexpr std::size_t kLongestPart = 300;
// Bounds the parser's own message text, which Parse puts in brackets after its own words.
constexpr std::size_t kLongestLibraryMessage = 200;

// The first `n` bytes of `s`, not cutting a UTF-8 sequence, with control characters shown as
// '?' so a message stays on one line; "..." marks a cut.
std::string Clip(std::string_view s, std::size_t n) {
    // The limit counts bytes of the input, so a cut result can be up to three longer with its
    // dots.
    std::size_t end = s.size();
    bool cut = false;
    if (end > n) {
        // s[end] is the first byte left out. If it continues a character, the cut moves back to
        // that character's start: "aé" (three bytes) clipped to 2 becomes "a...".
        end = n;
        while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
        cut = true;
    }
    std::string out(s.substr(0, end));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (cut) out += "...";
    return out;
}

std::string KindOf(const nlohmann::json& v) {
    if (v.is_boolean()) return "true/false";
    // Has to come before is_number, which is true for whole numbers too.
    if (v.is_number_integer() || v.is_number_unsigned()) return "a whole number";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "null";
}

// "%g" drops trailing zeros, so the range in a message reads [0.5, 20] and not [0.500000,
// 20.000000].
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

// A message already in the string is left alone, so a reader opened after a fault cannot hide it.
// The depth is checked here too, because an object may be handed in without having gone through
// Parse.
DataReader::DataReader(std::string file, std::string entry, const nlohmann::json& object, std::string& error)
    : file_(Clip(file, kLongestPart)), entry_(Clip(entry, kLongestPart)), object_(object), error_(error) {
    if (!error_.empty()) return;
    if (!object_.is_object())
        error_ = Where() + ": expected an object, got " + KindOf(object_);
    else if (Depth(object_) > kMaxDepth)
        error_ = Where() + ": nested deeper than " + std::to_string(kMaxDepth) + " levels";
}

// A plain value has depth 0, and {"a":[1]} has 2. Once past the limit the walk stops and returns
// limit + 1, not the true depth.
int DataReader::Depth(const nlohmann::json& value, int limit) {
    // An explicit stack instead of recursion: the value may come from any text.
    std::vector<std::pair<const nlohmann::json*, int>> stack{{&value, 0}};
    int deepest = 0;
    while (!stack.empty()) {
        // A copy, not a reference: pop_back destroys the element, and the pushes below may move
        // the stack's storage.
        const auto [v, above] = stack.back();
        stack.pop_back();
        if (!v->is_structured()) continue;
        const int depth = above + 1;
        if (depth > deepest) deepest = depth;
        if (depth > limit) return depth;
        for (const auto& child : *v) stack.emplace_back(&child, depth);
    }
    return deepest;
}

std::string DataReader::Quote(std::string_view text) { return "\"" + Clip(text, kQuoteLength) + "\""; }

// Arrays and objects are described by their size alone, so a large one is never written out for a
// message.
std::string DataReader::QuoteValue(const nlohmann::json& value) {
    if (value.is_string()) return Quote(value.get_ref<const std::string&>());
    if (value.is_array()) return "an array of " + std::to_string(value.size());
    if (value.is_object()) return "an object of " + std::to_string(value.size()) + " fields";
    return Clip(value.dump(), kQuoteLength);  // a number, true/false or null: short already
}

// Counts brackets outside strings: {"a":"[["} is 1 deep and {"a":[1]} is 2. Whether brackets pair
// up is left to the parser.
int DataReader::TextDepth(std::string_view text, int limit, int* line) {
    int depth = 0;
    int deepest = 0;
    int lineNo = 1;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++lineNo;
        if (inString) {
            // Skips the escaped character, so \" does not end the string and the brackets after it
            // are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // Stopping here leaves lineNo at the line of the bracket that went too deep, which
            // Parse reports.
            if (depth > limit) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    if (line) *line = lineNo;
    return deepest;
}

// On failure `out` is null and `error` is overwritten, unlike Fail, which keeps an earlier
// message.
bool DataReader::Parse(std::string_view file, std::string_view text, nlohmann::json& out, std::string& error) {
    out = nullptr;
    const std::string where = Clip(file, kLongestPart);
    // Nesting is counted on the text itself, before the parser builds (and anything walks) it.
    int line = 0;
    if (TextDepth(text, kMaxDepth, &line) > kMaxDepth) {
        error = where + ": not valid data: nested deeper than " + std::to_string(kMaxDepth) + " levels (line " +
                std::to_string(line) + ")";
        return false;
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // Every JSON error, not only syntax: a number too large for a double is out_of_range.
        out = nullptr;
        error = where + ": not valid JSON (" + Clip(e.what(), kLongestLibraryMessage) + ")";
        return false;
    }
    if (!out.is_object()) {
        // KindOf must look at the value before the next line clears it.
        error = where + ": expected an object at the top, got " + KindOf(out);
        out = nullptr;
        return false;
    }
    return true;
}

std::string DataReader::Where() const { return entry_.empty() ? file_ : file_ + ": " + entry_; }

// Returns false in every case, so a caller can fail and leave in one statement. Only the first
// message is kept.
bool DataReader::Fail(std::string_view field, std::string_view message) {
    if (error_.empty())
        error_ = Where() + ": field \"" + Clip(field, kQuoteLength) + "\": " + Clip(message, kLongestPart);
    return false;
}

bool DataReader::FailEntry(std::string_view message) {
    if (error_.empty()) error_ = Where() + ": " + Clip(message, kLongestPart);
    return false;
}

const nlohmann::json* DataReader::Find(std::string_view field, bool required, const char* kind) {
    // Noted before anything can return, so that a field counts as known to Finish even when it is
    // absent.
    asked_.emplace(field);
    if (!ok() || !object_.is_object()) return nullptr;
    const auto it = object_.find(std::string(field));
    if (it == object_.end()) {
        if (required) Fail(field, std::string("missing (required: ") + kind + ")");
        return nullptr;
    }
    return &*it;
}

bool DataReader::Float(std::string_view field, float& out, float min, float max, bool required) {
    const nlohmann::json* v = Find(field, required, "a number");
    // Null with ok() still true means an optional field that is absent: success, and `out` keeps
    // the caller's default. A missing required field has already failed in Find, so the same line
    // returns false. The other typed reads do likewise.
    if (!v) return ok();
    if (!v->is_number()) return Fail(field, "expected a number, got " + KindOf(*v));
    const double d = v->get<double>();
    // Checked as double before narrowing, so 1e300 is refused here and never becomes an infinite
    // float. Both ends of the range are allowed.
    if (!std::isfinite(d) || d < min || d > max)
        return Fail(field, "value " + QuoteValue(*v) + " is out of range [" + Shown(min) + ", " + Shown(max) + "]");
    out = static_cast<float>(d);
    return true;
}

bool DataReader::Int(std::string_view field, int& out, int min, int max, bool required) {
    const nlohmann::json* v = Find(field, required, "a whole number");
    if (!v) return ok();
    // 1.0 is refused, since the parser stores a number with a decimal point as floating point.
    if (!v->is_number_integer() && !v->is_number_unsigned())
        return Fail(field, "expected a whole number, got " + KindOf(*v));
    // A large unsigned value is capped at 2^62 before the cast. Otherwise 18446744073709551615
    // would turn into -1 and could pass the range test; capped, it is still above any int.
    const long long i = v->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                       v->get<unsigned long long>(), 1ull << 62))
                                                 : v->get<long long>();
    if (i < min || i > max)
        return Fail(field, "value " + QuoteValue(*v) + " is out of range [" + std::to_string(min) + ", " +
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
        return Fail(field, "expected a pair of numbers [x, y], got " + QuoteValue(*v));
    const double x = (*v)[0].get<double>();
    const double y = (*v)[1].get<double>();
    // Both numbers must lie in the one range, and `out` is written only when both do.
    if (!std::isfinite(x) || !std::isfinite(y) || x < min || x > max || y < min || y > max)
        return Fail(field, "value " + QuoteValue(*v) + " is out of range [" + Shown(min) + ", " + Shown(max) + "]");
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

bool DataReader::Colour(std::string_view field, host::Color& out, bool required) {
    const nlohmann::json* v = Find(field, required, "a colour \"#rrggbb\"");
    if (!v) return ok();
    if (!v->is_string()) return Fail(field, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + KindOf(*v));
    const std::string s = v->get<std::string>();
    // The fourth channel stays 1 for the short form, which makes "#rrggbb" opaque.
    float channels[4] = {1, 1, 1, 1};
    bool good = s.size() == 7 || s.size() == 9;
    good = good && s[0] == '#';
    // Steps over pairs of digits: i = 1, 3, 5, 7 fill channels 0 to 3. The length of 7 or 9
    // ensures that s[i + 1] exists. "#ff8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
    for (size_t i = 1; good && i < s.size(); i += 2) {
        const int hi = HexDigit(s[i]);
        const int lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) good = false;
        else channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!good) return Fail(field, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + Quote(s));
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Null stands for absent and for the wrong kind alike, so after an optional read the caller must
// ask ok() or Finish to tell them apart. The same goes for Array.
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

// Call it after the last field has been asked for: a key not asked for by then is reported as
// unknown, which is how a misspelt optional field is noticed. After an earlier fault it just
// returns false.
bool DataReader::Finish() {
    if (!ok() || !object_.is_object()) return ok();
    for (const auto& [key, value] : object_.items())
        if (!asked_.count(key)) return Fail(key, "unknown field");
    return true;
}
