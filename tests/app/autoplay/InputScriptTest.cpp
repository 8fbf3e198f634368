// Input scripts: events by frame number, fed before the frames they count for.
#include "app/autoplay/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "host/Input.h"
#include "support/WorldFixture.h"

namespace {

using host::InputEvent;
using host::Key;
using Entry = InputScript::Entry;

// A line gives its frame either outright or as +N, counted from the frame of the event line before
// it: 30, then +20 makes 50, +0 stays at 50, and +120 makes 170. Blank lines, whole-line and
// trailing comments, tabs, leading blanks and a CRLF ending all have to be passed over without a
// fault.
TEST(InputScriptTest, ReadsEveryFormInFrameOrder) {
    std::string error;
    const auto script = InputScript::Parse(
        "# walk to the hangar\n"
        "\n"
        "30 key tap Return\r\n"
        "  +20   key down Space  \n"
        "+0 axis Vertical -1\n"
        "\t# held for two seconds\n"
        "+120 key up Space\n"
        "170 button tap\tA   # a comment after the event\n"
        "171 pointer down 1 900 360\n",
        "walk.txt", error);
    ASSERT_TRUE(script) << error;
    // Six event lines give eight entries, because a tap becomes a down and an up on the same
    // frame. Entries that share a frame keep the order of the file, so the key press at 50 stays
    // ahead of the axis value.
    const std::vector<Entry> want = {
        {30, InputEvent::KeyDown(Key::Return)},
        {30, InputEvent::KeyUp(Key::Return)},
        {50, InputEvent::KeyDown(Key::Space)},
        {50, InputEvent::AxisValue(host::Axis::Vertical, -1.0f)},
        {170, InputEvent::KeyUp(Key::Space)},
        {170, InputEvent::ButtonDown(host::PadButton::A)},
        {170, InputEvent::ButtonUp(host::PadButton::A)},
        {171, InputEvent::Pointer(InputEvent::Type::PointerDown, 1, 900, 360)},
    };
    EXPECT_EQ(script->entries(), want);
    EXPECT_EQ(script->lastFrame(), 171);
}

TEST(InputScriptTest, ABadLineNamesTheFileTheLineAndTheFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"10 key down Space\nten key up Space", "s.txt:2: \"ten\" is not a frame number (N from 1, or +N)"},
        {"0 key down Space", "s.txt:1: frame numbers start at 1"},
        {"-5 key down Space", "s.txt:1: \"-5\" is not a frame number (N from 1, or +N)"},
        {"+ key down Space", "s.txt:1: \"+\" is not a frame number (N from 1, or +N)"},
        {"12", "s.txt:1: frame 12 has no event"},
        {"# start\n\n20 key down Space\n10 key up Space", "s.txt:4: frame 10 comes before frame 20 of an earlier line"},
        {"5 key tap Spce", "s.txt:1: unknown key \"Spce\""},
        {"5 key tap", "s.txt:1: \"key\" takes the form \"key down|up NAME\""},
        {"5 key tapped Space", "s.txt:1: \"key\" is followed by down or up, not \"tapped\""},
        {"5 button tap", "s.txt:1: \"button\" takes the form \"button down|up NAME\""},
        {"5 pointer down 9 1 1", "s.txt:1: pointer number \"9\" is not 0 to 3"},
        {"5 mouse click", "s.txt:1: unknown event \"mouse\" (key, button, axis, pointer, focus or controller)"},
        {"5 axis Vertical 2", "s.txt:1: axis value \"2\" lies outside -1 to 1"},
        // Frames beyond the last a script may name, however they are reached: never wrapped.
        {"1000000001 key down Space", "s.txt:1: \"1000000001\" lies beyond frame 1000000000, the last a script may name"},
        {"99999999999999999999 key down Space",
         "s.txt:1: \"99999999999999999999\" lies beyond frame 1000000000, the last a script may name"},
        {"999999999 key down Space\n+1 key up Space\n+1 key down Space",
         "s.txt:3: \"+1\" lies beyond frame 1000000000, the last a script may name"},
        {"5 key down Space\n+9223372036854775807 key up Space",
         "s.txt:2: \"+9223372036854775807\" lies beyond frame 1000000000, the last a script may name"},
    };
    for (const auto& [text, message] : cases) {
        // A new string for each case, so a message left from the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, "s.txt", error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

// Both limits are inclusive: 999999999 and +1 land exactly on kLastFrame, and the axis takes -1
// and 1 themselves.
TEST(InputScriptTest, TheLastFrameAndTheAxisEndsAreTaken) {
    std::string error;
    const auto script =
        InputScript::Parse("1 axis Vertical -1\n999999999 axis Vertical 1\n+1 key tap Space\n", "s.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->lastFrame(), InputScript::kLastFrame);
}

TEST(InputScriptTest, AMissingFileIsAnErrorNamingIt) {
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/walk.txt", error));
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(error.rfind("/nonexistent/walk.txt: cannot read the input script", 0), 0u) << error;
}

class InputScriptFeedTest : public testing_support::WorldFixture {};

TEST_F(InputScriptFeedTest, EachEventIsReadInTheFrameItNames) {
    std::string error;
    auto script = InputScript::Parse("1 key down Space\n3 key up Space\n3 key tap Backspace\n", "s", error);
    ASSERT_TRUE(script) << error;
    auto& in = world().input();
    // Feeding has to come before the step, since the step runs the frame that the events are meant
    // for. The result is the number of the frame just run.
    const auto frame = [&] {
        script->FeedDue(in);
        Step();
        return world().time().frameCount();
    };
    EXPECT_EQ(frame(), 1);
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_EQ(frame(), 2);
    // Nothing is fed for frame 2, so the key is still held from frame 1. The script is not done
    // while the entries for frame 3 wait.
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_FALSE(script->done());
    EXPECT_EQ(frame(), 3);
    EXPECT_FALSE(in.GetKey(Key::Space));
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    // The tap's press and release both arrive in frame 3, and the press must still be seen.
    EXPECT_TRUE(in.GetKeyDown(Key::Backspace));
    EXPECT_TRUE(script->done());
}

TEST_F(InputScriptFeedTest, EventsOfFramesAlreadyPastAreFedAtOnce) {
    std::string error;
    auto script = InputScript::Parse("2 key down W\n", "s", error);
    ASSERT_TRUE(script) << error;
    // Frames 1 to 4 run with nothing fed, so the event for frame 2 is overdue. It is neither
    // dropped nor refused, and shows as a fresh press in frame 5.
    Step(4);
    script->FeedDue(world().input());
    Step();
    EXPECT_TRUE(world().input().GetKeyDown(Key::W));
}

}  // namespace
