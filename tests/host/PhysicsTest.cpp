// 2D physics: which pairs report contacts, when, to whom; bodies driven by transforms and by
// forces; the ray.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "host/BoxCollider2D.h"
#include "host/CircleCollider2D.h"
#include "host/Collision2D.h"
#include "host/GameObject.h"
#include "host/PhysicsWorld2D.h"
#include "host/Rigidbody2D.h"
#include "host/World.h"
#include "support/WorldFixture.h"

namespace {

using host::GameObject;
using host::RigidbodyType2D;
using host::Vec2;
using host::Vec3;
using testing_support::WorldFixture;
using Lines = std::vector<std::string>;

/// Writes down every contact its object is told of, as "<hook> <other object>".
class ContactProbe : public host::BehaviourOf<ContactProbe> {
public:
    // Lines stay in order of delivery and pile up over steps, so a test that cares only for later
    // contacts clears them first.
    Lines seen;
    // Makes the enter hooks switch the other object off while contacts are still being delivered.
    bool deactivateOtherOnEnter = false;

protected:
    // A trigger hook receives the other collider, so the line names the object that holds that
    // collider, even when its rigid body sits on a parent.
    void OnTriggerEnter2D(host::Collider2D& other) override {
        seen.push_back("TriggerEnter " + other.gameObject().name());
        if (deactivateOtherOnEnter) other.gameObject().SetActive(false);
    }
    void OnTriggerExit2D(host::Collider2D& other) override { seen.push_back("TriggerExit " + other.gameObject().name()); }
    // Here the name comes from the collision, which gives the rigid body's object; the collider's
    // own object can be a child of it and is the one switched off below.
    void OnCollisionEnter2D(host::Collision2D& c) override {
        seen.push_back("CollisionEnter " + c.gameObject().name());
        if (deactivateOtherOnEnter) c.collider->gameObject().SetActive(false);
    }
    void OnCollisionExit2D(host::Collision2D& c) override { seen.push_back("CollisionExit " + c.gameObject().name()); }
};

/// Activates `target` when its object's first contact begins (a pool take in a hit handler).
class Activator : public host::BehaviourOf<Activator> {
public:
    GameObject* target = nullptr;

protected:
    void OnTriggerEnter2D(host::Collider2D&) override {
        if (target) target->SetActive(true);
    }
};

/// Counts the frame in which it started.
class StartFrame : public host::BehaviourOf<StartFrame> {
public:
    // Stays at -1 until Start has run, so it cannot be mistaken for a frame number.
    int64_t startedIn = -1;

protected:
    void Start() override { startedIn = world().time().frameCount(); }
};

/// Moves its object a fixed step every frame, as the game's shots do.
class Mover : public host::BehaviourOf<Mover> {
public:
    Vec3 step{};

protected:
    // Works through the transform and not through a velocity, so physics has to pick up the new
    // place by itself.
    void Update() override { transform().Translate(step, host::Space::World); }
};

/// In its next frame step, takes its victim out of play and destroys it (gone at the frame's end).
class Reaper : public host::BehaviourOf<Reaper> {
public:
    GameObject* victim = nullptr;

protected:
    // Deactivating before destroying ends the victim's contacts while it still exists. Clearing
    // the pointer makes this happen once, and keeps later frames from touching a destroyed object.
    void Update() override {
        if (!victim) return;
        victim->SetActive(false);
        world().Destroy(*victim);
        victim = nullptr;
    }
};

class PhysicsTest : public WorldFixture {
protected:
    /// An object at `pos` with a 1×1 box (or `size`), a rigid body of `type` (none: static), and
    /// a probe.
    GameObject& Thing(const std::string& name, Vec2 pos, std::optional<RigidbodyType2D> type, bool trigger,
                      GameObject* parent = nullptr) {
        GameObject& o = world().CreateObject(name, parent);
        o.transform().SetPosition(Vec3(pos));
        // Without a type the object gets no Rigidbody2D at all, which is a different case from a
        // body of type Static; PairTest covers both.
        if (type) {
            auto& rb = o.AddComponent<host::Rigidbody2D>();
            rb.bodyType = *type;
            // Keeps dynamic bodies where they are put, so that only a test's own velocities and
            // forces move them.
            rb.gravityScale = 0.0f;
        }
        o.AddComponent<host::BoxCollider2D>().isTrigger = trigger;
        o.AddComponent<ContactProbe>();
        return o;
    }
    // Needs an object with a ContactProbe, as the component is dereferenced unchecked. Body below
    // likewise needs an object that was given a body type.
    static Lines& Seen(GameObject& o) { return o.GetComponent<ContactProbe>()->seen; }
    static host::Rigidbody2D& Body(GameObject& o) { return *o.GetComponent<host::Rigidbody2D>(); }
    host::PhysicsWorld2D& physics() { return world().physics(); }
};

TEST_F(PhysicsTest, ShotMovedIntoAnEnemysHitAreaBeginsOnceAndEndsOnce) {
    // The enemy's rigid body is on the ship; its hit area is a child trigger without one.
    GameObject& enemy = world().CreateObject("enemy");
    enemy.transform().SetPosition({5, 0, 0});
    enemy.AddComponent<host::Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    enemy.AddComponent<ContactProbe>();
    GameObject& hitArea = world().CreateObject("hitArea", &enemy);
    hitArea.transform().SetLocalPosition({0, 0, 0});
    hitArea.AddComponent<host::BoxCollider2D>().isTrigger = true;
    hitArea.AddComponent<ContactProbe>();

    GameObject& shot = Thing("shot", {0, 0}, RigidbodyType2D::Kinematic, true);
    // At 0.4 wide the shot overlaps the hit area while its centre is between x 4.3 and 5.7. Moving
    // 0.25 a frame, it stands inside at 4.5, 4.75, 5.0, 5.25 and 5.5, and those five frames must
    // still yield one beginning.
    shot.GetComponent<host::BoxCollider2D>()->size = {0.4f, 0.1f};
    shot.AddComponent<Mover>().step = {0.25f, 0, 0};

    Step(60);  // across the hit area (x 4.5 to 5.5) and well beyond it
    EXPECT_EQ(Seen(hitArea), (Lines{"TriggerEnter shot", "TriggerExit shot"}));
    EXPECT_EQ(Seen(enemy), (Lines{"TriggerEnter shot", "TriggerExit shot"})) << "the rigid body's object hears too";
    // The shot meets one collider, so it hears once, under the name of the child that holds that
    // collider and not of the enemy.
    EXPECT_EQ(Seen(shot), (Lines{"TriggerEnter hitArea", "TriggerExit hitArea"}));
    EXPECT_FLOAT_EQ(enemy.transform().position().x, 5.0f) << "a kinematic body is never pushed";
}

// One pairing of body kinds. An empty optional means no rigid body; `trigger` applies to side a
// alone, since b is solid in each case; `reports` tells whether a should hear of the contact at
// all.
struct PairCase {
    const char* name;
    std::optional<RigidbodyType2D> a;
    std::optional<RigidbodyType2D> b;
    bool trigger;
    bool reports;
};

class PairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairTest, ReportsWhenOneSideHasAMovingBody) {
    const PairCase& p = GetParam();
    GameObject& a = Thing("a", {0, 0}, p.a, p.trigger);
    // Two boxes 1 wide with centres 0.5 apart overlap by half from the first step; at x 4 they are
    // well clear of each other.
    GameObject& b = Thing("b", {0.5f, 0}, p.b, false);
    Step(3);
    // Moved through the transform even where b has no rigid body, so a static collider must follow
    // its object for the contact to end.
    b.transform().SetPosition({4, 0, 0});
    Step(3);
    const std::string kind = p.trigger ? "Trigger" : "Collision";
    const Lines expected = p.reports ? Lines{kind + "Enter b", kind + "Exit b"} : Lines{};
    EXPECT_EQ(Seen(a), expected);
    // An empty optional also differs from Dynamic, so objects without a body are checked too. A
    // dynamic a is left out because the simulation may set its position.
    if (p.a != RigidbodyType2D::Dynamic) {
        EXPECT_FLOAT_EQ(a.transform().position().x, 0.0f);
    }
}

