/*
 * Checks the binary form of the saved player data both ways: Write must give exact bytes, and Read
 * must give back the same fields or refuse with a reason. A stream is a fixed part of 464 bytes,
 * then the member values, then one end byte. Expected bytes come from the save fixtures, from
 * literals at known offsets and from small helpers that build streams by hand. The helpers take
 * the fixed part from Write itself, so the fixtures and the layout test are what check that part
 * independently.
 */
#include "progression/PlayerDataStream.h"

#include <gtest/gtest.h>

#include <map>

#include "progression/SaveFixtures.h"

namespace {


// ---- Hand-built streams ------------------------------------------------------------------------

std::string Int32Bytes(int32_t v) {
    std::string s;
    // The lowest byte goes first. The cast to unsigned makes the shift well defined for negative
    // numbers too: -2 gives FE FF FF FF.
    for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::string Zeros(size_t n) { return std::string(n, '\0'); }

/// A string record as the writer makes it (text shorter than 128 bytes).
std::string Str(int32_t id, std::string_view text) {
    // One type byte, four id bytes, one length byte, then the text: Str(3, "coin") is 06, 03 00 00
    // 00, 04 and the four letters, 10 bytes in all. From 128 bytes on, the length would need a
    // second byte.
    return "\x06" + Int32Bytes(id) + static_cast<char>(text.size()) + std::string(text);
}
// Stands in place of a string record and names an earlier one by its id.
std::string Ref(int32_t id) { return "\x09" + Int32Bytes(id); }
const std::string kNull = "\x0a";

/// The header and class record: everything before the member values (464 bytes).
std::string Schema() { return PlayerDataStream::Write(PlayerData{}).substr(0, 464); }

/// A stream of an all-zero record whose three tags are the given records.
std::string StreamWithTags(const std::string& t1, const std::string& t2, const std::string& t3) {
    // The 21 zeros are the six members before the first tag: 4 + 1 + 4 + 4 + 4 + 4 bytes, which
    // puts that tag at 464 + 21 = 485. Each 8 are the progress and goal of the next daily, and the
    // 17 are all members after the last tag.
    return Schema() + Zeros(21) + t1 + Zeros(8) + t2 + Zeros(8) + t3 + Zeros(17) + "\x0b";
}

// Returns the reason so that the caller can check its wording. The checks in here do not stop the
// test, so a table of cases runs on after one fails.
std::string Reject(std::string_view bytes) {
    std::string reason;
    const auto data = PlayerDataStream::Read(bytes, &reason);
    EXPECT_FALSE(data.has_value());
    EXPECT_FALSE(reason.empty());
    return reason;
}

// ---- Fixtures ----------------------------------------------------------------------------------

TEST(PlayerDataStream, EveryFixtureReadsToItsFields) {
    STARLANE_REQUIRE_SAVE_FIXTURES(fixtures);
    for (const auto& f : fixtures) {
        std::string reason;
        const auto data = PlayerDataStream::Read(f.bytes, &reason);
        ASSERT_TRUE(data.has_value()) << f.name << ": " << reason;
        EXPECT_EQ(*data, f.fields) << f.name;
    }
}

TEST(PlayerDataStream, WritingFixtureFieldsGivesTheFixtureBytes) {
    STARLANE_REQUIRE_SAVE_FIXTURES(fixtures);
    // A shared string object comes back as two string records.
    const std::map<std::string, std::string> writtenAs = {
        {"null-first-tag-shared-string", "null-first-tag-distinct-strings"}};
    std::map<std::string, std::string> bytesOf;
    // Filled completely before the comparison, so a fixture may point to one that comes later in
    // the list.
    for (const auto& f : fixtures) bytesOf[f.name] = f.bytes;
    for (const auto& f : fixtures) {
        const auto other = writtenAs.find(f.name);
        const std::string expected = other == writtenAs.end() ? f.bytes : bytesOf[other->second];
        // Looking up an unknown name in the map gives an empty string, so a wrong entry in
        // writtenAs stops here with a clear failure.
        ASSERT_FALSE(expected.empty()) << f.name;
        EXPECT_EQ(PlayerDataStream::Write(f.fields), expected) << f.name;
    }
}

TEST(PlayerDataStream, EveryCutAndFlipOfAFixtureIsRejectedCleanlyOrReadsConsistently) {
    STARLANE_REQUIRE_SAVE_FIXTURES(fixtures);
    for (const auto& f : fixtures) {
        // Runs from the empty stream to one byte short of the whole. Each of these lacks at least
        // the end record, so none may be read.
        for (size_t length = 0; length < f.bytes.size(); ++length) {
            std::string reason;
            EXPECT_FALSE(PlayerDataStream::Read(std::string_view(f.bytes).substr(0, length), &reason))
                << f.name << " cut to " << length;
            EXPECT_FALSE(reason.empty()) << f.name << " cut to " << length;
        }
        for (size_t at = 0; at < f.bytes.size(); ++at) {
            // Flips the lowest bit, the highest bit and all bits of the byte in turn.
            for (const unsigned mask : {0x01u, 0x80u, 0xFFu}) {
                std::string bytes = f.bytes;
                bytes[at] = static_cast<char>(static_cast<unsigned char>(bytes[at]) ^ mask);
                std::string reason;
                const auto data = PlayerDataStream::Read(bytes, &reason);
                if (!data) {
                    EXPECT_FALSE(reason.empty()) << f.name << " flipped at " << at;
                    continue;
                }
                // Only a member value may change: the header and class record are fixed, and
                // what reads must read the same again once written.
                EXPECT_GE(at, 464u) << f.name << " flipped at " << at;
                // Compares fields and not bytes, because different streams can mean the same data.
                // Read accepts a string id such as 7, while Write numbers the strings from 3.
                EXPECT_EQ(PlayerDataStream::Read(PlayerDataStream::Write(*data)), data) << f.name << " flipped at " << at;
            }
        }
    }
}

// ---- Layout ------------------------------------------------------------------------------------

TEST(PlayerDataStream, SchemaAndValueOffsets) {
    PlayerData data;
    // Four different bytes, so a wrong byte order cannot go unnoticed.
    data.adsWatchedToday = 0x01020304;
    data.firstTimePlaying = true;
    data.score = -2;
    data.coins = 77;
    data.daily1Progress = 7.5f;
    data.daily1Goal = 20.0f;
    data.currentlyEquippedShip = 7;
    const std::string s = PlayerDataStream::Write(data);

    // The length is passed because the literal contains zero bytes, at which a plain C string
    // would end.
    EXPECT_EQ(s.substr(0, 17), std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00", 17));
    EXPECT_EQ(s.substr(17, 6), std::string("\x0c\x02\x00\x00\x00\x46", 6));
    EXPECT_EQ(s.substr(93, 6), std::string("\x05\x01\x00\x00\x00\x16", 6));
    EXPECT_EQ(s.substr(121, 4), Int32Bytes(24));
    // The literal is split because the letter a is a hex digit and would otherwise become part of
    // the escape. 0x0f is the length of the name, 15.
    EXPECT_EQ(s.substr(125, 16), "\x0f" "adsWatchedToday");
    // One byte for each of the 24 members. The ones at positions 6, 9 and 12 are the three tags.
    EXPECT_EQ(s.substr(415, 24), std::string("\0\0\0\0\0\0\x01\0\0\x01\0\0\x01\0\0\0\0\0\0\0\0\0\0\0", 24));
    // One byte for each member that is not a tag: 24 - 3 = 21.
    EXPECT_EQ(s.substr(439, 21), "\x08\x01\x08\x08\x0b\x0b\x0b\x0b\x0b\x0b\x01\x08\x01\x01\x01\x01\x01\x01\x01\x01\x08");
    EXPECT_EQ(s.substr(460, 4), Int32Bytes(2));
    EXPECT_EQ(s.substr(464, 4), Int32Bytes(0x01020304));
    EXPECT_EQ(s[468], '\x01');
    EXPECT_EQ(s.substr(469, 4), Int32Bytes(-2));
    EXPECT_EQ(s.substr(473, 4), Int32Bytes(77));
    // 7.5 is 0x40F00000 and 20 is 0x41A00000 as floats, again with the lowest byte first.
    EXPECT_EQ(s.substr(477, 8), std::string("\x00\x00\xf0\x40\x00\x00\xa0\x41", 8));
    // A tag that is not set takes this single byte, so the offsets after it depend on the tags.
    EXPECT_EQ(s[485], '\x0a');
    // Counted from the end for that reason: the last member is a four-byte number, followed by the
    // end byte.
    EXPECT_EQ(s.substr(s.size() - 5), Int32Bytes(7) + "\x0b");
}

TEST(PlayerDataStream, StringIdsCountOnlyNonNullTags) {
    struct Case {
        std::optional<std::string> t1, t2, t3;
        std::string expectedTags;
    };
    // Ids start at 3, because 1 is the record and 2 the library. A null tag uses up no id, so the
    // next string still gets 3. Equal texts get a record each and not a reference, and an empty
    // text is a record of length 0, distinct from null.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, kNull + Zeros(8) + kNull + Zeros(8) + kNull},
        {std::nullopt, "incara", "coin", kNull + Zeros(8) + Str(3, "incara") + Zeros(8) + Str(4, "coin")},
        {"coin", std::nullopt, "enemy", Str(3, "coin") + Zeros(8) + kNull + Zeros(8) + Str(4, "enemy")},
        {"a", "a", "a", Str(3, "a") + Zeros(8) + Str(4, "a") + Zeros(8) + Str(5, "a")},
        {"", std::nullopt, std::nullopt, Str(3, "") + Zeros(8) + kNull + Zeros(8) + kNull},
    };
    for (const auto& c : cases) {
        PlayerData data;
        data.daily1Tag = c.t1;
        data.daily2Tag = c.t2;
        data.daily3Tag = c.t3;
        const std::string s = PlayerDataStream::Write(data);
        EXPECT_EQ(s.substr(485, c.expectedTags.size()), c.expectedTags);
        EXPECT_EQ(PlayerDataStream::Read(s), data);
    }
}

TEST(PlayerDataStream, LengthPrefixCountsUtf8BytesInSevenBitGroups) {
    struct Case {
        std::string tag;
        std::string prefix;
    };
    // Each byte carries seven bits, lowest group first, and its top bit says that another follows.
    // 200 is 128 + 72: 72 is 0x48, with the top bit 0xC8, and then comes 1. 127 is the last length
    // that fits one byte, and 16384 is the first that needs three.
    const Case cases[] = {
        {std::string(127, 'a'), "\x7f"},
        {std::string(128, 'a'), "\x80\x01"},
        {std::string(200, 'b'), "\xc8\x01"},
        {std::string(16384, 'c'), "\x80\x80\x01"},
        {"\xc3\xa9t\xc3\xa9", "\x05"},  // "été": 3 characters, 5 bytes
        {"\xe2\x82\xac\xf0\x9f\x9a\x80", "\x07"},  // "€🚀": 2 characters, 7 bytes
    };
    for (const auto& c : cases) {
        PlayerData data;
        data.daily2Tag = c.tag;
        const std::string s = PlayerDataStream::Write(data);
        // daily1Tag is null, so daily2Tag's string record starts at 486 + 8.
        EXPECT_EQ(s.substr(494, 5), "\x06" + Int32Bytes(3));
        EXPECT_EQ(s.substr(499, c.prefix.size()), c.prefix);
        EXPECT_EQ(s.substr(499 + c.prefix.size(), c.tag.size()), c.tag);
        EXPECT_EQ(PlayerDataStream::Read(s), data);
    }
}

TEST(PlayerDataStream, RoundTripsExtremeValues) {
    PlayerData data = PlayerData::FirstStart();
    data.adsWatchedToday = INT32_MIN;
    data.coins = INT32_MAX;
    data.daily1Progress = -0.0f;
    // The smallest positive float; the next line takes the largest finite one.
    data.daily2Goal = 1e-45f;
    data.daily3Progress = 3.4028235e38f;
    // The explicit length keeps the zero byte inside the text, so the test shows that a tag does
    // not end there.
    data.daily3Tag = std::string("a\0b", 3);
    EXPECT_EQ(PlayerDataStream::Read(PlayerDataStream::Write(data)), data);
}

// ---- References and rejections -----------------------------------------------------------------

TEST(PlayerDataStream, HandBuiltStreamMatchesTheWriter) {
    PlayerData data;
    data.daily1Tag = "coin";
    data.daily3Tag = "enemy";
    // Shows that the helper's offsets and record forms agree with the writer, which the reference
    // and rejection tests below rely on.
    EXPECT_EQ(StreamWithTags(Str(3, "coin"), kNull, Str(4, "enemy")), PlayerDataStream::Write(data));
}

TEST(PlayerDataStream, AReferenceNamesAStringWrittenEarlier) {
    // The id 7 is one the writer would not give to a first string, so the reader has to go by the
    // ids in the stream and not by its own count.
    const auto data = PlayerDataStream::Read(StreamWithTags(Str(7, "incara"), Ref(7), Ref(7)));
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->daily1Tag, "incara");
    EXPECT_EQ(data->daily2Tag, "incara");
    EXPECT_EQ(data->daily3Tag, "incara");
}

TEST(PlayerDataStream, RejectsWithAReason) {
    const std::string good = StreamWithTags(Str(3, "coin"), Str(4, "enemy"), kNull);
    // The undamaged stream must read, so that each rejection below comes from the change made to
    // it.
    ASSERT_TRUE(PlayerDataStream::Read(good).has_value());
    const auto patched = [&](size_t at, std::string_view with) {
        std::string s = good;
        // Overwrites in place and keeps the length, so the offsets of everything behind the change
        // stay valid.
        s.replace(at, with.size(), with);
        return s;
    };
    // Ids 3 and 4 are taken by the first two tags. A string with id 5 is therefore valid in
    // itself, a reference to 5 finds nothing, and a string with id 4 clashes.
    const auto tag3 = [](const std::string& t3) { return StreamWithTags(Str(3, "coin"), Str(4, "enemy"), t3); };

    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  ///< a part of the reason
    };
    // Offsets are built from the layout: the library name starts at 23, the class name at 99 and
    // the member names at 125. The renamed member skips three names of 15, 16 and 5 letters with
    // their length bytes, and lands on the c of "coins" at 165. The length FF FF FF FF 0F decodes
    // to 4294967295, which fits five bytes but not a signed 32-bit number.
    const Case cases[] = {
        {"empty", "", "the stream ends inside the record type of the header (at byte 0)"},
        {"another header", patched(0, "\x01"), "the record type of the header is 1, expected 0"},
        {"another version", patched(13, "\x01"), "minor version is 1, expected 0"},
        {"another library", patched(23 + 8, "X"), "the library name is \"AssemblyXCSharp"},
        {"another class", patched(99 + 12, "+Player"), "the class name is \"GameManager++Player"},
        {"fewer members", patched(121, "\x17"), "the member count is 23, expected 24"},
        {"a renamed member", patched(125 + 1 + 15 + 1 + 16 + 1 + 5 + 1, "x"), "the name of member 4 is \"xoins\", expected \"coins\""},
        {"a retyped member", patched(421, std::string(1, '\0')), "the member type of daily1Tag is 0, expected 1"},
        {"a retyped primitive", patched(439, "\x0b"), "the primitive type of adsWatchedToday is 11, expected 8"},
        {"another library id", patched(460, "\x03"), "library id of the class record is 3, expected 2"},
        {"a boolean of 2", patched(468, "\x02"), "the value of firstTimePlaying is 2; a boolean is 0 or 1"},
        {"an unknown record for a tag", tag3("\x07"), "the value of daily3Tag has record type 7"},
        {"a reference to nothing", tag3(Ref(5)), "refers to object 5, which is no string written before it"},
        {"a reference to the record", tag3(Ref(1)), "refers to object 1"},
        {"a reference to a later string", StreamWithTags(Ref(3), Str(3, "a"), kNull), "the value of daily1Tag refers to object 3"},
        {"a reused string id", tag3(Str(4, "x")), "the string id of daily3Tag is 4, which another object"},
        {"the record's id on a string", tag3(Str(1, "x")), "the string id of daily3Tag is 1"},
        {"a negative string id", tag3(Str(-3, "x")), "is -3, not a positive id"},
        {"a length past the end", tag3("\x06" + Int32Bytes(5) + "\x7f" "abc"), "the value of daily3Tag claims 127 bytes but only"},
        {"an overlong length", tag3("\x06" + Int32Bytes(5) + "\x80\x80\x80\x80\x80\x01"), "takes more than 5 bytes"},
        {"a length over 2^31", tag3("\x06" + Int32Bytes(5) + "\xff\xff\xff\xff\x0f"), "is over 2147483647"},
        {"a tag that is not UTF-8", tag3(Str(5, "\xc3(")), "the value of daily3Tag is not UTF-8 text"},
        {"an overlong UTF-8 form", tag3(Str(5, "\xc0\xaf")), "not UTF-8"},
        {"a surrogate", tag3(Str(5, "\xed\xa0\x80")), "not UTF-8"},
        {"no end record", good.substr(0, good.size() - 1), "the stream ends inside the record type of the end record"},
        {"another end record", patched(good.size() - 1, "\x0c"), "the record type of the end record is 12, expected 11"},
        {"bytes after the end", good + '\0', "1 bytes follow the end record"},
    };
    for (const auto& c : cases) {
        const std::string reason = Reject(c.bytes);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        // Whatever the cause, the reason must also say where in the stream it was found.
        EXPECT_NE(reason.find("(at byte "), std::string::npos) << c.what << ": " << reason;
    }
}

TEST(PlayerDataStream, ReasonQuotesStrangeBytesSafely) {
    std::string s = StreamWithTags(kNull, kNull, kNull);
    // Replaces the second and third letters of the class name, which starts at 99. The reason must
    // show the newline and the invalid byte as written-out escapes, not as raw bytes.
    s.replace(99 + 1, 2, "\n\xff");
    const std::string reason = Reject(s);
    EXPECT_NE(reason.find("\"G\\x0A\\xFFeManager"), std::string::npos) << reason;
}

}  // namespace
