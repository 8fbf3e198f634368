// The small screen behaviours: splash and scene changes, the tutorial's slides, the coin read-out,
// the timed hide, the event relay, the position marker and the ground-movement controller.
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "host/Animator.h"
#include "host/CharacterController.h"
#include "host/GameObject.h"
#include "host/Image.h"
#include "host/SceneManager.h"
#include "host/Text.h"
#include "presentation/ChangeScene.h"
#include "presentation/CharController.h"
#include "presentation/DisableAfterAnimation.h"
#include "presentation/Gizmo.h"
#include "presentation/Invoker.h"
#include "presentation/Splash.h"
#include "presentation/TutorialSlides.h"
#include "presentation/UIController.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

class ScreensTest : public WorldFixture {};

TEST_F(ScreensTest, TheSplashSkipsItsAnimationAndScenesLoadByIndex) {
    std::vector<int> built;
    // Each loader notes its own index, captured by value, while the list is shared by reference.
    // It records the scenes really built, in order.
    for (int i : {0, 1, 2}) world().scenes().Register(i, [&built, i](host::World&) { built.push_back(i); });
    host::GameObject& o = world().CreateObject("Splash");
    auto& splash = o.AddComponent<Splash>();
    splash.anim = &o.AddComponent<host::Animator>();
    auto& change = o.AddComponent<ChangeScene>();

    splash.Skip();
    // Skipping only sends the trigger to the animator; the change of scene is a separate call.
    EXPECT_EQ(splash.anim->lastTrigger(), "end");
    splash.ChangeScene();
    Step();
    EXPECT_EQ(world().scenes().activeScene(), 1);

    struct Case {
        int index;
        int loaded;
    };
    // Index 7 was never registered, so that request is refused with a log line and scene 1 stays
    // active.
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{1, 1}, Case{7, 1}}) {
        SCOPED_TRACE(c.index);
        host::GameObject& keeper = world().CreateObject("Keeper");
        // The object that asks for the change is kept across scene loads, so it does not go away
        // with the scene it replaces.
        keeper.DontDestroyOnLoad();
        keeper.AddComponent<ChangeScene>().ChangeTo(c.index);
        Step();
        EXPECT_EQ(world().scenes().activeScene(), c.loaded);
    }
    // The leading 1 comes from the splash, the rest from the cases; the refused 7 adds nothing.
    EXPECT_EQ(built, (std::vector<int>{1, 0, 2, 1}));
    EXPECT_TRUE(Logged("ChangeScene: no scene 7 to load"));
    (void)change;
}

TEST_F(ScreensTest, TheTutorialWrapsAroundItsSlidesAndStartsOverOnEachEnable) {
    host::Sprite t0, t1, t2, s0, s1, s2;
    host::GameObject& o = world().CreateObject("Tutorial");
    // Enabling is what shows the first slide, so the lists and images have to be in place before
    // it.
    o.SetActive(false);
    auto& tutorial = o.AddComponent<TutorialSlides>();
    tutorial.titles = {&t0, &t1, &t2};
    tutorial.slides = {&s0, &s1, &s2};
    tutorial.currentTitle = &world().CreateObject("title", &o).AddComponent<host::Image>();
    tutorial.currentSlide = &world().CreateObject("slide", &o).AddComponent<host::Image>();
    o.SetActive(true);
    EXPECT_EQ(tutorial.slide, 0);
    EXPECT_EQ(tutorial.currentSlide->sprite, &s0);
    EXPECT_EQ(tutorial.currentTitle->sprite, &t0);

    struct Move {
        bool next;
        int slide;
    };
    // Going forward from 2 wraps to 0, and going back from 0 wraps to 2. Each move starts from the
    // slide the previous one left.
    for (const Move m : {Move{true, 1}, Move{true, 2}, Move{true, 0}, Move{false, 2}, Move{false, 1}}) {
        tutorial.IncreaseSlide(m.next);
        EXPECT_EQ(tutorial.slide, m.slide);
        EXPECT_EQ(tutorial.currentSlide->sprite, tutorial.slides[static_cast<size_t>(m.slide)]);
        EXPECT_EQ(tutorial.currentTitle->sprite, tutorial.titles[static_cast<size_t>(m.slide)]);
    }
    // The moves ended on slide 1, so returning to 0 comes from the new activation.
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(tutorial.slide, 0);
    EXPECT_EQ(tutorial.currentSlide->sprite, &s0);
}