// Box2D by itself makes contacts only where at least one body is dynamic, so the kinematic pairs
// without a dynamic side are the ones that need the host's own help. Only the two cases with both
// sides static stay silent, once without a body and once with a Static one. The case names become
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairTest,
    ::testing::Values(PairCase{"KinematicKinematicTrigger", RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, true, true},
                      PairCase{"KinematicKinematicSolid", RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, false, true},
                      PairCase{"KinematicStaticTrigger", RigidbodyType2D::Kinematic, std::nullopt, true, true},
                      PairCase{"KinematicStaticSolid", RigidbodyType2D::Kinematic, std::nullopt, false, true},
                      PairCase{"StaticKinematicSolid", std::nullopt, RigidbodyType2D::Kinematic, false, true},
                      PairCase{"DynamicStaticTrigger", RigidbodyType2D::Dynamic, std::nullopt, true, true},
                      PairCase{"DynamicKinematicTrigger", RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, true, true},
                      PairCase{"StaticStaticTrigger", std::nullopt, std::nullopt, true, false},
                      PairCase{"StaticBodyStaticTrigger", RigidbodyType2D::Static, std::nullopt, true, false}),
    [](const ::testing::TestParamInfo<PairCase>& i) { return std::string(i.param.name); });

TEST_F(PhysicsTest, CollisionBetweenDrivenBodiesEndsWhenTheyPart) {
    GameObject& ship = Thing("ship", {0, 0}, RigidbodyType2D::Kinematic, false);
    // Boxes 1 wide at a distance of 0.8 overlap by 0.2. Moving to 0.5 deepens the same contact,
    // and only the distance of 3 opens a gap and ends it.
    GameObject& enemy = Thing("enemy", {0.8f, 0}, RigidbodyType2D::Kinematic, false);
    Step(2);
    enemy.transform().SetPosition({0.5f, 0, 0});  // still touching: nothing new
    Step(2);
    enemy.transform().SetPosition({3, 0, 0});
    Step(2);
    EXPECT_EQ(Seen(ship), (Lines{"CollisionEnter enemy", "CollisionExit enemy"}));
    EXPECT_EQ(Seen(enemy), (Lines{"CollisionEnter ship", "CollisionExit ship"}));
    EXPECT_FLOAT_EQ(ship.transform().position().x, 0.0f) << "overlapping driven bodies are not pushed apart";
}

