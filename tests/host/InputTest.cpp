// The input's one way in: events latched at the start of a frame, observers told of each event
// with its frame, and the events' text form.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/Input.h"
#include "host/InputEvent.h"

namespace {

using host::Axis;
using host::Input;
using host::InputEvent;
using host::Key;
using host::PadButton;
using Type = host::InputEvent::Type;

// Drives the input with fed events and checks what the game can read from it, then checks the text
// form of events without an input at all. PressKey, ReleaseKey, TapKey, SetAxis and Feed change
// nothing a getter returns until the next BeginFrame, so the state tests feed, begin a frame and
// then read. Observers are told at the time of the feed, not at BeginFrame. Recorder stores those
// calls as (frame, event) pairs, so a test can compare their order and their frame number
// together.
struct Recorder : host::InputObserver {
    std::vector<std::pair<int64_t, InputEvent>> seen;
    // Stores a copy of the event, so the record does not depend on how long the referenced event
    // lives.
    void OnInputEvent(int64_t frame, const InputEvent& e) override { seen.emplace_back(frame, e); }
};

// The first BeginFrame opens frame 1, so everything fed after it belongs to frame 2. The same
// getters are read in frames 1, 2 and 3 to separate the held state from the one-frame edges.
TEST(InputFeedTest, WhatAFrameReadsIsFixedAtItsStart) {
    Input in;
    in.BeginFrame();
    in.PressKey(Key::Space);
    // The axis is written by name here and read back below by both name and enum value, so the two
    // spellings must reach the same axis.
    in.SetAxis("Vertical", 0.5f);
    in.Feed(InputEvent::ButtonDown(PadButton::A));
    in.Feed(InputEvent::Pointer(Type::PointerDown, 1, 900, 360));
    // Fed during a frame: nothing changes until the next one.
    EXPECT_FALSE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_EQ(in.GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(in.GetButton(PadButton::A));
    EXPECT_FALSE(in.pointer(1).held);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    // 0.5 has an exact float form and lies within the axis range, so it must come back unchanged
    // and an exact comparison is fair.
    EXPECT_EQ(in.GetAxis(Axis::Vertical), 0.5f);
    EXPECT_TRUE(in.GetButton(PadButton::A));
    EXPECT_TRUE(in.GetButtonDown(PadButton::A));
    EXPECT_TRUE(in.pointer(1).held);
    EXPECT_TRUE(in.pointer(1).down);
    EXPECT_EQ(in.pointer(1).x, 900.0f);
    EXPECT_EQ(in.pointer(1).y, 360.0f);
    // Held things stay held; the edges last one frame.
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_FALSE(in.GetButtonDown(PadButton::A));
    EXPECT_TRUE(in.pointer(1).held);
    EXPECT_FALSE(in.pointer(1).down);
    // An axis keeps its last value with no new event, just as a held key does.
    EXPECT_EQ(in.GetAxis("Vertical"), 0.5f);
}

TEST(InputFeedTest, APointerMovesWhenItGoesElsewhereNotWhenItFirstReportsWhereItRests) {
    Input in;
    // The last two steps change one coordinate each: 640 to 641 in x, then 360 to 361 in y. A
    // check of x alone would miss the second.
    struct Step {
        float x, y;
        bool moved;
    };
    // The first report (the mouse where it rests as the window opens) is no move; the same place
    // again is none either; another place is, for the frame it was fed before.
    for (const Step& s : {Step{640, 360, false}, Step{640, 360, false}, Step{641, 360, true}, Step{641, 361, true}}) {
        // One feed per frame, so moved is judged against the place known from the previous frame.
        in.Feed(InputEvent::Pointer(Type::PointerMove, 0, s.x, s.y));
        in.BeginFrame();
        EXPECT_EQ(in.pointer(0).moved, s.moved) << s.x << "," << s.y;
        EXPECT_TRUE(in.pointer(0).placed);
    }
    // Nothing is fed before this frame, so the move from the last step has to be cleared by
    // BeginFrame itself.
    in.BeginFrame();
    EXPECT_FALSE(in.pointer(0).moved) << "a move lasts one frame";
    EXPECT_FALSE(in.pointer(1).placed) << "each pointer on its own";
}

// Comparing the held state of one frame with that of the next would lose such a tap, since it is
// unheld in both. The down and up edges therefore have to be recorded from the events themselves.
TEST(InputFeedTest, ATapBetweenFramesIsADownAndAnUpInTheSameFrame) {
    Input in;
    in.TapKey(Key::Backspace);
    in.Feed(InputEvent::ButtonDown(PadButton::Start));
    in.Feed(InputEvent::ButtonUp(PadButton::Start));
    // Press and release are at different places, so the check on x can tell which of the two
    // remains: 30 from the release, not 10 from the press.
    in.Feed(InputEvent::Pointer(Type::PointerDown, 0, 10, 20));
    in.Feed(InputEvent::Pointer(Type::PointerUp, 0, 30, 40));
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Backspace));
    EXPECT_TRUE(in.GetKeyUp(Key::Backspace));
    EXPECT_FALSE(in.GetKey(Key::Backspace));
    EXPECT_TRUE(in.GetButtonDown(PadButton::Start));
    EXPECT_TRUE(in.GetButtonUp(PadButton::Start));
    EXPECT_TRUE(in.pointer(0).down);
    EXPECT_TRUE(in.pointer(0).up);
    EXPECT_FALSE(in.pointer(0).held);
    EXPECT_EQ(in.pointer(0).x, 30.0f) << "the last place fed";
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::Backspace));
    EXPECT_FALSE(in.GetKeyUp(Key::Backspace));
    EXPECT_FALSE(in.pointer(0).up);
}

