// The strict reader on text from anywhere: every JSON error is caught, nesting is refused before
// anything walks it, and messages quote only short prefixes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/data/DataReader.h"

namespace {

using nlohmann::json;

// Throws hostile and oversized JSON at the reader and checks that each fault ends in one short
// message. Texts go through the static Parse, while values already parsed go to a DataReader,
// which reports through the error string it was given. The nesting helper builds the deep inputs
// for the text tests; the other tests wrap JSON values in a loop instead.
std::string Nested(int levels, const char* open = "[", const char* close = "]") {
    // For example, two levels give "[[1]]", and with the object pieces two levels give
    // {"b":{"b":1}}.
    std::string s;
    for (int i = 0; i < levels; ++i) s += open;
    s += "1";
    for (int i = 0; i < levels; ++i) s += close;
    return s;
}

TEST(DataReaderTest, ParseTurnsEveryJsonFaultIntoOneBoundedLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const std::string longString(100000, 'x');
    // The largest double is about 1.8e308, so 1e309 is correct JSON grammar but has no finite
    // value. The long string and the 100000 levels also test that a message does not grow with its
    // input.
    const std::vector<Case> cases = {
        {"number too large for a double", R"({"speed": 1e309})", "extras.json: not valid JSON"},
        {"negative number too large", R"({"a": [-1e400]})", "extras.json: not valid JSON"},
        {"syntax", R"({"a": )", "extras.json: not valid JSON"},
        {"bad UTF-8", "{\"a\": \"\xff\xfe\"}", "extras.json: not valid JSON"},
        {"an unclosed long string", "{\"a\": \"" + longString, "extras.json: not valid JSON"},
        {"deep arrays", "{\"a\": " + Nested(100000) + "}", "nested deeper than 32 levels (line 1)"},
        {"deep objects", "{\"a\": " + Nested(100000, "{\"b\":", "}") + "}", "nested deeper than 32 levels"},
        {"an array at the top", "[1, 2]", "extras.json: expected an object at the top, got an array"},
        {"empty text", "", "extras.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        // The output starts as an object, so finding null afterwards shows that a failed Parse
        // resets it.
        json out = json::object();
        std::string error;
        EXPECT_FALSE(DataReader::Parse("extras.json", c.text, out, error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
        EXPECT_LT(error.size(), 300u) << c.what << ": " << error.substr(0, 400);
        EXPECT_TRUE(out.is_null()) << c.what;
    }
}

TEST(DataReaderTest, NestingUpToTheLimitParsesAndBracketsInStringsDoNotCount) {
    json out;
    std::string error;
    // The top object is one level: 31 more arrays reach 32.
    EXPECT_TRUE(DataReader::Parse("f.json", "{\"a\": " + Nested(DataReader::kMaxDepth - 1) + "}", out, error)) << error;
    // One array more than in the case above: 32 arrays inside the top object make 33 levels.
    EXPECT_FALSE(DataReader::Parse("f.json", "{\"a\": " + Nested(DataReader::kMaxDepth) + "}", out, error));
    const std::string brackets(1000, '[');
    // The text holds an escaped quote between two runs of brackets. A scan that took it for the
    // end of the string would count the second thousand brackets as nesting.
    EXPECT_TRUE(DataReader::Parse("f.json", "{\"a\": \"" + brackets + "\\\"" + brackets + "\"}", out, error)) << error;
    // The escaped quote is two characters in the text but one in the value: 1000 + 1 + 1000.
    EXPECT_EQ(out["a"].get<std::string>().size(), 2001u);
}

TEST(DataReaderTest, AReaderRefusesAValueNestedTooDeep) {
    json deep = 1;
    // json::array wraps the value in a new array each time; plain braces around a single value
    // could be taken as a copy of it.
    for (int i = 0; i < 40; ++i) deep = json::array({deep});
    const json object = {{"look", deep}};
    std::string error;
    DataReader r("f.json", "entry", object, error);
    // No field has been read yet, so the depth is checked by the constructor itself.
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(error, "f.json: entry: nested deeper than 32 levels");
    EXPECT_EQ(DataReader::Depth(json::object()), 1);
    EXPECT_EQ(DataReader::Depth(json::array({json::array({1})})), 2);
    EXPECT_EQ(DataReader::Depth(3), 0);
    // The value is 40 levels deep but the answer is 6: one past the limit of 5 already proves it
    // too deep, so the rest is not walked.
    EXPECT_EQ(DataReader::Depth(deep, 5), 6) << "stops one level past the limit";
}

TEST(DataReaderTest, MessagesQuoteShortPrefixes) {
    const std::string name(5000, 'n');
    json deep = 1;
    // Twenty levels and the object around them stay under the limit of 32, so the reader accepts
    // the value and the fault is left for the field's own check.
    for (int i = 0; i < 20; ++i) deep = json::array({deep, 1});
    const json object = {{"size", deep}, {"label", 3}, {name, 1}};
    struct Case {
        const char* what;
        void (*read)(DataReader&);
        std::string expected;
    };
    const Case cases[] = {
        {"a structured value where a pair goes",
         [](DataReader& r) {
             host::Vec2 v;
             r.Vec2("size", v, 0, 1);
         },
         "f.json: e: field \"size\": expected a pair of numbers [x, y], got an array of 2"},
        {"a long unknown field name",
         [](DataReader& r) {
             int label = 0;
             // The two known fields are read first so that Finish has just the long name left to
             // complain about.
             r.Array("size");
             r.Int("label", label, 0, 10);
             r.Finish();
         },
         "f.json: e: field \"" + std::string(DataReader::kQuoteLength, 'n') + "...\": unknown field"},
    };
    for (const Case& c : cases) {
        std::string error;
        DataReader r("f.json", "e", object, error);
        c.read(r);
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": " << error.substr(0, 300);
        EXPECT_LT(error.size(), 200u) << c.what;
    }
    EXPECT_EQ(DataReader::Quote(name), "\"" + std::string(DataReader::kQuoteLength, 'n') + "...\"");
    EXPECT_EQ(DataReader::Quote("short"), "\"short\"");
    // A line break inside a quoted name becomes a question mark, which keeps the message on one
    // line.
    EXPECT_EQ(DataReader::Quote("line\nbreak"), "\"line?break\"");
    // A cut never splits a UTF-8 sequence: 39 'a' then a two-byte letter cuts before the letter.
    EXPECT_EQ(DataReader::Quote(std::string(39, 'a') + "\xc3\xa9" + "tail"), "\"" + std::string(39, 'a') + "...\"");
    // Objects and arrays are described by their size and not written out, so a large one cannot
    // flood a message.
    EXPECT_EQ(DataReader::QuoteValue(json::object({{"a", 1}})), "an object of 1 fields");
    EXPECT_EQ(DataReader::QuoteValue(json(2.5)), "2.5");
    EXPECT_EQ(DataReader::QuoteValue(json(name)), DataReader::Quote(name));
}

}  // namespace