TEST_F(PhysicsTest, CollisionReportsNameTheOtherRigidBodysObject) {
    GameObject& ship = Thing("ship", {0, 0}, RigidbodyType2D::Kinematic, false);
    GameObject& enemy = world().CreateObject("enemy");
    enemy.transform().SetPosition({0.5f, 0, 0});
    enemy.AddComponent<host::Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    // The only collider is on the child, while the rigid body is on the enemy. A collision is
    // reported under the body's object, so "hull" must not appear.
    world().CreateObject("hull", &enemy).AddComponent<host::CircleCollider2D>();
    Step(2);
    EXPECT_EQ(Seen(ship), (Lines{"CollisionEnter enemy"}));
}

TEST_F(PhysicsTest, ReenablingAColliderReportsAContactUnderWayAsBeginningAgain) {
    GameObject& ship = Thing("ship", {0, 0}, RigidbodyType2D::Kinematic, false);
    GameObject& hitArea = Thing("hitArea", {0.5f, 0}, RigidbodyType2D::Kinematic, true);
    Step(2);
    ASSERT_EQ(Seen(hitArea), (Lines{"TriggerEnter ship"}));
    auto& col = *hitArea.GetComponent<host::BoxCollider2D>();
    // Both calls fall between two steps, so no step ever runs with the collider off. The contact
    // must still end and begin again, in that order, for both sides.
    col.SetEnabled(false);
    col.SetEnabled(true);
    Step(2);
    EXPECT_EQ(Seen(hitArea), (Lines{"TriggerEnter ship", "TriggerExit ship", "TriggerEnter ship"}));
    EXPECT_EQ(Seen(ship), (Lines{"TriggerEnter hitArea", "TriggerExit hitArea", "TriggerEnter hitArea"}));
}

TEST_F(PhysicsTest, HandlerThatDeactivatesTheOtherObjectIsSafe) {
    // Whichever side hears first takes the other out; the other hears nothing of it.
    for (const bool trigger : {true, false}) {
        // The objects of the first round stay in the world, so the second round uses other names.
        GameObject& a = Thing(trigger ? "a" : "c", {0, 0}, RigidbodyType2D::Kinematic, trigger);
        GameObject& b = Thing(trigger ? "b" : "d", {0.5f, 0}, RigidbodyType2D::Kinematic, trigger);
        a.GetComponent<ContactProbe>()->deactivateOtherOnEnter = true;
        b.GetComponent<ContactProbe>()->deactivateOtherOnEnter = true;
        Step(2);
        // The test does not fix which side is told first; the side with an empty list is the one
        // that was switched off.
        GameObject& heard = Seen(a).empty() ? b : a;
        GameObject& gone = &heard == &a ? b : a;
        const std::string kind = trigger ? "Trigger" : "Collision";
        // The side that stays still gets the ending of the contact it was told of, though its
        // partner was deactivated from inside the enter hook.
        EXPECT_EQ(Seen(heard), (Lines{kind + "Enter " + gone.name(), kind + "Exit " + gone.name()}));
        EXPECT_TRUE(Seen(gone).empty());
        // Deactivation must take both the collider and the body out of the simulation, not just
        // silence the hooks.
        EXPECT_FALSE(gone.GetComponent<host::BoxCollider2D>()->simulated());
        EXPECT_FALSE(Body(gone).simulated());
        // The other object is already inactive; switching this one off as well leaves the spot
        // free for the next round's pair at the same place.
        heard.SetActive(false);
    }
}

TEST_F(PhysicsTest, ABehaviourActivatedDuringContactDeliveryStartsInTheSameFrame) {
    GameObject& a = Thing("a", {0, 0}, RigidbodyType2D::Kinematic, true);
    Thing("b", {0.5f, 0}, RigidbodyType2D::Kinematic, true);
    GameObject& late = world().CreateObject("late");
    auto& started = late.AddComponent<StartFrame>();
    // Switched off before any frame has run, so Start is still due and startedIn is -1 when the
    // contact handler wakes the object.
    late.SetActive(false);
    a.AddComponent<Activator>().target = &late;
    Step();  // the contact begins in this frame's physics phase; the start phase follows it
    // Only one frame was stepped, so the equality holds only if Start ran in the very frame of the
    // contact.
    EXPECT_EQ(started.startedIn, world().time().frameCount());
}

