// The behaviour lifecycle and the order of a frame's phases.
#include <string>
#include <utility>
#include <vector>

#include "host/GameObject.h"
#include "host/CloneMap.h"
#include "host/SceneManager.h"
#include "host/World.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// Records the callbacks that behaviours receive and compares them, line by line, with the order
// the world must keep. Probe writes "id.Callback" through Note into the journal that LifecycleTest
// owns and publishes through this pointer. A test changes the world, runs frames with Step or
// Advance, and reads the lines with Take, which also empties the journal, so each comparison
// covers just what happened since the last one. Callbacks that run at once, such as OnEnable after
// SetActive, show up without a frame; Start, Update and destruction need one.
std::vector<std::string>* gJournal = nullptr;

// Without a journal the line is dropped, so a behaviour may still be called when no LifecycleTest
// is alive.
void Note(const std::string& who, const char* what) {
    if (gJournal) gJournal->push_back(who + "." + what);
}

class Probe : public host::BehaviourOf<Probe> {
public:
    std::string id = "probe";
    host::GameObject* other = nullptr;  // an editor reference, remapped on copies
    // Counts Update calls, not calls of Tick, which is there as a target for delayed calls.
    int ticks = 0;
    bool deactivateSelfOnEnable = false;

    void Tick() { Note(id, "Tick"); }
    // Called on a copy; the map replaces the pointer in place when it refers to something inside
    // the copied tree.
    void RemapReferences(const host::CloneMap& m) override { m(other); }

protected:
    void Awake() override { Note(id, "Awake"); }
    void OnEnable() override {
        Note(id, "OnEnable");
        // Runs after the note, so the nested OnDisable is recorded behind the OnEnable that caused
        // it.
        if (deactivateSelfOnEnable) gameObject().SetActive(false);
    }
    void Start() override { Note(id, "Start"); }
    void Update() override {
        ++ticks;
        Note(id, "Update");
    }
    void OnDisable() override { Note(id, "OnDisable"); }
    void OnDestroy() override { Note(id, "OnDestroy"); }
};

class LifecycleTest : public WorldFixture {
protected:
    LifecycleTest() { gJournal = &journal; }
    // The pointer must be cleared here: journal is destroyed before the WorldFixture base, and a
    // Probe called back during the base's teardown would otherwise write into a dead vector.
    ~LifecycleTest() override { gJournal = nullptr; }

