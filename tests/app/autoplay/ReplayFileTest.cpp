// The replay file: what the writer puts down reads back, and a damaged or foreign file is refused
// with the line at fault.
#include "app/autoplay/ReplayFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "app/autoplay/StateHash.h"
#include "support/WorldFixture.h"

namespace {

using host::InputEvent;

const std::string kHeader =
    "{\"starlane-replay\":2,\"seed\":7,\"data\":\"00000000000000ff\",\"date\":\"2026-12-23\",\"step\":0.0166666675}\n";

// Writes a replay through the Writer and loads it again, with values picked to be lost easily on
// the way through text.
TEST(ReplayFileTest, WhatIsWrittenReadsBack) {
    testing_support::TempDir dir;
    const std::string path = dir.path() + "/r.replay";
    ReplayFile header;
    // The largest unsigned 64-bit value: it fits neither a signed integer nor, exactly, a double,
    // so the seed must be written and read as an unsigned whole number.
    header.seed = 18446744073709551615ull;
    // The leading zero digit must survive, as the reader insists on 16 hex digits.
    header.dataHash = 0x0123456789abcdefull;
    header.date = "2027-02-28";
    header.developer = true;
    // The length 9 is needed because the contents start with a zero byte; without it the string
    // would be built empty. Such bytes are not valid text either, so they can only travel in the
    // header as base64.
    header.files = {{"configData.dat", std::string("\0\1\2\xff save", 9)}, {"settings.json", "{}"}};
    {
        // The writer lives in its own block, so it is destroyed before the same path is opened for
        // reading.
        ReplayFile::Writer w;
        std::string error;
        ASSERT_TRUE(w.Open(path, error)) << error;
        w.Header(header);
        w.Input(1, InputEvent::KeyDown(host::Key::Space));
        // -0.3 has no exact binary form, so the decimal text must carry enough digits to give back
        // the very same float.
        w.Input(1, InputEvent::AxisValue(host::Axis::Vertical, -0.3f));
        // Frame 61 is the furthest an input may name before the state line for frame 60 is
        // written.
        w.Input(61, InputEvent::Pointer(InputEvent::Type::PointerMove, 2, 100.25f, 7));
        w.State(60, 0xfedcba9876543210ull);
        ASSERT_TRUE(w.End(75, 42, error)) << error;
    }
    std::string error;
    const auto r = ReplayFile::Load(path, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->seed, header.seed);
    EXPECT_EQ(r->dataHash, header.dataHash);
    EXPECT_EQ(r->date, "2027-02-28");
    // The step was never set on the header above, yet it must come back as exactly this float,
    // with no tolerance.
    EXPECT_EQ(r->step, 1.0f / 60.0f);
    EXPECT_TRUE(r->developer);
    EXPECT_FALSE(ReplayFile::Parse(kHeader, "r", error)->developer) << "no field: a player's game";
    EXPECT_EQ(r->files, header.files);
    ASSERT_EQ(r->events.size(), 3u);
    EXPECT_EQ(r->events[1].frame, 1);
    EXPECT_EQ(r->events[1].event, InputEvent::AxisValue(host::Axis::Vertical, -0.3f));
    EXPECT_EQ(r->events[2].frame, 61);
    EXPECT_EQ(r->events[2].event, InputEvent::Pointer(InputEvent::Type::PointerMove, 2, 100.25f, 7));
    // State lines are kept as a map from frame to hash. This hash has its top bit set, so it would
    // not survive a signed type.
    EXPECT_EQ(r->checks, (std::map<int64_t, uint64_t>{{60, 0xfedcba9876543210ull}}));
    // Empty when the file has no end line, so it must be tested before it is dereferenced.
    ASSERT_TRUE(r->endFrame);
    EXPECT_EQ(*r->endFrame, 75);
    EXPECT_EQ(r->endState, 42u);
}

// Each text holds one fault, and the message must match to the letter. Input without any content
// gets no line number. The version is judged before the other header fields: a bare header of
// version 3 is refused for its version, not for the missing seed.
TEST(ReplayFileTest, AFaultNamesTheLine) {
    // The last state line sets how far later frames may reach, and counts as frame 0 until there
    // is one. After the line for frame 60, the next state must be for 120, an end may be at most
    // 119 and an input at most 121, hence the refusals of 120 and 122. Of the large numbers,
    // 4294967298 is 2^32 + 2 and would pass as version 2 if cut to 32 bits, while
    // 9223372036854775808 is one more than a signed 64-bit frame can hold.
    const std::pair<std::string, std::string> cases[] = {
        {"", "r: empty, not a starlane replay"},
        {"\n\n", "r: empty, not a starlane replay"},
        {"{\"frame\":1,\"input\":\"key down Space\"}\n", "r:1: not a starlane replay (no \"starlane-replay\" header)"},
        {"hello\n", "r:1: not a JSON line"},
        {"[1,2]\n", "r:1: not a JSON object"},
        {"{\"starlane-replay\":3}\n", "r:1: replay format version 3; this game reads version 2"},
        {"{\"starlane-replay\":1}\n",
         "r:1: replay format version 1 (recorded before contacts were delivered in their fixed order, so the run "
         "would not play the same); this game reads version 2"},
        {"{\"starlane-replay\":\"1\"}\n", "r:1: the header \"starlane-replay\" is not a whole number"},
        {"{\"starlane-replay\":2,\"seed\":-1,\"data\":\"00000000000000ff\",\"date\":\"d\",\"step\":0.01}\n",
         "r:1: the header \"seed\" is not a whole number, 0 or more"},
        {"{\"starlane-replay\":2,\"seed\":1,\"data\":\"ff\",\"date\":\"d\",\"step\":0.01}\n",
         "r:1: the header \"data\" is not 16 hex digits"},
        {"{\"starlane-replay\":2,\"seed\":1,\"data\":\"00000000000000ff\",\"step\":0.01}\n",
         "r:1: the header has no \"date\""},
        {"{\"starlane-replay\":2,\"seed\":1,\"data\":\"00000000000000ff\",\"date\":\"d\",\"step\":0}\n",
         "r:1: the header's \"step\" is not a frame time"},
        {"{\"starlane-replay\":2,\"seed\":1,\"data\":\"00000000000000ff\",\"date\":\"d\",\"step\":0.01,"
         "\"developer\":1}\n",
         "r:1: the header's \"developer\" is not true or false"},
        {"{\"starlane-replay\":2,\"seed\":1,\"data\":\"00000000000000ff\",\"date\":\"d\",\"step\":0.01,"
         "\"files\":{\"../configData.dat\":\"\"}}\n",
         "r:1: the header names a file \"../configData.dat\" that is not a plain file name"},
        {"{\"starlane-replay\":2,\"seed\":1,\"data\":\"00000000000000ff\",\"date\":\"d\",\"step\":0.01,"
         "\"files\":{\"a\":\"abc\"}}\n",
         "r:1: the header's file \"a\" is not base64 text"},
        {"{\"starlane-replay\":2,\"seed\":1,\"data\":\"00000000000000ff\",\"date\":\"2026-02-30\",\"step\":0.01}\n",
         "r:1: the header: \"2026-02-30\" is not a date YYYY-MM-DD: that month has 28 days"},
        {kHeader + "{\"frame\":0,\"input\":\"key down Space\"}\n", "r:2: frame numbers start at 1"},
        {kHeader + "{\"input\":\"key down Space\"}\n", "r:2: the line has no \"frame\""},
        {kHeader + "{\"frame\":3,\"input\":\"key down Spac\"}\n", "r:2: unknown key \"Spac\""},
        {kHeader + "{\"frame\":3,\"input\":\"key down Space\"}\n{\"frame\":2,\"input\":\"key up Space\"}\n",
         "r:3: frame 2 comes before frame 3 of an earlier \"input\" line"},
        {kHeader + "{\"frame\":3,\"state\":\"xyz\"}\n", "r:2: the line \"state\" is not 16 hex digits"},
        {kHeader + "{\"frame\":3}\n", "r:2: a frame line without \"input\" or \"state\""},
        {kHeader + "{\"frame\":60,\"state\":\"0000000000000001\"}\n{\"end\":59,\"state\":\"0000000000000001\"}\n",
         "r:3: the end comes before frame 60"},
        {kHeader + "{\"end\":5,\"state\":\"0000000000000001\"}\n{\"frame\":6,\"input\":\"key down Space\"}\n",
         "r:3: a line after the end line"},
        // Numbers beyond their type are refused, not wrapped.
        {"{\"starlane-replay\":4294967298}\n", "r:1: replay format version 4294967298; this game reads version 2"},
        {"{\"starlane-replay\":18446744073709551615}\n",
         "r:1: the header \"starlane-replay\" is out of range (18446744073709551615)"},
        {kHeader + "{\"frame\":9223372036854775808,\"input\":\"key down Space\"}\n",
         "r:2: the line \"frame\" is out of range (9223372036854775808)"},
        // Frames only as far as the file holds them.
        {kHeader + "{\"end\":9223372036854775807,\"state\":\"0000000000000001\"}\n",
         "r:2: the end at frame 9223372036854775807 lies beyond the recording (its last state line is for frame 0, "
         "and one comes every 60 frames)"},
        {kHeader + "{\"frame\":60,\"state\":\"0000000000000001\"}\n{\"end\":120,\"state\":\"0000000000000001\"}\n",
         "r:3: the end at frame 120 lies beyond the recording (its last state line is for frame 60, and one comes every "
         "60 frames)"},
        {kHeader + "{\"frame\":9223372036854775807,\"input\":\"key down Space\"}\n",
         "r:2: an input for frame 9223372036854775807 lies beyond the recording (the last state line before it is for "
         "frame 0, and one comes every 60 frames)"},
        {kHeader + "{\"frame\":60,\"state\":\"0000000000000001\"}\n{\"frame\":122,\"input\":\"key down Space\"}\n",
         "r:3: an input for frame 122 lies beyond the recording (the last state line before it is for frame 60, and "
         "one comes every 60 frames)"},
        {kHeader + "{\"frame\":120,\"state\":\"0000000000000001\"}\n",
         "r:2: a state line for frame 120 where frame 60 is due (one comes every 60 frames)"},
        {kHeader + "{\"frame\":60,\"state\":\"0000000000000001\"}\n{\"frame\":60,\"state\":\"0000000000000001\"}\n",
         "r:3: a state line for frame 60 where frame 120 is due (one comes every 60 frames)"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(ReplayFile::Parse(text, "r", error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

// The accepted side of the limits: input 61 with no state line yet (0 + 61), then after state 60
// an input for 121 (60 + 61) and an end at 119 (60 + 59). One more on any of them is refused. An
// input later than the end frame is kept.
TEST(ReplayFileTest, TheFramesReachAsFarAsTheStateLinesAllow) {
    std::string error;
    const auto r = ReplayFile::Parse(kHeader + "{\"frame\":61,\"input\":\"key down Space\"}\n"
                                               "{\"frame\":60,\"state\":\"0000000000000001\"}\n"
                                               "{\"frame\":121,\"input\":\"key up Space\"}\n"
                                               "{\"end\":119,\"state\":\"0000000000000002\"}\n",
                                     "r", error);
    ASSERT_TRUE(r) << error;
    // Comparing the optional itself also fails when it is empty, so no separate check is needed.
    EXPECT_EQ(r->endFrame, 119);
    EXPECT_EQ(r->events.back().frame, 121) << "fed during the last frame, for the one after";
}

// Only input lines are held to frame order among themselves. An input fed while frame 60 runs is
// for frame 61, and it is written ahead of the state line for 60, so the reader must take 61
// before 60 here.
TEST(ReplayFileTest, EventsMayComeBeforeTheStateLineOfTheFrameTheyWereFedIn) {
    std::string error;
    const auto r = ReplayFile::Parse(kHeader + "{\"frame\":61,\"input\":\"key down Space\"}\n"
                                               "{\"frame\":60,\"state\":\"0000000000000001\"}\n",
                                     "r", error);
    ASSERT_TRUE(r) << error;
    EXPECT_FALSE(r->endFrame) << "no end line: cut short";
}

TEST(ReplayFileTest, Base64ReadsBackAndRefusesAnythingElse) {
    // Lengths 0 to 4 cover each remainder by three, and so both sizes of padding and none. The
    // last one needs its length given because it begins with a zero byte.
    for (const std::string& bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                                    std::string("foob"), std::string("\0\xff\x10", 3)}) {
        // Starts out filled, so the decoder must replace what is there, even when the result is
        // empty.
        std::string back = "x";
        ASSERT_TRUE(Base64Decode(Base64Encode(bytes), back)) << bytes;
        EXPECT_EQ(back, bytes);
    }
    EXPECT_EQ(Base64Encode("foob"), "Zm9vYg==");
    // These 24 bits split into sixes as 62, 63, 62, 63, the two values whose characters differ
    // between the standard and the URL alphabet.
    EXPECT_EQ(Base64Encode("\xfb\xff\xbf"), "+/+/");
    std::string plusSlash;
    ASSERT_TRUE(Base64Decode("+/+/", plusSlash));
    EXPECT_EQ(plusSlash, "\xfb\xff\xbf");
    std::string out;
    // In turn: a length that is not a multiple of four, a character outside the alphabet, data
    // after padding, padding at the front, and a second group after a padded one.
    for (const char* bad : {"Zm9", "Zm9v!A==", "Zg=a", "=Zg=", "Zg==Zg=="}) EXPECT_FALSE(Base64Decode(bad, out)) << bad;
}

// Hex text is exactly 16 lower-case digits with leading zeros kept. The refused ones are empty, 15
// digits, upper case, 17 digits, and one with a letter beyond f.
TEST(StateHashHexTest, HexReadsBack) {
    EXPECT_EQ(StateHash::Hex(0x00ab00cd00ef0012ull), "00ab00cd00ef0012");
    uint64_t v = 0;
    EXPECT_TRUE(StateHash::FromHex("00ab00cd00ef0012", v));
    EXPECT_EQ(v, 0x00ab00cd00ef0012ull);
    for (const char* bad : {"", "00ab00cd00ef001", "00AB00CD00EF0012", "00ab00cd00ef00123", "00ab00cd00ef001g"})
        EXPECT_FALSE(StateHash::FromHex(bad, v)) << bad;
}

}  // namespace