TEST_F(PhysicsTest, ContactEndingOfADestroyedColliderIsDropped) {
    GameObject& a = Thing("a", {0, 0}, RigidbodyType2D::Kinematic, true);
    GameObject& b = Thing("b", {0.5f, 0}, RigidbodyType2D::Kinematic, true);
    Step(2);
    // Its contact ends in this frame's step phase and would be delivered after the next physics
    // step, but the collider is gone by then.
    world().CreateObject("reaper").AddComponent<Reaper>().victim = &b;
    // Covers the reaper's frame, the destruction at its end and the physics steps after it, in
    // which a leftover ending would show up.
    Step(3);
    // There is no exit line: the hook takes a reference to the other collider, and that no longer
    // exists at delivery.
    EXPECT_EQ(Seen(a), (Lines{"TriggerEnter b"}));
}

TEST_F(PhysicsTest, InactiveObjectLeavesTheWorldAndReturnsWhereItsTransformIs) {
    GameObject& rock = Thing("rock", {0, 0}, RigidbodyType2D::Dynamic, false);
    Body(rock).SetVelocity({6, 0});
    Step(1);
    // 6 units a second over one step of 1/60 s is 0.1.
    EXPECT_NEAR(rock.transform().position().x, 0.1f, 1e-5f);
    rock.SetActive(false);
    EXPECT_FALSE(Body(rock).simulated());
    // The ray runs right through the place the rock was in, so a miss shows that its collider has
    // left as well.
    EXPECT_FALSE(physics().Raycast({-5, 0}, {1, 0}));
    // Set while the body is out of the simulation; on return the body has to take this place, not
    // the one it left.
    rock.transform().SetPosition({10, 2, 0});
    Step(3);
    EXPECT_EQ(rock.transform().position(), Vec3(10, 2, 0)) << "nothing moves it while inactive";
    rock.SetActive(true);
    Step(1);
    // Had the old velocity of 6 survived, one step would have carried the rock to 10.1.
    EXPECT_NEAR(rock.transform().position().x, 10.0f, 1e-4f) << "back where it was put, at rest";
    EXPECT_NEAR(rock.transform().position().y, 2.0f, 1e-5f);
    EXPECT_EQ(Body(rock).velocity(), Vec2(0, 0));

    // A transform-driven body keeps the velocity it was set up with (a coin's drift).
    GameObject& coin = Thing("coin", {0, 5}, RigidbodyType2D::Kinematic, true);
    Body(coin).SetVelocity({-6, 0});
    coin.SetActive(false);
    coin.SetActive(true);
    Step(1);
    // 6 units a second to the left for one step gives -0.1, so going inactive and back did not
    // reset this velocity as it did the rock's.
    EXPECT_NEAR(coin.transform().position().x, -0.1f, 1e-5f);
}

TEST_F(PhysicsTest, DynamicBodyMovedByHandContinuesFromThere) {
    GameObject& rock = Thing("rock", {0, 0}, RigidbodyType2D::Dynamic, false);
    Body(rock).SetVelocity({6, 0});
    Step(1);
    rock.transform().SetPosition({-3, 1, 0});
    Step(1);
    // The body takes the new place and keeps its velocity: -3 + 6/60 = -2.9. Carrying on from the
    // old place would give 0.2.
    EXPECT_NEAR(rock.transform().position().x, -2.9f, 1e-5f);
    EXPECT_NEAR(rock.transform().position().y, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, ForceAndTorqueAddedOnceActOverTheNextStepOnly) {
    GameObject& part = Thing("part", {0, 0}, RigidbodyType2D::Dynamic, false);
    auto& rb = Body(part);
    rb.mass = 2.0f;
    // Without this, drag could slow the turning between the two steps and the second check would
    // not be exact.
    rb.angularDrag = 0.0f;
    rb.AddForce({120, 0});  // 120 / 2 kg over 1/60 s: 1 unit per second
    rb.AddTorque(10.0f);    // a 1×1 box of 2 kg has inertia 1/3: 0.5 rad/s
    Step(1);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
    // The velocity is read in degrees a second, hence the factor on 0.5 rad/s.
    EXPECT_NEAR(rb.angularVelocity(), 0.5f * 57.29578f, 1e-3f);
    EXPECT_NEAR(part.transform().position().x, 1.0f / 60.0f, 1e-6f);
    Step(1);
    // A force that lasted would have raised the speed to 2 by now.
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f) << "the force is gone after one step";
    EXPECT_NEAR(rb.angularVelocity(), 0.5f * 57.29578f, 1e-3f);
    EXPECT_NEAR(part.transform().position().x, 2.0f / 60.0f, 1e-6f);
    // Two steps at 0.5 rad/s turn the part by 1/60 rad, a little under one degree.
    EXPECT_NEAR(part.transform().rotation().EulerAngles().z, 2.0f / 60.0f * 0.5f * 57.29578f, 1e-3f);
}