    // Built like a scene: the fields are set before the object wakes.
    Probe& Make(const std::string& id, host::GameObject* parent = nullptr) {
        // Builds nest. When a test has already begun one, the EndBuild below does not wake the
        // object; the outer EndBuild does.
        world().BeginBuild();
        auto& o = world().CreateObject(id, parent);
        const bool wasActive = o.activeSelf();
        // A child is switched off while its component is added and named, then put back to its
        // former state, so no callback can run under the default id "probe".
        if (parent) o.SetActive(false);
        auto& p = o.AddComponent<Probe>();
        p.id = id;
        if (parent) o.SetActive(wasActive);
        world().EndBuild();
        return p;
    }
    // Returns the lines so far and leaves an empty journal for the next check.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

// Follows one behaviour through its whole life, taking the journal after each act so that a
// callback that comes too early or too late lands in the wrong comparison.
TEST_F(LifecycleTest, CreateEnableStartUpdateDisableDestroyInOrder) {
    world().BeginBuild();
    Probe& p = Make("a");
    EXPECT_TRUE(Take().empty()) << "nothing runs while the scene is being built";
    world().EndBuild();
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update"}));
    p.gameObject().SetActive(false);
    p.gameObject().SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a.OnDisable", "a.OnEnable"})) << "Awake and Start run only once";
    // Destroy just marks the object: the following frame still gives it an Update, then OnDisable
    // and OnDestroy at its end.
    world().Destroy(p.gameObject());
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    Step();
    EXPECT_EQ(Take(), (Lines{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

// An object's own switch and its effective state are separate. Callbacks follow the effective
// state, and a parent is told before its child.
TEST_F(LifecycleTest, ActivatingAnActiveObjectRunsNothingAndParentsCarryChildren) {
    Probe& parent = Make("parent");
    Probe& child = Make("child", &parent.gameObject());
    Take();
    parent.gameObject().SetActive(true);
    EXPECT_TRUE(Take().empty());

    parent.gameObject().SetActive(false);
    EXPECT_EQ(Take(), (Lines{"parent.OnDisable", "child.OnDisable"}));
    // Switching the parent off leaves the child's own flag alone, which is how the child would
    // know to come back with it.
    EXPECT_TRUE(child.gameObject().activeSelf());
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    Step();
    EXPECT_TRUE(Take().empty()) << "no frame step for behaviours under an inactive parent";

    // A child switched off on its own stays off when the parent comes back.
    child.gameObject().SetActive(false);
    parent.gameObject().SetActive(true);
    EXPECT_EQ(Take(), (Lines{"parent.OnEnable"}));
}

// The phases run across the whole world: all pending Starts come first, then all Updates. That is
// why third.Start comes ahead of first.Update even though third was created last.
TEST_F(LifecycleTest, FrameStepsRunInCreationOrderAndNewcomersWaitAFrame) {
    Make("first");
    Make("second");
    Take();
    Step();
    EXPECT_EQ(Take(), (Lines{"first.Start", "second.Start", "first.Update", "second.Update"}));
    Make("third");
    Take();
    Step();
    EXPECT_EQ(Take(), (Lines{"third.Start", "first.Update", "second.Update", "third.Update"}));
}

/// In its frame step, switches each listed object to the given state (a spawner, a kill switch).
class Switcher : public host::BehaviourOf<Switcher> {
public:
    std::vector<std::pair<host::GameObject*, bool>> switches;

protected:
    void Update() override {
        Note("switcher", "Update");
        // Applied in list order, so an object listed twice is switched twice within this one
        // Update.
        for (auto [o, on] : switches) o->SetActive(on);
    }
};

/// No frame step of its own.
class Still : public host::BehaviourOf<Still> {};

// The creation order before, gone, switcher, after, back is what matters: the first two have had
// their Update when the switches happen, the last two have not. Switching off and on must neither
// repeat an Update nor skip one, nor move the object to another place in the order.
TEST_F(LifecycleTest, FrameStepsSwitchedInThePhaseRunLaterInTheOrderOnly) {
    Probe& before = Make("before");
    Probe& gone = Make("gone");
    auto& o = world().CreateObject("switcher");
    auto& sw = o.AddComponent<Switcher>();
    Probe& after = Make("after");
    Probe& back = Make("back");
    // Gets the Starts and the first Update out of the way while the switch list is still empty.
    Step();
    Take();
    // Off and on again, before and after the switcher in the order; one switched off for good.
    sw.switches = {{&before.gameObject(), false}, {&before.gameObject(), true}, {&gone.gameObject(), false},
                   {&after.gameObject(), false},  {&after.gameObject(), true},  {&back.gameObject(), false},
                   {&back.gameObject(), true},    {&back.gameObject(), false}, {&back.gameObject(), true}};
    Step();
    Lines seen;
    // The switches also record OnDisable and OnEnable lines, which are filtered out because this
    // test is about Updates.
    for (const std::string& l : Take())
        if (l.ends_with(".Update")) seen.push_back(l);
    EXPECT_EQ(seen, (Lines{"before.Update", "gone.Update", "switcher.Update", "after.Update", "back.Update"}))
        << "those earlier in the order ran before the switch; those later run once, after it";
    // With no more switches, this frame shows whether the earlier ones left a duplicate or a lost
    // entry behind.
    sw.switches.clear();
    Step();
    seen.clear();
    for (const std::string& l : Take())
        if (l.ends_with(".Update")) seen.push_back(l);
    EXPECT_EQ(seen, (Lines{"before.Update", "switcher.Update", "after.Update", "back.Update"}));
    // Three frames ran, one Update each. gone has 2: the first frame, and the second, in which it
    // ran before the switcher turned it off.
    EXPECT_EQ(after.ticks, 3);
    EXPECT_EQ(before.ticks, 3);
    EXPECT_EQ(gone.ticks, 2);
}

// Still overrides nothing and so leaves no lines; its place between a and b must not disturb them.
// Over three frames the Starts appear once and the Updates three times.
TEST_F(LifecycleTest, ABehaviourWithoutAFrameStepStillStartsAndTheOthersKeepTheirOrder) {
    Make("a");
    world().CreateObject("still").AddComponent<Still>();
    Make("b");
    Take();
    Step(3);
    EXPECT_EQ(Take(), (Lines{"a.Start", "b.Start", "a.Update", "b.Update", "a.Update", "b.Update", "a.Update",
                             "b.Update"}));
}

TEST_F(LifecycleTest, ExistsKnowsLiveObjectsAndNothingElse) {
    host::GameObject& a = world().CreateObject("a");
    host::GameObject& t = world().CreateTemplate("t");
    host::GameObject& copy = world().Instantiate(t);
    host::GameObject& b = world().CreateObject("b", &a);
    EXPECT_TRUE(world().Exists(&a));
    EXPECT_TRUE(world().Exists(&t));
    EXPECT_TRUE(world().Exists(&copy));
    EXPECT_TRUE(world().Exists(&b));
    int notAnObject = 0;
    // The address belongs to no object, so the answer has to come from the address alone and not
    // from reading what it points to.
    EXPECT_FALSE(world().Exists(reinterpret_cast<const host::GameObject*>(&notAnObject)));
    EXPECT_FALSE(world().Exists(nullptr));
    // Kept as a bare address to ask about later. After the Step below the object is freed, and
    // neither a nor b may be used again.
    const host::GameObject* gone = &a;
    world().Destroy(a);
    EXPECT_FALSE(world().Exists(gone)) << "on its way out";
    EXPECT_TRUE(world().Exists(&copy));
    Step();
    EXPECT_FALSE(world().Exists(gone)) << "freed, with its child";
    EXPECT_TRUE(world().Exists(&copy));
    // gone is not asked about after this point, since a new object could be given the freed
    // address.
    EXPECT_TRUE(world().Exists(&world().CreateObject("c"))) << "objects made after a free are found too";
}

// The switch-off arrives while the enabling is still under way. Each OnEnable must still be
// matched by one OnDisable, and the Start that would have followed must be dropped.
TEST_F(LifecycleTest, AnObjectSwitchedOffInsideItsOwnEnableStaysBalanced) {
    auto& o = world().CreateObject("x");
    // Switched off first, so id and the flag are set before Awake and OnEnable read them.
    o.SetActive(false);
    auto& p = o.AddComponent<Probe>();
    p.id = "x";
    p.deactivateSelfOnEnable = true;
    o.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"x.Awake", "x.OnEnable", "x.OnDisable"}));
    EXPECT_FALSE(o.activeSelf());
    Step();
    EXPECT_TRUE(Take().empty()) << "it never started";
}

// Delayed calls belong to the object's existence, not to its active state: being inactive does not
// stop them, destruction does.
TEST_F(LifecycleTest, DelayedCallsRunOnInactiveObjectsButNotAfterDestruction) {
    Probe& p = Make("p");
    Step();
    p.Invoke<&Probe::Tick>(0.5f);
    // A second call of the same method does not replace the first. They fall due separately: after
    // 0.3 s the 0.25 s call has run, after 0.6 s the 0.5 s one too.
    p.Invoke<&Probe::Tick>(0.25f);
    EXPECT_TRUE(p.IsInvoking<&Probe::Tick>());
    p.gameObject().SetActive(false);
    Take();
    Advance(0.3f);
    EXPECT_EQ(Take(), (Lines{"p.Tick"}));
    Advance(0.3f);
    EXPECT_EQ(Take(), (Lines{"p.Tick"}));
    EXPECT_FALSE(p.IsInvoking<&Probe::Tick>());

    p.Invoke<&Probe::Tick>(1.0f);
    p.CancelInvoke<&Probe::Tick>();
    Advance(1.5f);
    EXPECT_TRUE(Take().empty()) << "a cancelled call never runs";

    p.Invoke<&Probe::Tick>(0.1f);
    world().Destroy(p.gameObject());
    Advance(0.5f);
    // No OnDisable here, because the object was already inactive when it was destroyed. The free
    // comes at the end of a frame, before the 0.1 s are up.
    EXPECT_EQ(Take(), (Lines{"p.OnDestroy"})) << "no call after the object is gone";
}

TEST_F(LifecycleTest, DelayedCallsFollowGameTime) {
    Probe& p = Make("p");
    Step();
    // Inactive, so Update lines do not mix with the Tick lines; the delayed call still runs.
    p.gameObject().SetActive(false);
    Take();
    world().time().SetTimeScale(0.5f);
    // At half speed, 1.0 s of game time takes 2.0 s of real time. The two advances add up to 2.1
    // s, or 1.05 s of game time, which is just past it.
    p.Invoke<&Probe::Tick>(1.0f);
    Advance(1.5f);
    EXPECT_TRUE(Take().empty()) << "1.5 s of real time is only 0.75 s of game time";
    Advance(0.6f);
    EXPECT_EQ(Take(), (Lines{"p.Tick"}));
}

TEST_F(LifecycleTest, CopiesOfTemplatesAreFullCopiesNamedCloneWithTheirOwnReferences) {
    auto& tmpl = world().CreateTemplate("prefab_thing");
    tmpl.SetTag("enemy");
    auto& probe = tmpl.AddComponent<Probe>();
    probe.id = "copy";
    auto& gun = world().CreateObject("gun", &tmpl);
    gun.transform().SetLocalPosition({1, 0, 0});
    // Points at the template's own child, so a plain copy of the field would leave the copy
    // referring to the template's gun.
    probe.other = &gun;
    EXPECT_FALSE(tmpl.activeInHierarchy());
    EXPECT_TRUE(Take().empty()) << "templates never run";

    auto& copy = world().Instantiate(tmpl);
    EXPECT_EQ(copy.name(), "prefab_thing(Clone)");
    EXPECT_EQ(copy.tag(), "enemy");
    ASSERT_EQ(copy.childCount(), 1u);
    EXPECT_EQ(copy.GetChild(0)->name(), "gun");
    // An index past the last child gives null rather than an error.
    EXPECT_EQ(copy.GetChild(5), nullptr);
    auto* cp = copy.GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->id, "copy");
    // The copied Probe gets here through RemapReferences, so a behaviour that holds object
    // pointers has to pass them to the map there.
    EXPECT_EQ(cp->other, copy.GetChild(0)) << "references into the template point into the copy";
    EXPECT_EQ(Take(), (Lines{"copy.Awake", "copy.OnEnable"}));

    // A copy made inactive from the start runs nothing until it is activated.
    auto& quiet = world().Instantiate(tmpl, nullptr, false);
    EXPECT_FALSE(quiet.activeSelf());
    EXPECT_TRUE(Take().empty());
    quiet.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"copy.Awake", "copy.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyObserversSeeEachFreedObjectUntilTheyAreRemoved) {
    // Counts are compared with this baseline, so observers that the fixture or the world already
    // has do not matter.
    const size_t before = world().destroyObserverCount();
    std::vector<std::string> seen;
    // Declared ahead of the first observer because its lambda captures the variable by reference;
    // the real id is stored once the second observer is added.
    host::World::DestroyObserverId second = 0;
    const host::World::DestroyObserverId first = world().AddDestroyObserver([&](host::GameObject& o) {
        seen.push_back("first " + o.name());
        world().RemoveDestroyObserver(second);  // removed from within a call: not called for this object
    });
    second = world().AddDestroyObserver([&](host::GameObject& o) { seen.push_back("second " + o.name()); });
    EXPECT_EQ(world().destroyObserverCount(), before + 2);

    world().Destroy(world().CreateObject("a"));
    Step();
    // Both were registered when the object was freed, but the first removes the second before its
    // turn, so the running loop must cope with a list that changes under it.
    EXPECT_EQ(seen, (std::vector<std::string>{"first a"}));
    EXPECT_EQ(world().destroyObserverCount(), before + 1);

    world().RemoveDestroyObserver(first);
    world().RemoveDestroyObserver(first);  // twice: ignored
    // 0 is the value second held before it got an id; removing it must leave the other observers
    // alone.
    world().RemoveDestroyObserver(0);
    world().Destroy(world().CreateObject("b"));
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"first a"}));
    EXPECT_EQ(world().destroyObserverCount(), before);
}

