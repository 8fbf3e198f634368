// Focus navigation of a screen by keyboard, controller and pointer.
#include "host/MenuNavigator.h"

#include <gtest/gtest.h>

#include "host/Button.h"
#include "host/RectTransform.h"
#include "host/Selectable.h"
#include "host/Slider.h"
#include "host/Toggle.h"
#include "support/WorldFixture.h"

namespace {

using host::Action;
using host::InputEvent;
using host::Key;
using host::PadButton;

class MenuNavigatorTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        host::GameObject& root = world().CreateObject("Screen");
        nav = &root.AddComponent<host::MenuNavigator>();
        // A column of three buttons, a slider beside the second and a toggle under it all.
        for (int i = 0; i < 3; ++i) {
            host::GameObject& o = world().CreateObject("Button", &root);
            Rect(o, 100, 100 + 80 * i, 200, 50);
            buttons[i] = &o.AddComponent<host::Button>();
            buttons[i]->onClick.AddListener([this, i] { ++clicks[i]; });
            nav->items.push_back(&o.AddComponent<host::Selectable>());
        }
        host::GameObject& s = world().CreateObject("Slider", &root);
        Rect(s, 500, 180, 300, 30);
        slider = &s.AddComponent<host::Slider>();
        slider->SetMinValue(-80.0f);
        slider->SetMaxValue(0.0f);
        slider->SetValue(-40.0f);
        nav->items.push_back(&s.AddComponent<host::Selectable>());
        host::GameObject& t = world().CreateObject("Toggle", &root);
        Rect(t, 100, 400, 200, 40);
        toggle = &t.AddComponent<host::Toggle>();
        nav->items.push_back(&t.AddComponent<host::Selectable>());
        nav->onBack.AddListener([this] { ++backs; });
        Step();
        Advance(host::MenuNavigator::kChoiceDelay);  // the screen has been open a moment
    }
    static void Rect(host::GameObject& o, float x, float y, float w, float h) {
        auto& rt = o.AddComponent<host::RectTransform>();
        rt.x = x;
        rt.y = y;
        rt.width = w;
        rt.height = h;
    }
    int Focused() const {
        for (size_t i = 0; i < nav->items.size(); ++i)
            if (nav->items[i]->focused) return static_cast<int>(i);
        return -1;
    }
    void Tap(Key k) {
        world().input().TapKey(k);
        Step();
    }
    void Pointer(InputEvent::Type t, float x, float y) {
        world().input().Feed(InputEvent::Pointer(t, 0, x, y));
        Step();
    }

    host::MenuNavigator* nav = nullptr;
    host::Button* buttons[3] = {};
    int clicks[3] = {};
    host::Slider* slider = nullptr;
    host::Toggle* toggle = nullptr;
    int backs = 0;
};

TEST_F(MenuNavigatorTest, TheFirstWidgetHasTheFocusAndArrowsMoveIt) {
    EXPECT_EQ(Focused(), 0);
    Tap(Key::Down);
    EXPECT_EQ(Focused(), 1);
    Tap(Key::S);
    EXPECT_EQ(Focused(), 2);
    Tap(Key::Down);
    EXPECT_EQ(Focused(), 4);  // the toggle below the column
    Tap(Key::Down);
    EXPECT_EQ(Focused(), 0);  // wraps to the top
    Tap(Key::Up);
    EXPECT_EQ(Focused(), 4);
}

TEST_F(MenuNavigatorTest, RightGoesAcrossToTheSliderAndThenMovesIt) {
    Tap(Key::Down);
    Tap(Key::Right);
    EXPECT_EQ(Focused(), 3);
    Tap(Key::Right);
    EXPECT_FLOAT_EQ(slider->value(), -32.0f);  // a tenth of the range
    Tap(Key::Left);
    Tap(Key::Left);
    EXPECT_FLOAT_EQ(slider->value(), -48.0f);
}

TEST_F(MenuNavigatorTest, ConfirmClicksAndFlipsAndBackIsEscapeOrBNeverBackspace) {
    Tap(Key::Return);
    EXPECT_EQ(clicks[0], 1);
    world().input().Feed(InputEvent::ButtonDown(PadButton::A));
    Step();
    world().input().Feed(InputEvent::ButtonUp(PadButton::A));
    EXPECT_EQ(clicks[0], 2);
    nav->Focus(nav->items[4]);
    Tap(Key::Space);
    EXPECT_TRUE(toggle->isOn());
    Tap(Key::Backspace);
    EXPECT_EQ(backs, 0);
    Tap(Key::Escape);
    EXPECT_EQ(backs, 1);
    world().input().Feed(InputEvent::ButtonDown(PadButton::B));
    Step();
    EXPECT_EQ(backs, 2);
}

