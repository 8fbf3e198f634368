#pragma once
// Strict reading of one JSON object of a designer data file. Every field the game takes is asked
// for by name with its kind and range; the first fault (missing required field, wrong kind, value
// out of range, unknown field) is kept as one message naming the file, the entry and the field,
// and every later read does nothing. Load time only: it allocates freely.
//
// Safe with any text: `Parse` catches every JSON error (syntax, a number too large for a double,
// bad UTF-8) and refuses nesting deeper than `kMaxDepth` before anything walks the value; a reader
// refuses a deeper object too; messages quote values and designer names only as short prefixes
// (`Quote`, `QuoteValue`), so a bad file gives one short line. Loaders of new data files: parse with `Parse`,
// read with a DataReader, quote designer text with `Quote`.

#include <nlohmann/json_fwd.hpp>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "host/Color.h"
#include "host/Vec2.h"

class DataReader {
public:
    /// Reads fields of `object` (which must outlive the reader) for the entry `entry` of `file`;
    /// the first fault is written to `error`, which must outlive the reader too.
    DataReader(std::string file, std::string entry, const nlohmann::json& object, std::string& error);

    /// The deepest nesting of arrays and objects a data file may hold (the files need a handful).
    static constexpr int kMaxDepth = 32;
    /// The longest piece of designer text or value a message quotes; longer ones end in "...".
    static constexpr std::size_t kQuoteLength = 40;

    /// Parses the text of `file` into `out`, which must be an object at the top. On any fault
    /// (nesting deeper than kMaxDepth, any JSON error) returns false with `error` set to one
    /// bounded line beginning with `file`, and leaves `out` null.
    static bool Parse(std::string_view file, std::string_view text, nlohmann::json& out, std::string& error);
    /// A value for a message: a short prefix of a number, string or literal as written, or the
    /// kind and size of an array or object. Never longer than about kQuoteLength characters.
    static std::string QuoteValue(const nlohmann::json& value);
    /// A designer's text in double quotes, cut after kQuoteLength characters.
    static std::string Quote(std::string_view text);
    /// How deep arrays and objects nest in `value` (0 for a number), walking no deeper than
    /// `limit` + 1 levels, without recursion.
    static int Depth(const nlohmann::json& value, int limit = kMaxDepth);
    /// The same on JSON text, before parsing it (brackets inside strings do not count); counts
    /// no further than `limit` + 1, and sets `line` (when given) to the line that went past it.
    static int TextDepth(std::string_view text, int limit = kMaxDepth, int* line = nullptr);

    bool ok() const { return error_.empty(); }

    // Each read leaves `out` untouched when the field is absent and optional, and returns false
    // (after recording the fault) when the field is wrong or missing while required.
    bool Float(std::string_view field, float& out, float min, float max, bool required = true);
    bool Int(std::string_view field, int& out, int min, int max, bool required = true);
    bool Bool(std::string_view field, bool& out, bool required = true);
    bool String(std::string_view field, std::string& out, bool required = true);
    /// A pair of numbers, [x, y], each within [min, max].
    bool Vec2(std::string_view field, host::Vec2& out, float min, float max, bool required = true);
    /// "#rrggbb" or "#rrggbbaa".
    bool Colour(std::string_view field, host::Color& out, bool required = true);
    /// A nested value of the given kind ("object" or "array"), or null when absent and optional.
    const nlohmann::json* Object(std::string_view field, bool required = true);
    const nlohmann::json* Array(std::string_view field, bool required = true);

    /// Records a fault of a field found by the caller's own checks.
    bool Fail(std::string_view field, std::string_view message);
    /// Records a fault of the entry as a whole.
    bool FailEntry(std::string_view message);
    /// After the reads: every field of the object must have been asked for.
    bool Finish();

    /// "file: entry" as the messages begin.
    std::string Where() const;

private:
    const nlohmann::json* Find(std::string_view field, bool required, const char* kind);

    std::string file_;
    std::string entry_;
    const nlohmann::json& object_;
    std::string& error_;
    std::set<std::string, std::less<>> asked_;
};