TEST_F(PhysicsTest, ForceAddedBeforeTheBodyJoinsActsInItsFirstStep) {
    // A wreck's parts are pushed from the wreck's enable step, before their own bodies wake.
    GameObject& wreck = world().CreateObject("wreck");
    // The parent goes inactive first, so the part is created under an inactive object and its body
    // is not yet simulated when the force arrives.
    wreck.SetActive(false);
    GameObject& part = Thing("part", {0, 0}, RigidbodyType2D::Dynamic, false, &wreck);
    // The force has to be kept until the body joins. With the default mass of 1, 60 over 1/60 s
    // gives the expected 1 unit a second.
    Body(part).AddForce({60, 0});
    wreck.SetActive(true);
    Step(1);
    EXPECT_NEAR(Body(part).velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, GravityPullsDynamicBodiesByTheirScale) {
    GameObject& falling = Thing("falling", {0, 0}, RigidbodyType2D::Dynamic, false);
    Body(falling).gravityScale = 2.0f;
    GameObject& driven = Thing("driven", {5, 0}, RigidbodyType2D::Kinematic, false);
    // A kinematic body may carry a gravity scale too, but it must have no effect.
    Body(driven).gravityScale = 1.0f;
    Step(1);
    // One step adds acceleration times time: 9.81 × 2 / 60, about 0.327 units a second downwards.
    EXPECT_NEAR(Body(falling).velocity().y, -9.81f * 2.0f / 60.0f, 1e-4f);
    EXPECT_EQ(driven.transform().position(), Vec3(5, 0, 0));
}

TEST_F(PhysicsTest, BodyDrivenByItsTransformIsNotPushedAndStopsADynamicOne) {
    GameObject& wall = Thing("wall", {0, 0}, RigidbodyType2D::Kinematic, false);
    GameObject& rock = Thing("rock", {-3, 0}, RigidbodyType2D::Dynamic, false);
    Body(rock).SetVelocity({5, 0});
    // In 90 steps, 1.5 seconds, the rock would cover 7.5 units and end far beyond the wall if
    // nothing stopped it.
    Step(90);
    EXPECT_EQ(wall.transform().position(), Vec3(0, 0, 0));
    // The boxes touch with their centres 1 apart, at x -1; the bound leaves 0.05 for the slight
    // overlap a solver may allow.
    EXPECT_LT(rock.transform().position().x, -0.95f);
    EXPECT_LT(Body(rock).velocity().x, 0.01f);
    // The rock goes on resting against the wall, yet that is one contact with one beginning and no
    // end.
    EXPECT_EQ(Seen(wall), (Lines{"CollisionEnter rock"}));
}

TEST_F(PhysicsTest, KinematicVelocityMovesItsTransform) {
    GameObject& drifter = Thing("drifter", {0, 0}, RigidbodyType2D::Kinematic, true);
    Body(drifter).SetVelocity({3, 0});
    Step(2);
    // Two steps at 3 units a second: 3 × 2/60 = 0.1, written back to the transform by physics.
    EXPECT_NEAR(drifter.transform().position().x, 0.1f, 1e-5f);
}

TEST_F(PhysicsTest, RayHitsTheFirstColliderAndNamesItsRigidBodysObject) {
    GameObject& enemy = world().CreateObject("enemy");
    enemy.transform().SetPosition({6, 0, 0});
    enemy.AddComponent<host::Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    GameObject& hitArea = world().CreateObject("hitArea", &enemy);
    hitArea.AddComponent<host::BoxCollider2D>().isTrigger = true;  // triggers are hit too
    Thing("rock", {9, 0}, std::nullopt, false);
    // Lies at y 5, off the ray, so it must not be picked although its x is closer than the
    // enemy's.
    Thing("above", {3, 5}, std::nullopt, false);

    // No step has run since the objects were made, so a ray must find colliders straight after
    // setup.
    const host::RaycastHit2D hit = physics().Raycast({2, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, hitArea.GetComponent<host::BoxCollider2D>());
    // The collider belongs to the child, while the hit's object is the one with the rigid body;
    // callers can tell the two apart.
    EXPECT_EQ(hit.gameObject(), &enemy);
    // The box around x 6 begins at 5.5, which is 3.5 from the ray's start at 2.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 5.5f, 1e-3f);

    enemy.SetActive(false);
    const host::RaycastHit2D behind = physics().Raycast({2, 0}, {1, 0});
    ASSERT_TRUE(behind);
    // With the enemy inactive the ray goes on to the rock, which has no body to name in its place.
    EXPECT_EQ(behind.gameObject()->name(), "rock") << "a collider without a rigid body names its own object";

    EXPECT_FALSE(physics().Raycast({2, 0}, {-1, 0}));
    // The nearest face is now the rock's at 8.5, a distance of 6.5, beyond the limit of 3.
    EXPECT_FALSE(physics().Raycast({2, 0}, {1, 0}, 3.0f)) << "a limited ray stops short";
    // A direction of zero length points nowhere and must give no hit, not a failure.
    EXPECT_FALSE(physics().Raycast({2, 0}, {0, 0}));
    // The rock spans x 8.5 to 9.5, so this start lies inside it and the distance is 0.
    const host::RaycastHit2D inside = physics().Raycast({9.2f, 0.1f}, {1, 0});
    ASSERT_TRUE(inside) << "a ray from inside a collider hits it where it starts";
    EXPECT_EQ(inside.gameObject()->name(), "rock");
    EXPECT_EQ(inside.distance, 0.0f);
}

TEST_F(PhysicsTest, ChildCollidersFollowTheirBodyAndTheirOwnScale) {
    GameObject& ship = world().CreateObject("ship");
    ship.AddComponent<host::Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    GameObject& wing = world().CreateObject("wing", &ship);
    wing.transform().SetLocalPosition({0, 2, 0});
    // The child's own scale has to enter the shape: radius 0.5 at scale 2 makes a circle of radius
    // 1 in the world.
    wing.transform().SetLocalScale({2, 2, 1});
    auto& circle = wing.AddComponent<host::CircleCollider2D>();
    circle.radius = 0.5f;
    ship.transform().SetPosition({0, 0, 0});
    // Only the parent is turned, so the circle has to be carried round with it, from (0, 2) to
    // (-2, 0).
    ship.transform().SetEulerAngles({0, 0, 90});  // the wing now sits at (−2, 0)
    Step(1);
    const host::RaycastHit2D hit = physics().Raycast({-6, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), &ship);
    // The circle's left edge is at -2 - 1 = -3. After the change below, the radius in the world is
    // 0.25 × 2 = 0.5 and the edge is at -2.5.
    EXPECT_NEAR(hit.point.x, -3.0f, 1e-3f) << "radius 0.5 at scale 2";
    circle.radius = 0.25f;  // a changed field takes effect at the next step
    Step(1);
    EXPECT_NEAR(physics().Raycast({-6, 0}, {1, 0}).point.x, -2.5f, 1e-3f);
}

// One pair of filters. A contact needs both A's category in B's mask and B's category in A's mask;
// one match is not enough. In OnlyOneWay, B's 0x0004 is in A's mask, but A's 0x0002 is not in B's
// 0x0001, so the pair is refused.
struct FilterCase {
    const char* name;
    uint16_t categoryA, maskA, categoryB, maskB;
    bool reports;
};

class FilterTest : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTest, PairMeetsOnlyWhenEachCategoryIsInTheOthersMask) {
    const FilterCase& p = GetParam();
    GameObject& a = Thing("a", {0, 0}, RigidbodyType2D::Kinematic, true);
    GameObject& b = Thing("b", {0.5f, 0}, RigidbodyType2D::Kinematic, false);
    auto& ca = *a.GetComponent<host::BoxCollider2D>();
    auto& cb = *b.GetComponent<host::BoxCollider2D>();
    // The filters are set before the first step, so a refused pair must never have begun a
    // contact.
    ca.categoryBits = p.categoryA;
    ca.maskBits = p.maskA;
    cb.categoryBits = p.categoryB;
    cb.maskBits = p.maskB;
    Step(2);
    EXPECT_EQ(Seen(a), p.reports ? Lines{"TriggerEnter b"} : Lines{});
    // b is solid, but one trigger side makes it a trigger contact for both, so b hears the trigger
    // hook too.
    EXPECT_EQ(Seen(b), p.reports ? Lines{"TriggerEnter a"} : Lines{});
    // Asked in the refused cases as well, where a contact filter applied to rays would make this
    // miss.
    EXPECT_TRUE(physics().Raycast({-3, 0}, {1, 0})) << "rays ignore the filter";
}

INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(FilterCase{"Defaults", 0x0001, 0xFFFF, 0x0001, 0xFFFF, true},
                      FilterCase{"EachInTheOthersMask", 0x0002, 0x0004, 0x0004, 0x0002, true},
                      FilterCase{"OnlyOneWay", 0x0002, 0x0004, 0x0004, 0x0001, false},
                      FilterCase{"OtherWayOnly", 0x0002, 0x0001, 0x0004, 0x0002, false},
                      FilterCase{"SameKindRefused", 0x0002, 0x0004, 0x0002, 0x0004, false},
                      FilterCase{"SameKindAccepted", 0x0002, 0x0002, 0x0002, 0x0002, true}),
    [](const ::testing::TestParamInfo<FilterCase>& i) { return std::string(i.param.name); });