TEST_F(MenuNavigatorTest, AControllerStickAndDpadMoveTheFocus) {
    world().input().Feed(InputEvent::ButtonDown(PadButton::DpadDown));
    Step();
    EXPECT_EQ(Focused(), 1);
    world().input().Feed(InputEvent::AxisValue(host::Axis::Vertical, -1.0f));
    Step();
    EXPECT_EQ(Focused(), 2);
    Step(10);
    EXPECT_EQ(Focused(), 2);  // one move per lean
}

TEST_F(MenuNavigatorTest, ThePointerFocusesClicksAndDragsTheSlider) {
    // The mouse's first report is where it rests: no move. Only a move takes the focus.
    Pointer(InputEvent::Type::PointerMove, 150, 270);
    EXPECT_EQ(Focused(), 0);
    Pointer(InputEvent::Type::PointerMove, 150, 270);
    EXPECT_EQ(Focused(), 0) << "the same place again is no move";
    Pointer(InputEvent::Type::PointerMove, 151, 270);
    EXPECT_EQ(Focused(), 2);
    Pointer(InputEvent::Type::PointerDown, 100, 100);  // its top left corner is part of it
    EXPECT_EQ(Focused(), 0);
    EXPECT_EQ(clicks[0], 1);
    Pointer(InputEvent::Type::PointerUp, 100, 100);
    Pointer(InputEvent::Type::PointerDown, 500 + 300 * 0.75f, 190);
    EXPECT_FLOAT_EQ(slider->value(), -20.0f);
    Pointer(InputEvent::Type::PointerMove, 400, 190);  // dragged past the left end
    EXPECT_FLOAT_EQ(slider->value(), -80.0f);
    Pointer(InputEvent::Type::PointerUp, 400, 190);
    Pointer(InputEvent::Type::PointerMove, 900, 190);
    EXPECT_FLOAT_EQ(slider->value(), -80.0f);  // released: no longer dragged
}

TEST_F(MenuNavigatorTest, ADisabledNavigatorOrHiddenWidgetTakesNothing) {
    buttons[1]->gameObject().SetActive(false);
    Tap(Key::Down);
    EXPECT_EQ(Focused(), 2);  // the hidden one is skipped
    nav->SetEnabled(false);
    Tap(Key::Return);
    EXPECT_EQ(clicks[2], 0);
    nav->SetEnabled(true);
    Advance(host::MenuNavigator::kChoiceDelay);
    Tap(Key::Return);
    EXPECT_EQ(clicks[2], 1);
}

TEST_F(MenuNavigatorTest, TheFrameThatOpensAScreenAndItsFirstMomentsTakeNoChoice) {
    // A second screen opened by the first screen's button, in the same frame and so with the
    // same confirm press, does not take that press too.
    host::GameObject& other = world().CreateObject("Other");
    auto& nav2 = other.AddComponent<host::MenuNavigator>();
    host::GameObject& b = world().CreateObject("OtherButton", &other);
    Rect(b, 100, 100, 200, 50);
    int otherClicks = 0;
    b.AddComponent<host::Button>().onClick.AddListener([&] { ++otherClicks; });
    nav2.items.push_back(&b.AddComponent<host::Selectable>());
    other.SetActive(false);
    Step();
    buttons[0]->onClick.AddListener([&] {
        nav->gameObject().SetActive(false);
        other.SetActive(true);
    });
    Tap(Key::Return);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(otherClicks, 0);
    // Nor do the presses of its first moments: a confirm pressed again, a click, a confirm held
    // from before it opened; while paused too, since the delay is real time.
    world().time().SetTimeScale(0.0001f);
    const int frames = static_cast<int>(host::MenuNavigator::kChoiceDelay * 60.0f);  // 18
    Tap(Key::Return);
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerDown, 0, 150, 120));
    Step();
    world().input().Feed(InputEvent::Pointer(InputEvent::Type::PointerUp, 0, 150, 120));
    world().input().PressKey(Key::Space);
    Step(frames - 5);
    EXPECT_FALSE(nav2.choosing());
    Tap(Key::Return);
    EXPECT_EQ(otherClicks, 0) << "nothing chosen in the first " << frames << " frames";
    world().input().ReleaseKey(Key::Space);
    Step(2);
    ASSERT_TRUE(nav2.choosing());
    EXPECT_EQ(otherClicks, 0) << "a held confirm is no choice when it is let go";
    Tap(Key::Return);
    EXPECT_EQ(otherClicks, 1);
}

}  // namespace