TEST_F(ScreensTest, ATutorialShortOfTitlesOrSlidesNeverReadsPastItsLists) {
    host::Sprite t0, s0, s1, s2;
    host::GameObject& o = world().CreateObject("Tutorial");
    // This object is active from the start, so the component comes up with empty lists and no
    // images and has to cope with both.
    auto& tutorial = o.AddComponent<TutorialSlides>();
    tutorial.currentTitle = &world().CreateObject("title", &o).AddComponent<host::Image>();
    tutorial.currentSlide = &world().CreateObject("slide", &o).AddComponent<host::Image>();
    tutorial.titles = {&t0};
    tutorial.slides = {&s0, &s1, &s2};
    // The number of slides, not of titles, sets the range: with three slides and one title it
    // still moves to 1 and shows an empty title.
    tutorial.IncreaseSlide(true);
    EXPECT_EQ(tutorial.slide, 1);
    EXPECT_EQ(tutorial.currentSlide->sprite, &s1);
    EXPECT_EQ(tutorial.currentTitle->sprite, nullptr) << "no title for this slide";
    tutorial.IncreaseSlide(false);
    EXPECT_EQ(tutorial.currentTitle->sprite, &t0);

    // With no slides there is no count to wrap around, so the index has to stay at 0 in both
    // directions.
    tutorial.slides.clear();
    for (bool next : {true, false, false, true}) {
        tutorial.IncreaseSlide(next);
        EXPECT_EQ(tutorial.slide, 0);
        EXPECT_EQ(tutorial.currentSlide->sprite, nullptr);
    }
    tutorial.currentSlide = nullptr;
    tutorial.currentTitle = nullptr;
    // Passes if it returns at all: a missing image must be skipped, not written to.
    tutorial.UpdateSlide();
}

// The read-out finds the game manager by itself, as the test never hands it over. It has to look
// again on a later call, because the first one comes before the manager exists.
TEST_F(ScreensTest, TheCoinReadOutShowsTheBalance) {
    auto& ui = world().CreateObject("UI").AddComponent<UIController>();
    ui.text_coins = &ui.gameObject().AddComponent<host::Text>();
    ui.UpdateAll();
    EXPECT_EQ(ui.text_coins->text(), "") << "no game manager yet: nothing to show";
    GameManager& gm = world().CreateObject("GameManager").AddComponent<GameManager>();
    world().CreateObject("Bare").AddComponent<UIController>().UpdateAll();  // no text to show it in
    gm.coins = 1234;
    ui.UpdateAll();
    EXPECT_EQ(ui.text_coins->text(), "1234");
    gm.uiScript = &ui;
    gm.coins = 7;
    // The other way round: the manager refreshes the read-out through its uiScript pointer, with
    // no direct call to UpdateAll.
    gm.UpdateUIInformation();
    EXPECT_EQ(ui.text_coins->text(), "7");
}