TEST_F(PhysicsTest, ChangedFilterEndsARefusedContactAndCopiesCarryTheFilter) {
    GameObject& a = Thing("a", {0, 0}, RigidbodyType2D::Kinematic, true);
    Thing("b", {0.5f, 0}, RigidbodyType2D::Kinematic, false);
    Step(2);
    auto& ca = *a.GetComponent<host::BoxCollider2D>();
    // Changed while the contact is under way: a now accepts only category 0x0002, which b does not
    // have, so the contact has to end without either object moving.
    ca.categoryBits = 0x0002;
    ca.maskBits = 0x0002;
    Step(2);
    EXPECT_EQ(Seen(a), (Lines{"TriggerEnter b", "TriggerExit b"}));

    // The copy stands where a stands and so overlaps both a and b; only the filter can decide whom
    // it meets.
    GameObject& copy = world().Instantiate(a);
    const auto& cc = *copy.GetComponent<host::BoxCollider2D>();
    EXPECT_EQ(cc.categoryBits, 0x0002);
    EXPECT_EQ(cc.maskBits, 0x0002);
    // Leaves only lines from here on, whether or not the copy brought along what a had seen.
    Seen(copy).clear();
    Step(2);
    EXPECT_EQ(Seen(copy), (Lines{"TriggerEnter a"})) << "the copy meets its own kind only";
}