// Edges come from a change of the held state, not from the event alone. Space is already held when
// its second press arrives, and Up was not held when its release arrives.
TEST(InputFeedTest, ARepeatedPressIsNoNewPressAndAReleaseOfAnUnheldKeyNoRelease) {
    Input in;
    in.PressKey(Key::Space);
    in.BeginFrame();
    // No release comes between the two presses, as when a keyboard repeats a held key.
    in.PressKey(Key::Space);
    in.ReleaseKey(Key::Up);
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetKeyUp(Key::Up));
}

TEST(InputFeedTest, ValuesOutOfRangeAreClampedOrIgnored) {
    Input in;
    Recorder r;
    in.AddObserver(&r);
    in.SetAxis("Vertical", 3.0f);
    in.SetAxis("Horizontal", -2.0f);
    // A name that is no axis is dropped on writing and reads as 0 below, rather than failing.
    in.SetAxis("Sideways", 1.0f);
    // Count is one past the last real value, so this and the next line try the first index outside
    // the key and button ranges.
    in.Feed(InputEvent::KeyDown(Key::Count));
    in.Feed(InputEvent::ButtonDown(PadButton::Count));
    // Pointer numbers run from 0 to kPointers - 1. Both ends are tried here, and the same two
    // numbers are read back below and must give a pointer that is not held.
    in.Feed(InputEvent::Pointer(Type::PointerDown, host::kPointers, 1, 1));
    in.Feed(InputEvent::Pointer(Type::PointerDown, -1, 1, 1));
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(in.GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(in.GetAxis("Sideways"), 0.0f);
    EXPECT_FALSE(in.pointer(host::kPointers).held);
    EXPECT_FALSE(in.pointer(-1).held);
    // Seven values are fed and five are dropped, which leaves the two clamped axes. The assert
    // also ends the test before the indexing below if fewer arrived.
    ASSERT_EQ(r.seen.size(), 2u) << "only events that reached the game are observed";
    EXPECT_EQ(r.seen[0].second, InputEvent::AxisValue(Axis::Vertical, 1.0f)) << "observed as clamped";
    EXPECT_EQ(r.seen[1].second, InputEvent::AxisValue(Axis::Horizontal, -1.0f));
}

// The frame passed to an observer is the one in which the game will first read the event: one more
// than the number of BeginFrame calls so far.
TEST(InputFeedTest, ObserversSeeEveryEventWithTheFrameItCountsFor) {
    Input in;
    Recorder a, b;
    in.AddObserver(&a);
    // If the second registration counted, a would see each event twice and the size check below
    // would fail.
    in.AddObserver(&a);  // once is enough
    in.AddObserver(&b);
    EXPECT_EQ(in.feedFrame(), 1);
    // A tap reaches the observers as two events, a key down followed by a key up, both with the
    // same frame.
    in.TapKey(Key::Space);  // before the first frame: frame 1
    in.BeginFrame();
    in.BeginFrame();
    in.Feed(InputEvent::Pointer(Type::PointerMove, 2, 5, 6));  // during frame 2: frame 3
    // Removal takes effect at once: b keeps the tap's two events and the pointer move, three in
    // all, and misses the W press.
    in.RemoveObserver(&b);
    // No BeginFrame follows, yet a must have this event, because observers are called during the
    // feed.
    in.PressKey(Key::W);
    ASSERT_EQ(a.seen.size(), 4u);
    EXPECT_EQ(a.seen[0], std::make_pair(int64_t{1}, InputEvent::KeyDown(Key::Space)));
    EXPECT_EQ(a.seen[1], std::make_pair(int64_t{1}, InputEvent::KeyUp(Key::Space)));
    EXPECT_EQ(a.seen[2], std::make_pair(int64_t{3}, InputEvent::Pointer(Type::PointerMove, 2, 5, 6)));
    EXPECT_EQ(a.seen[3], std::make_pair(int64_t{3}, InputEvent::KeyDown(Key::W)));
    EXPECT_EQ(b.seen.size(), 3u);
}

// The comparison is exact, so the text must carry enough digits to restore the same float. Cut to
// six digits, -0.123456789 would become -0.123457 and read back as a different value.
TEST(InputEventTest, TextFormReadsBackToTheSameEvent) {
    const InputEvent events[] = {
        InputEvent::KeyDown(Key::Space),
        InputEvent::KeyUp(Key::D),
        InputEvent::ButtonDown(PadButton::RightTrigger),
        InputEvent::ButtonUp(PadButton::A),
        InputEvent::AxisValue(Axis::Vertical, -0.123456789f),
        InputEvent::AxisValue(Axis::Horizontal, 1.0f),
        InputEvent::Pointer(Type::PointerDown, 0, 0.1f, 719.5f),
        InputEvent::Pointer(Type::PointerMove, 3, 1279.99f, 3.0e-5f),
        InputEvent::Pointer(Type::PointerUp, 1, 640, 360),
        InputEvent::Controller(host::PadFamily::PlayStation),
        InputEvent::Controller(host::PadFamily::Generic),
    };
    for (const InputEvent& e : events) {
        const std::string text = host::FormatInputEvent(e);
        InputEvent back;
        std::string error;
        // An assert rather than an expect: after a failed parse, comparing back would say nothing
        // useful.
        ASSERT_TRUE(host::ParseInputEvent(text, back, error)) << text << ": " << error;
        EXPECT_EQ(back, e) << text;
    }
    // The round trip would also pass if writer and reader changed together, so the exact wording
    // is pinned here, including numbers without trailing zeros.
    EXPECT_EQ(host::FormatInputEvent(InputEvent::KeyDown(Key::Space)), "key down Space");
    EXPECT_EQ(host::FormatInputEvent(InputEvent::ButtonUp(PadButton::Start)), "button up Start");
    EXPECT_EQ(host::FormatInputEvent(InputEvent::AxisValue(Axis::Vertical, 0.5f)), "axis Vertical 0.5");
    EXPECT_EQ(host::FormatInputEvent(InputEvent::Pointer(Type::PointerMove, 2, 320, 400.5f)),
              "pointer move 2 320 400.5");
    EXPECT_EQ(host::FormatInputEvent(InputEvent::Controller(host::PadFamily::Nintendo)), "controller Nintendo");
}

TEST(InputEventTest, EveryNameReadsBack) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        // Starts at Count, which is not among the values looped over, so a lookup that returns
        // true without setting its result fails the next check. The button and family loops do the
        // same.
        Key k = Key::Count;
        EXPECT_TRUE(host::KeyFromName(host::KeyName(static_cast<Key>(i)), k));
        EXPECT_EQ(k, static_cast<Key>(i));
    }
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        PadButton b = PadButton::Count;
        EXPECT_TRUE(host::PadButtonFromName(host::PadButtonName(static_cast<PadButton>(i)), b));
        EXPECT_EQ(b, static_cast<PadButton>(i));
    }
    for (int i = 0; i < static_cast<int>(host::PadFamily::Count); ++i) {
        host::PadFamily f = host::PadFamily::Count;
        EXPECT_TRUE(host::PadFamilyFromName(host::PadFamilyName(static_cast<host::PadFamily>(i)), f));
        EXPECT_EQ(f, static_cast<host::PadFamily>(i));
    }
    // A value outside the list still gets a printable name.
    EXPECT_EQ(host::KeyName(Key::Count), "?");
    EXPECT_EQ(host::AxisName(Axis::Horizontal), "Horizontal");
}