// GetComponent looks at the one object. The parent search goes upwards from it, and the child
// search begins with the object itself.
TEST_F(LifecycleTest, ComponentsAreFoundOnTheObjectAndItsParents) {
    Probe& p = Make("root");
    auto& child = world().CreateObject("child", &p.gameObject());
    EXPECT_EQ(child.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(child.GetComponentInParent<Probe>(), &p);
    EXPECT_EQ(p.gameObject().GetComponentInChildren<Probe>(), &p);
}

// A load is requested at once but carried out at the end of the frame. The old scene's objects
// therefore still get their Start and Update, then gone is destroyed, and then the new scene is
// built and woken. fresh has no Start yet, as that belongs to the next frame.
TEST_F(LifecycleTest, SceneLoadsReplaceTheSceneButKeepSurvivors) {
    Probe& keeper = Make("keeper");
    keeper.gameObject().DontDestroyOnLoad();
    Probe& gone = Make("gone");
    (void)gone;
    // The builder calls Make, which opens its own build, so it also has to work inside whatever
    // the scene load has begun.
    world().scenes().Register(1, [this](host::World&) { Make("fresh"); });
    Take();
    EXPECT_TRUE(world().scenes().LoadScene(1));
    Step();
    const Lines got = Take();
    EXPECT_EQ(got, (Lines{"keeper.Start", "gone.Start", "keeper.Update", "gone.Update", "gone.OnDisable",
                          "gone.OnDestroy", "fresh.Awake", "fresh.OnEnable"}));
    EXPECT_NE(world().Find("keeper"), nullptr);
    EXPECT_EQ(world().Find("gone"), nullptr);
    EXPECT_NE(world().Find("fresh"), nullptr);
    // An unknown scene number is refused at the call itself, with a logged message, instead of at
    // the end of the frame.
    EXPECT_FALSE(world().scenes().LoadScene(7));
    EXPECT_TRUE(Logged("Scene 7 is not registered."));
}

}  // namespace