TEST_F(PhysicsTest, DrivenBodiesLeftAsleepStillReportEveryContactTheirFiltersAllow) {
    // Ships meet shots and coins; shots and coins never meet each other: only ships need to stay
    // awake. A wall (no rigid body) meets coins, so coins stay awake too.
    auto filter = [](GameObject& o, uint16_t category, uint16_t mask) {
        auto& c = *o.GetComponent<host::BoxCollider2D>();
        c.categoryBits = category;
        c.maskBits = mask;
    };
    // The highest category bit serves the ship and the wall.
    constexpr uint16_t kShip = 0x8000, kShot = 0x4, kCoin = 0x8, kWall = 0x8000;
    // Ship and wall share a category, but neither mask contains it, so those two do not meet each
    // other.
    GameObject& ship = Thing("ship", {0, 0}, RigidbodyType2D::Kinematic, true);
    filter(ship, kShip, kShot | kCoin);
    GameObject& shot = Thing("shot", {0, 5}, RigidbodyType2D::Kinematic, true);
    filter(shot, kShot, kShip);
    // Overlaps the first shot from the start, so a contact between shots would appear at once if
    // the filters let it through.
    GameObject& shot2 = Thing("shot2", {0.5f, 5}, RigidbodyType2D::Kinematic, true);
    filter(shot2, kShot, kShip);
    GameObject& coin = Thing("coin", {10, 0}, RigidbodyType2D::Kinematic, true);
    filter(coin, kCoin, kShip | kWall);
    GameObject& wall = Thing("wall", {20, 0}, std::nullopt, false);
    filter(wall, kWall, kCoin);
    Step(2);
    int awake = 0;
    // Walks Box2D's own body list, as sleeping does not show in the host's contacts. Static bodies
    // are left out of the count.
    for (const b2Body* b = physics().box2dWorld().GetBodyList(); b; b = b->GetNext())
        if (b->IsAwake() && b->GetType() != b2_staticBody) ++awake;
    EXPECT_EQ(awake, 2) << "the ship and the coin; the shots sleep";

    // The shot's body is asleep at this point, so the move through its transform must still lead
    // to a new contact.
    shot.transform().SetPosition({0, 0.5f, 0});  // onto the ship
    coin.transform().SetPosition({20, 0.5f, 0});  // onto the wall
    shot2.transform().SetPosition({0, 5.2f, 0});  // still away from the ship
    Step(2);
    EXPECT_EQ(Seen(ship), (Lines{"TriggerEnter shot"}));
    EXPECT_EQ(Seen(shot), (Lines{"TriggerEnter ship"}));
    EXPECT_EQ(Seen(shot2), Lines{}) << "shots never meet each other";
    EXPECT_EQ(Seen(coin), (Lines{"TriggerEnter wall"}));
    shot.transform().SetPosition({0, 5, 0});
    Step(2);
    // The end of the contact has to be noticed too after the shot is moved away again.
    EXPECT_EQ(Seen(ship), (Lines{"TriggerEnter shot", "TriggerExit shot"}));
}

TEST_F(PhysicsTest, TriggerContactsOfAStepArriveEndsFirstThenBeginsInTheOrderTheCollidersJoined) {
    // All four meet the probe in one step; they joined in the order c, a, d, b.
    GameObject& probe = Thing("probe", {0, 0}, RigidbodyType2D::Kinematic, true);
    // The four share one place and so begin contacts with each other in the first steps.
    for (const char* name : {"c", "a", "d", "b"}) Thing(name, {20, 0}, RigidbodyType2D::Kinematic, true);
    GameObject& leaving = Thing("leaving", {0.5f, 0}, RigidbodyType2D::Kinematic, true);
    Step(2);
    Seen(probe).clear();
    // Removes what b heard of c, a and d while they waited together, so that the last check sees
    // only the probe.
    Seen(*world().Find("b")).clear();
    // Moved in the reverse of the joining order, so the expected order cannot come from the moves;
    // nor is it alphabetical.
    for (const char* name : {"b", "d", "a", "c"}) world().Find(name)->transform().SetPosition({0.3f, 0.2f, 0});
    leaving.transform().SetPosition({20, 5, 0});
    Step(1);
    // The leaving object was moved last, yet its ending comes before the four beginnings of the
    // same step.
    EXPECT_EQ(Seen(probe), (Lines{"TriggerExit leaving", "TriggerEnter c", "TriggerEnter a", "TriggerEnter d",
                                  "TriggerEnter b"}));
    // c, a, d and b moved to the same new place within one frame, so their contacts with each
    // other carry on and report nothing.
    EXPECT_EQ(Seen(*world().Find("b")), (Lines{"TriggerEnter probe"}));
}