namespace {

// A grid of widgets, and where each direction press leads from each of them.
class GridNavigatorTest : public testing_support::WorldFixture {
protected:
    struct Box {
        const char* name;
        float x, y, w, h;
    };
    void Build(std::initializer_list<Box> boxes) {
        host::GameObject& root = world().CreateObject("Grid");
        nav = &root.AddComponent<host::MenuNavigator>();
        for (const Box& b : boxes) {
            host::GameObject& o = world().CreateObject(b.name, &root);
            auto& rt = o.AddComponent<host::RectTransform>();
            rt.x = b.x;
            rt.y = b.y;
            rt.width = b.w;
            rt.height = b.h;
            o.AddComponent<host::Button>();
            nav->items.push_back(&o.AddComponent<host::Selectable>());
        }
        Step();
    }
    std::string Focused() const {
        for (host::Selectable* s : nav->items)
            if (s->focused) return s->gameObject().name();
        return "";
    }
    void From(const char* name) {
        for (host::Selectable* s : nav->items)
            if (s->gameObject().name() == name) nav->Focus(s);
    }
    host::MenuNavigator* nav = nullptr;
};

TEST_F(GridNavigatorTest, EachPressGoesToTheNearestWidgetInItsRowOrColumnFirst) {
    // Two rows of three, and a wide button below between the middle and right columns.
    Build({{"a", 100, 100, 100, 40}, {"b", 250, 100, 100, 40}, {"c", 400, 100, 100, 40},
           {"d", 100, 200, 100, 40}, {"e", 250, 200, 100, 40}, {"f", 400, 200, 100, 40},
           {"back", 320, 400, 100, 40}});
    struct Move {
        const char* from;
        int dx, dy;
        const char* to;
    };
    const Move moves[] = {
        {"a", 1, 0, "b"},  {"b", 1, 0, "c"},  {"c", 1, 0, "c"},   // no wrap sideways
        {"c", -1, 0, "b"}, {"a", -1, 0, "a"}, {"c", 0, 1, "f"},
        {"f", -1, 0, "e"}, {"e", 0, 1, "back"}, {"back", 0, -1, "e"},  // e is nearer than f
        {"d", 0, -1, "a"}, {"a", 0, -1, "d"},  // past the top: the far end of the column's side
        {"back", 0, 1, "b"}, {"d", 1, 0, "e"}, {"f", 0, 1, "back"},  // wraps to the top, nearest across
    };
    for (const Move& m : moves) {
        From(m.from);
        nav->Move(m.dx, m.dy);
        EXPECT_EQ(Focused(), m.to) << m.from << " " << m.dx << "," << m.dy;
    }
}

TEST_F(GridNavigatorTest, AScreenOpensWithTheFocusTopLeftWhateverTheOrderOfItsList) {
    struct Layout {
        Box first, second;
        const char* focused;
    };
    const Layout layouts[] = {
        {{"right", 400, 100, 100, 40}, {"left", 100, 100, 100, 40}, "left"},  // one row, listed right to left
        {{"top", 400, 100, 100, 40}, {"lower", 100, 200, 100, 40}, "top"},    // the top row wins over the left
    };
    for (const Layout& l : layouts) {
        Build({l.first, l.second});
        nav->Focus(nullptr);
        nav->FocusFirst();
        EXPECT_EQ(Focused(), l.focused);
    }
}

TEST_F(GridNavigatorTest, ASidewaysPressKeepsToTheRowEvenWhenAnotherWidgetIsNearer) {
    // The tutorial's buttons: Previous and Next on a row, Back below between them.
    // Back comes before Next in the list: the first candidate found is not in the row.
    Build({{"previous", 240, 520, 240, 50}, {"back", 520, 610, 240, 50}, {"next", 800, 520, 240, 50}});
    From("previous");
    nav->Move(1, 0);
    EXPECT_EQ(Focused(), "next");
    nav->Move(0, 1);
    EXPECT_EQ(Focused(), "back");
    nav->Move(-1, 0);
    EXPECT_EQ(Focused(), "previous") << "nothing in Back's row: the nearest to the left";

    // Down likewise keeps to the column: Far shares it, Near is nearer but beside it.
    Build({{"top", 100, 100, 100, 40}, {"near", 210, 150, 100, 40}, {"far", 100, 400, 100, 40}});
    From("top");
    nav->Move(0, 1);
    EXPECT_EQ(Focused(), "far");
}

}  // namespace