TEST_F(ScreensTest, DisableAfterAnimationHidesItsObjectOnceItsTimeIsUp) {
    host::GameObject& o = world().CreateObject("popup");
    auto& d = o.AddComponent<DisableAfterAnimation>();
    // 0.49 s is 29.4 frames, so frame 29 still shows the object and frame 30 hides it.
    d.whenToDisable = 0.49f;
    EXPECT_TRUE(d.counting);
    Step(29);  // 0.483 s
    EXPECT_TRUE(o.activeSelf());
    EXPECT_NEAR(d.timer, 29.0f / 60.0f, 1e-4f);
    Step();
    EXPECT_FALSE(o.activeSelf());
    // Hiding also clears the clock, so the next activation does not begin with time already used
    // up.
    EXPECT_EQ(d.timer, 0.0f);
    EXPECT_FALSE(d.counting);
    o.SetActive(true);
    EXPECT_TRUE(d.counting);
    Step(29);
    EXPECT_TRUE(o.activeSelf()) << "a fresh lifetime";
    // Stopping the count with the time almost up shows that the flag alone holds back the hiding,
    // even over 60 more frames.
    d.counting = false;
    Step(60);
    EXPECT_TRUE(o.activeSelf()) << "a stopped clock hides nothing";

    // Exactly at its lifetime it still shows; only past it does it go.
    host::GameObject& exact = world().CreateObject("exact");
    exact.AddComponent<DisableAfterAnimation>().whenToDisable = 0.5f;
    // Quarters add up exactly in binary, so two steps give precisely 0.5 and test the equal case
    // without any rounding.
    world().Step(0.25f);
    world().Step(0.25f);
    EXPECT_TRUE(exact.activeSelf());
    world().Step(0.25f);
    EXPECT_FALSE(exact.activeSelf());

    host::GameObject& instant = world().CreateObject("instant");
    // The time is left at its default of 0, which the first frame already exceeds.
    instant.AddComponent<DisableAfterAnimation>();
    Step();
    EXPECT_FALSE(instant.activeSelf()) << "a lifetime of 0 ends in the first frame";
}

TEST_F(ScreensTest, TheInvokerCallsItsHandlersInOrder) {
    auto& invoker = world().CreateObject("relay").AddComponent<Invoker>();
    std::string calls;
    invoker.EventToInvoke.AddListener([&] { calls += "a"; });
    invoker.EventToInvoke.AddListener([&] { calls += "b"; });
    invoker.InvokeEvent();
    invoker.InvokeEvent();
    // Handlers run in the order they were added and stay registered after a call, so the second
    // call runs both again.
    EXPECT_EQ(calls, "abab");
}

TEST_F(ScreensTest, AGizmoIsAWhiteMarkerRedWhenSelected) {
    host::GameObject& o = world().CreateObject("spawn point");
    o.transform().SetPosition({2, 3, 0});
    o.AddComponent<Gizmo>();
    // The lookup is by the base type: the overlay needs to know only host::Marker to find a Gizmo.
    const host::Marker* marker = o.GetComponent<host::Marker>();
    ASSERT_NE(marker, nullptr) << "the overlay finds it as a host marker";
    EXPECT_EQ(marker->radius, 0.3f);
    EXPECT_EQ(marker->color, host::Color::White());
    EXPECT_EQ(marker->selectedColor, host::Color::Red());
    host::GameObject& copy = world().Instantiate(o);
    // The copy must carry the component as its own type, not just as a plain marker.
    EXPECT_NE(copy.GetComponent<Gizmo>(), nullptr);
}

TEST_F(ScreensTest, TheCharControllerMovesAlongTheGroundFromTheAxes) {
    host::GameObject& o = world().CreateObject("walker");
    auto& body = o.AddComponent<host::CharacterController>();
    auto& walker = o.AddComponent<CharController>();
    walker.speed = 3.0f;
    // The axes are set before the step because the controller reads them during the frame.
    world().input().SetAxis("Horizontal", 1.0f);
    world().input().SetAxis("Vertical", -0.5f);
    Step();
    EXPECT_EQ(walker.charController, &body) << "found before the first frame";
    // Horizontal goes to x and vertical to z, with y left at 0. The direction is not scaled to
    // length 1, so pushing both axes moves faster than one alone: at speed 3 this gives 3 along x
    // and -1.5 along z.
    EXPECT_EQ(walker.direction, (host::Vec3{1.0f, 0.0f, -0.5f}));
    EXPECT_FLOAT_EQ(body.velocity().x, 3.0f);
    EXPECT_FLOAT_EQ(body.velocity().z, -1.5f);
    // One frame of 1/60 s at 3 units per second moves the object 0.05 along x.
    EXPECT_NEAR(o.transform().position().x, 3.0f / 60.0f, 1e-5f);
}

}  // namespace