TEST_F(PhysicsTest, RayHitsTheNearerOfASolidColliderAndATrigger) {
    for (const bool solidFirst : {true, false}) {
        // The nearer box is centred at 4 with its face at 3.5, the farther one at 8; the second
        // round swaps the kinds.
        GameObject& solid = Thing("solid", {solidFirst ? 4.0f : 8.0f, 0}, std::nullopt, false);
        GameObject& trigger = Thing("trigger", {solidFirst ? 8.0f : 4.0f, 0}, RigidbodyType2D::Kinematic, true);
        Step(1);
        const host::RaycastHit2D hit = physics().Raycast({0, 0}, {1, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.gameObject(), solidFirst ? &solid : &trigger);
        EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
        EXPECT_NEAR(hit.point.x, 3.5f, 1e-3f);
        // The normal points back towards the ray's start, to the left for a ray going right.
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
        // The solid box has no rigid body, so the hit holds null there; code that uses a hit's
        // body must expect this.
        EXPECT_EQ(hit.rigidbody, solidFirst ? nullptr : &Body(trigger));
        // The farther box spans 7.5 to 8.5, so the ray starts inside it, whichever kind it is in
        // this round.
        EXPECT_EQ(physics().Raycast({8.1f, 0.1f}, {1, 0}).distance, 0.0f) << "from inside either kind";
        EXPECT_EQ(physics().Raycast({8.1f, 0.1f}, {1, 0}).gameObject(), solidFirst ? &trigger : &solid);
        // Both objects stay in the world, so they are switched off to keep the next round's rays
        // from hitting them.
        solid.SetActive(false);
        trigger.SetActive(false);
    }
}

TEST_F(PhysicsTest, ADynamicBodysTriggerSpreadsItsMassLikeASolidShape) {
    // The same torque turns a body of one trigger exactly as fast as a body of one solid shape.
    float turned[2] = {};
    for (const bool trigger : {false, true}) {
        // The two rocks are placed 20 apart, so the first cannot disturb the second while it is
        // measured.
        GameObject& rock = Thing(trigger ? "trigger" : "solid", {trigger ? 10.0f : -10.0f, 0}, RigidbodyType2D::Dynamic,
                                 trigger);
        rock.GetComponent<host::BoxCollider2D>()->size = {2, 1};
        auto& rb = Body(rock);
        rb.mass = 2.0f;
        rb.angularDrag = 0.0f;
        rb.AddTorque(10.0f);
        Step(1);
        // The flag serves as the index: 0 holds the solid body's turning speed, 1 the trigger's.
        turned[trigger] = rb.angularVelocity();
    }
    // The inertia is 2 × (2² + 1²) / 12, about 0.833; a torque of 10 over one step gives 0.2
    // rad/s, about 11.46 degrees a second.
    EXPECT_NEAR(turned[0], 10.0f / (2.0f * 5.0f / 12.0f) * 57.29578f / 60.0f, 1e-2f) << "a 2×1 box of 2 kg";
    EXPECT_FLOAT_EQ(turned[1], turned[0]);
}

TEST_F(PhysicsTest, AColliderThatTurnsTriggerEndsItsContactAsOneKindAndBeginsItAsTheOther) {
    GameObject& a = Thing("a", {0, 0}, RigidbodyType2D::Kinematic, false);
    GameObject& b = Thing("b", {0.5f, 0}, RigidbodyType2D::Kinematic, false);
    Step(2);
    // Only a changes, but one trigger side decides the kind of the whole contact. b must hear the
    // ending in the kind that had begun, then a new beginning.
    a.GetComponent<host::BoxCollider2D>()->isTrigger = true;
    Step(2);
    a.GetComponent<host::BoxCollider2D>()->isTrigger = false;
    Step(2);
    EXPECT_EQ(Seen(b), (Lines{"CollisionEnter a", "CollisionExit a", "TriggerEnter a", "TriggerExit a",
                              "CollisionEnter a"}));
}

TEST_F(PhysicsTest, ATriggerWithoutARigidBodyFollowsItsTransformAndItsParents) {
    GameObject& shot = Thing("shot", {0, 0}, RigidbodyType2D::Kinematic, true);
    GameObject& holder = world().CreateObject("holder");
    // Placed by its world position under a holder, so the zone starts 3 above the shot and touches
    // nothing.
    GameObject& zone = Thing("zone", {0, 3}, std::nullopt, true, &holder);
    Step(2);
    EXPECT_EQ(Seen(zone), Lines{});
    // Nothing is set on the zone itself: its place in the world changes only through its parent,
    // and its static collider must notice that.
    holder.transform().SetPosition({0, -3, 0});  // the zone now sits on the shot
    Step(1);
    EXPECT_EQ(Seen(zone), (Lines{"TriggerEnter shot"}));
    // Shifts the box to x 5 while the transform stays put, so watching the transform alone would
    // miss it and the contact would never end.
    zone.GetComponent<host::BoxCollider2D>()->offset = {5, 0};  // a field change, no move
    Step(1);
    EXPECT_EQ(Seen(shot), (Lines{"TriggerEnter zone", "TriggerExit zone"}));
}

}  // namespace
