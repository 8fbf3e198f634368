// Remappable actions: defaults, conflicts refused, reserved keys, the stored settings, and what
// the input reads through them.
#include <gtest/gtest.h>

#include <string>

#include "host/DataFolder.h"
#include "host/Input.h"
#include "host/InputBindings.h"
#include "host/Log.h"
#include "host/StoredSettings.h"
#include "support/WorldFixture.h"

namespace {

using host::Action;
using host::Input;
using host::InputBindings;
using host::InputEvent;
using host::Key;
using host::PadButton;

// Each action has slots for keys and for buttons, and HasKey and HasPad answer for any of them:
// Space and J both fire.
TEST(InputBindingsTest, DefaultsServeEveryAction) {
    const InputBindings b;
    EXPECT_TRUE(b.HasKey(Action::Fire, Key::Space));
    EXPECT_TRUE(b.HasKey(Action::Fire, Key::J));
    EXPECT_TRUE(b.HasPad(Action::Fire, PadButton::A));
    EXPECT_TRUE(b.HasPad(Action::Fire, PadButton::RightTrigger));
    EXPECT_FALSE(b.HasPad(Action::Fire, PadButton::B));
    EXPECT_TRUE(b.HasKey(Action::SteerUp, Key::Up));
    EXPECT_TRUE(b.HasKey(Action::SteerUp, Key::W));
    EXPECT_TRUE(b.HasKey(Action::SteerDown, Key::S));
    EXPECT_TRUE(b.HasKey(Action::Pause, Key::Escape));
    EXPECT_TRUE(b.HasKey(Action::Pause, Key::P));
    EXPECT_TRUE(b.HasPad(Action::Pause, PadButton::Start));
    EXPECT_TRUE(b.HasKey(Action::Confirm, Key::Return));
    // Escape also serves Pause. The two may share it because pausing is read in a run and backing
    // out in a menu.
    EXPECT_TRUE(b.HasKey(Action::Back, Key::Escape));
    EXPECT_TRUE(b.HasPad(Action::Back, PadButton::B));
    // Backspace is the debug kill, never a menu's back key.
    for (int a = 0; a < static_cast<int>(Action::Count); ++a)
        EXPECT_FALSE(b.HasKey(static_cast<Action>(a), Key::Backspace)) << host::ActionName(static_cast<Action>(a));
}

// A key may serve two actions only if they are never read together. Otherwise the bind is refused
// with the name of the holder, and the bindings stay as they were.
TEST(InputBindingsTest, ConflictsAreRefusedAndChangeNothing) {
    struct Case {
        Action action;
        // Counted from 0 here, while the messages count from 1: J sits in slot 1 of Fire and is
        // reported as "slot 2".
        int slot;
        Key key;
        bool ok;
        const char* why;
    };
    // The cases without a note rest on the defaults and on the reserved keys, which are refused
    // for whatever action asks for them. Key::Count stands for no key, so binding it empties a
    // slot and cannot conflict.
    const Case cases[] = {
        {Action::Fire, 0, Key::K, true, ""},
        {Action::Fire, 0, Key::Up, false, "Up is already Steer up (slot 1)"},  // read together in a run
        {Action::Confirm, 0, Key::W, false, "W is already Steer up (slot 2)"},  // steering moves the focus
        {Action::Back, 1, Key::Return, false, "Return is already Menu confirm (slot 1)"},
        {Action::Pause, 1, Key::Return, true, ""},   // pause (run) and confirm (menu) are never read together
        {Action::Fire, 1, Key::Escape, false, "Escape is already Pause (slot 1)"},
        {Action::Fire, 0, Key::J, false, "J is already Fire (slot 2)"},  // the same key twice on one action
        {Action::Back, 1, Key::Backspace, false, "Backspace is reserved"},
        {Action::Fire, 0, Key::F11, false, "F11 is reserved"},
        {Action::Pause, 1, Key::F3, false, "F3 is reserved"},
        {Action::Fire, 0, Key::M, false, "M is reserved"},
        {Action::Fire, 0, Key::Count, true, ""},  // an empty slot
    };
    for (const Case& c : cases) {
        // Every case starts from fresh defaults, so an accepted bind does not change what the next
        // case runs into.
        InputBindings b;
        const InputBindings before = b;
        std::string why;
        EXPECT_EQ(b.BindKey(c.action, c.slot, c.key, &why), c.ok) << host::KeyName(c.key);
        if (c.ok) {
            EXPECT_EQ(b.key(c.action, c.slot), c.key);
        } else {
            EXPECT_EQ(why, c.why);
            // Goes through all actions and slots, not just the one asked for, so a refused bind
            // that cleared the key's holder would show as well.
            for (int a = 0; a < static_cast<int>(Action::Count); ++a)
                for (int s = 0; s < InputBindings::kSlots; ++s)
                    EXPECT_EQ(b.key(static_cast<Action>(a), s), before.key(static_cast<Action>(a), s));
        }
    }
}

TEST(InputBindingsTest, ButtonConflictsToo) {
    InputBindings b;
    std::string why;
    EXPECT_FALSE(b.BindPad(Action::Back, 1, PadButton::A, &why));  // A confirms in menus
    EXPECT_EQ(why, "A is already Menu confirm (slot 1)");
    // The reason pointer may be left out. This bind stays in place for the checks below, since b
    // is shared through the whole test.
    EXPECT_TRUE(b.BindPad(Action::Pause, 1, PadButton::B));  // B backs out of menus only
    EXPECT_EQ(b.pad(Action::Pause, 1), PadButton::B);
    EXPECT_FALSE(b.BindPad(Action::Confirm, 1, PadButton::DpadUp, &why));  // steering moves the focus
    EXPECT_EQ(why, "DpadUp is already Steer up (slot 1)");
    EXPECT_FALSE(b.BindPad(Action::Fire, 5, PadButton::X, &why));
    EXPECT_EQ(why, "no such action or slot");
    // An empty slot names no button, and no button is "held" by an action out of range.
    EXPECT_FALSE(b.HasPad(Action::Fire, PadButton::Count));
    // Count marks an empty slot, so comparing it plainly with the slots would make an empty one
    // look bound.
    EXPECT_FALSE(b.HasKey(Action::Fire, Key::Count));
    // Count is one past the last action; the answer has to be false, with no look beyond the end
    // of the table.
    EXPECT_FALSE(b.HasPad(Action::Count, PadButton::A));
}

TEST(InputBindingsTest, RestoreDefaultsUndoesRemapping) {
    InputBindings b;
    // One key and one button are changed, because restoring has to reset both tables.
    ASSERT_TRUE(b.BindKey(Action::Fire, 0, Key::K));
    ASSERT_TRUE(b.BindPad(Action::Fire, 0, PadButton::X));
    b.RestoreDefaults();
    EXPECT_EQ(b.key(Action::Fire, 0), Key::Space);
    EXPECT_EQ(b.pad(Action::Fire, 0), PadButton::A);
}

class StoredBindingsTest : public testing_support::WorldFixture {};

TEST_F(StoredBindingsTest, BindingsSurviveARestart) {
    InputBindings b;
    ASSERT_TRUE(b.BindKey(Action::Fire, 0, Key::K));
    // An emptied slot must be stored as empty. If it were left out of the settings, the default J
    // would be back after the restart.
    ASSERT_TRUE(b.BindKey(Action::Fire, 1, Key::Count));
    ASSERT_TRUE(b.BindPad(Action::Pause, 1, PadButton::Y));
    // Saving takes two steps: the bindings go into the settings, and the settings are then written
    // out. The restart can bring back only what was written.
    b.Save(world().settings());
    world().settings().Save();
    Restart();
    InputBindings read;
    EXPECT_TRUE(read.Load(world().settings()));
    EXPECT_EQ(read.key(Action::Fire, 0), Key::K);
    EXPECT_EQ(read.key(Action::Fire, 1), Key::Count);
    EXPECT_EQ(read.pad(Action::Pause, 1), PadButton::Y);
    // A binding that was not changed still reads as its default.
    EXPECT_EQ(read.key(Action::Confirm, 0), Key::Return);
}

TEST_F(StoredBindingsTest, ASwapOfTwoKeysReadsBack) {
    InputBindings b;
    // A swap through BindKey needs a free slot: Up is let go first, then Steer down takes it and
    // so lets go of Down, and Steer up can take Down. Binding Down to Steer up straight away would
    // be refused.
    ASSERT_TRUE(b.BindKey(Action::SteerUp, 0, Key::Count));
    ASSERT_TRUE(b.BindKey(Action::SteerDown, 0, Key::Up));
    ASSERT_TRUE(b.BindKey(Action::SteerUp, 0, Key::Down));
    b.Save(world().settings());
    InputBindings read;
    // Load has to judge the stored set as a whole. Checked one by one against the defaults, Down
    // for Steer up would clash with the Down that Steer down still holds, and a valid swap would
    // be dropped.
    EXPECT_TRUE(read.Load(world().settings()));
    EXPECT_EQ(read.key(Action::SteerUp, 0), Key::Down);
    EXPECT_EQ(read.key(Action::SteerDown, 0), Key::Up);

    InputBindings own;  // the two keys of one action change places
    ASSERT_TRUE(own.BindKey(Action::SteerUp, 1, Key::Count));
    ASSERT_TRUE(own.BindKey(Action::SteerUp, 0, Key::W));
    ASSERT_TRUE(own.BindKey(Action::SteerUp, 1, Key::Up));
    own.Save(world().settings());
    // read still holds the first swap, so this also shows that a load replaces earlier bindings:
    // Steer up goes from Down and W to W and Up.
    EXPECT_TRUE(read.Load(world().settings()));
    EXPECT_EQ(read.key(Action::SteerUp, 0), Key::W);
    EXPECT_EQ(read.key(Action::SteerUp, 1), Key::Up);
}

TEST_F(StoredBindingsTest, DamagedOrConflictingValuesAreDroppedNotTaken) {
    host::StoredSettings& s = world().settings();
    // Keys are stored as plain numbers, so a damaged file can hold any value at all. Each of the
    // four lines is wrong in a different way.
    s.SetFloat("bind.fire.key0", 9999.0f);                                    // no such key
    s.SetFloat("bind.fire.key1", 2.5f);                                       // not a whole number
    s.SetFloat("bind.pause.key0", static_cast<float>(Key::Backspace));        // reserved
    s.SetFloat("bind.confirm.key0", static_cast<float>(Key::Up));             // steer up has it
    InputBindings read;
    // False reports that something was dropped; the bindings are still filled in and usable, as
    // the checks below show.
    EXPECT_FALSE(read.Load(s));
    // The two Fire slots fall back to their defaults, Space and J, instead of being left empty.
    EXPECT_EQ(read.key(Action::Fire, 0), Key::Space);
    EXPECT_EQ(read.key(Action::Fire, 1), Key::J);
    // For Pause and Confirm the test says only that the bad value is not taken, and leaves open
    // what stands there instead.
    EXPECT_NE(read.key(Action::Pause, 0), Key::Backspace);
    EXPECT_NE(read.key(Action::Confirm, 0), Key::Up);
    // The key stays with the action that had it, so menu steering is not lost to the clashing
    // entry.
    EXPECT_EQ(read.key(Action::SteerUp, 0), Key::Up);
}

TEST(InputActionsTest, ARemappedFireKeyFiresAndTheOldOneDoesNot) {
    Input in;
    ASSERT_TRUE(in.bindings().BindKey(Action::Fire, 0, Key::K));
    in.TapKey(Key::Space);
    // Fed events are read as actions once a frame begins, so the checks come after BeginFrame.
    in.BeginFrame();
    EXPECT_FALSE(in.GetActionDown(Action::Fire));
    in.TapKey(Key::K);
    in.BeginFrame();
    EXPECT_TRUE(in.GetActionDown(Action::Fire));
    // Pressed and not released, unlike a tap. The first frame sees the key go down, the second
    // sees it only as held.
    in.PressKey(Key::K);
    in.BeginFrame();
    in.BeginFrame();
    EXPECT_TRUE(in.GetAction(Action::Fire));
    EXPECT_FALSE(in.GetActionDown(Action::Fire));  // held, not gone down again
}

TEST(InputActionsTest, ButtonsAndTheRightTriggerFire) {
    Input in;
    // The trigger is fed as a button, so it can be bound and read like the others.
    in.Feed(InputEvent::ButtonDown(PadButton::RightTrigger));
    in.BeginFrame();
    EXPECT_TRUE(in.GetActionDown(Action::Fire));
    EXPECT_TRUE(in.GetAction(Action::Fire));
    EXPECT_EQ(in.lastDevice(), host::InputDevice::Controller);
    in.TapKey(Key::J);
    in.BeginFrame();
    EXPECT_EQ(in.lastDevice(), host::InputDevice::Keyboard);
}

TEST(InputActionsTest, AControllerOfAnotherFamilyIsTheOneInUseAtOnce) {
    Input in;
    EXPECT_EQ(in.padFamily(), host::PadFamily::Generic) << "until a controller says otherwise";
    // Makes the keyboard the last device first, so that the controller event below has something
    // to change.
    in.TapKey(Key::Return);
    in.Feed(InputEvent::Controller(host::PadFamily::PlayStation));
    // Before the next frame starts: the prompts follow the family the moment it is fed.
    EXPECT_EQ(in.padFamily(), host::PadFamily::PlayStation);
    EXPECT_EQ(in.lastDevice(), host::InputDevice::Controller) << "a controller plugged in is the one in use";
    in.TapKey(Key::Return);
    // There is no BeginFrame in this test: the device in use changes with the event itself, as the
    // family does.
    EXPECT_EQ(in.lastDevice(), host::InputDevice::Keyboard);
    EXPECT_EQ(in.padFamily(), host::PadFamily::PlayStation) << "the keyboard leaves the family alone";
    // Count is no family, so the whole event is dropped and does not make the controller the
    // device in use either.
    in.Feed(InputEvent::Controller(host::PadFamily::Count));
    EXPECT_EQ(in.padFamily(), host::PadFamily::PlayStation) << "no family is ignored";
    EXPECT_EQ(in.lastDevice(), host::InputDevice::Keyboard);
}

TEST(InputActionsTest, SteerKeysDriveTheVerticalAxisThroughTheBindings) {
    Input in;
    in.SetAxis("Vertical", -0.25f);
    in.BeginFrame();
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), -0.25f);  // the stick or a script
    // A held key gives the full 1 and takes the place of the stick's -0.25; the two are not added
    // up.
    in.PressKey(Key::W);
    in.BeginFrame();
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1.0f);
    in.ReleaseKey(Key::W);
    ASSERT_TRUE(in.bindings().BindKey(Action::SteerDown, 1, Key::I));
    in.PressKey(Key::I);
    in.BeginFrame();
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), -1.0f);
    in.PressKey(Key::Up);
    in.BeginFrame();
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 0.0f);  // both held: they cancel, the stick is not read
}