// Covers the order of the checks as well as the wording. The number of words is judged first: "key
// Space" and "key down Space now" both get the form message, though the first lacks a direction
// and the second has a valid start. Names are case sensitive, so "space" is unknown.
TEST(InputEventTest, BadTextSaysWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "no event"},
        {"jump", "unknown event \"jump\" (key, button, axis, pointer, focus or controller)"},
        {"key Space", "\"key\" takes the form \"key down|up NAME\""},
        {"key press Space", "\"key\" is followed by down or up, not \"press\""},
        {"key down Spce", "unknown key \"Spce\""},
        {"key down space", "unknown key \"space\""},
        {"key down Space now", "\"key\" takes the form \"key down|up NAME\""},
        {"button down Z", "unknown controller button \"Z\""},
        {"button hold A", "\"button\" is followed by down or up, not \"hold\""},
        {"axis Vertical", "\"axis\" takes the form \"axis NAME VALUE\""},
        {"axis Sideways 1", "unknown axis \"Sideways\""},
        {"axis Vertical up", "axis value \"up\" is not a number"},
        {"axis Vertical nan", "axis value \"nan\" is not a number"},
        {"axis Vertical 2", "axis value \"2\" lies outside -1 to 1"},
        {"axis Horizontal -1.0001", "axis value \"-1.0001\" lies outside -1 to 1"},
        {"pointer down 0 10", "\"pointer\" takes the form \"pointer down|move|up ID X Y\""},
        {"pointer drag 0 10 10", "\"pointer\" is followed by down, move or up, not \"drag\""},
        {"pointer down 4 10 10", "pointer number \"4\" is not 0 to 3"},
        {"pointer down -1 10 10", "pointer number \"-1\" is not 0 to 3"},
        {"pointer down x 10 10", "pointer number \"x\" is not 0 to 3"},
        {"pointer up 0 10 ten", "pointer position \"10 ten\" is not two numbers"},
        {"pointer up 0 inf 1", "pointer position \"inf 1\" is not two numbers"},
        {"controller", "\"controller\" takes the form \"controller FAMILY\""},
        {"controller Sega", "unknown controller family \"Sega\" (Xbox, PlayStation, Nintendo or Generic)"},
        {"controller xbox", "unknown controller family \"xbox\" (Xbox, PlayStation, Nintendo or Generic)"},
    };
    for (const auto& [text, message] : cases) {
        // A valid event that none of the cases spells, so any write to the result during a failed
        // parse shows up in the last check.
        InputEvent e = InputEvent::KeyDown(Key::W);
        std::string error;
        EXPECT_FALSE(host::ParseInputEvent(text, e, error)) << text;
        // error is a std::string, so this compares the characters and not two pointers.
        EXPECT_EQ(error, message) << text;
        EXPECT_EQ(e, InputEvent::KeyDown(Key::W)) << "untouched on failure: " << text;
    }
    InputEvent e;
    std::string error;
    // Leading and trailing blanks are ignored too, and a run of blanks counts as one separator.
    EXPECT_TRUE(host::ParseInputEvent("  key\tdown   Space ", e, error)) << "spaces and tabs between words";
}

}  // namespace