// The stick acts like a key press: it pushes when it leans half way or more, and can push the same
// way again only after it has come back near the centre. The gap between the two limits keeps a
// wavering stick from moving the focus several times.
TEST(InputActionsTest, TheStickPushesMenuDirectionsOncePerLean) {
    Input in;
    in.SetAxis("Vertical", 0.9f);
    in.BeginFrame();
    EXPECT_TRUE(in.GetActionDown(Action::SteerUp));
    in.BeginFrame();
    EXPECT_FALSE(in.GetActionDown(Action::SteerUp));  // still leaning
    // 0.4 is under the push limit of 0.5 but does not count as a release, so going back to 0.9 is
    // still the same lean.
    in.SetAxis("Vertical", 0.4f);                    // between release and push: no change
    in.BeginFrame();
    in.SetAxis("Vertical", 0.9f);
    in.BeginFrame();
    EXPECT_FALSE(in.GetActionDown(Action::SteerUp));
    // The centre releases the lean, which lets the next one count.
    in.SetAxis("Vertical", 0.0f);
    in.BeginFrame();
    in.SetAxis("Vertical", -0.6f);
    in.BeginFrame();
    EXPECT_TRUE(in.GetActionDown(Action::SteerDown));
    // Vertical still leans at -0.6 here; each axis keeps its own lean, so Horizontal can push all
    // the same.
    in.SetAxis("Horizontal", 0.7f);
    in.BeginFrame();
    EXPECT_TRUE(in.GetActionDown(Action::Right));
    // Going straight from one side to the other counts as a new push, with no stop at the centre.
    in.SetAxis("Horizontal", -0.7f);
    in.BeginFrame();
    EXPECT_TRUE(in.GetActionDown(Action::Left));
    EXPECT_FALSE(in.GetActionDown(Action::Right));
    in.BeginFrame();
    EXPECT_FALSE(in.GetActionDown(Action::Left)) << "still leaning: no second push";
    // Exactly half way counts as a push.
    in.SetAxis("Horizontal", 0.0f);
    in.SetAxis("Vertical", 0.0f);
    // This frame at the centre is needed: Vertical still leaned at -0.6, and without a release the
    // -0.5 below would be no new push.
    in.BeginFrame();
    in.SetAxis("Vertical", -0.5f);
    in.BeginFrame();
    EXPECT_TRUE(in.GetActionDown(Action::SteerDown));
}

TEST(InputActionsTest, FocusLossCountsForOneFrameAndReleaseAllLetsGo) {
    Input in;
    in.PressKey(Key::Space);
    in.Feed(InputEvent::ButtonDown(PadButton::A));
    in.Feed(InputEvent::Pointer(InputEvent::Type::PointerDown, 0, 10, 10));
    in.SetAxis("Vertical", 0.8f);
    in.SetAxis("Horizontal", -0.8f);
    // One frame passes with everything held, so the release that follows ends real holds and not
    // merely events still waiting.
    in.BeginFrame();
    in.ReleaseAll();
    in.Feed(InputEvent::FocusLost());
    in.BeginFrame();
    EXPECT_TRUE(in.focusLost());
    EXPECT_FALSE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetButton(PadButton::A));
    EXPECT_FALSE(in.pointer(0).held);
    // The pointer reports going up in this frame, so whatever follows the touch sees it end and
    // does not wait for a lift that will not come.
    EXPECT_TRUE(in.pointer(0).up);
    // The axes go back to 0 too; a stick value left behind would keep steering while the window is
    // away.
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.0f);
    in.BeginFrame();
    // The flag lasts one frame, so a loss of focus is acted on once.
    EXPECT_FALSE(in.focusLost());
}

}  // namespace
