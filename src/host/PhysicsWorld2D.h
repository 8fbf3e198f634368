#pragma once
// The 2D physics world of a host::World, on Box2D 2.4. The world runs one Step per frame with the
// scaled frame time (the physics phase of World::Step); colliders and rigid bodies join and leave
// it from their enable and disable hooks.
//
// A step, in order:
//   1. colliders and bodies enabled since the last step join, where their transforms are now;
//   2. transform-driven bodies (kinematic, static, colliders without a rigid body) are placed
//      where their transforms are; dynamic bodies whose transform was moved by hand are placed
//      there too; forces and torques added since the last step are handed to their bodies
//      (transforms whose version did not move since the last step are not read again);
//   3. trigger overlaps are found (TriggerBroadPhase, beside Box2D) where everything now is:
//      the trigger contacts that ended, then those that began, are recorded;
//   4. Box2D steps once with the solid shapes; every collision contact that begins or ends is
//      recorded, nothing else runs;
//   5. dynamic bodies write their position and rotation to their transforms;
//   6. the recorded contacts are delivered, in the order they were recorded, to the live
//      behaviours on each collider's own object and on its rigid body's object (once per
//      behaviour).
// The order of delivery is fixed: first the contacts that ended outside a step since the last
// one, as they ended; then this step's trigger contacts that ended, then those that began, each
// in pair order; then this step's collision contacts in the order Box2D found them. Colliders
// are numbered in the order they first join the world; a trigger pair goes by its lower number,
// then its higher one, and the collider of the lower number hears of it first.
// Contacts that end outside a step (a collider disabled, an object made inactive, also by a
// contact handler) are recorded when they end (its trigger contacts in pair order, then its
// collision contacts) and delivered after the next step, or in the delivery under way. Contacts
// of a collider that is destroyed are dropped with it.
//
// Which pairs report: every pair in which at least one collider belongs to a dynamic or
// kinematic rigid body and whose collision filters accept each other (Collider2D::categoryBits
// and maskBits); the pair is a trigger contact if either collider is a trigger, else a
// collision contact. Only dynamic bodies are ever pushed, and only by collision contacts.
// Triggers are not Box2D fixtures (a dynamic body's triggers still spread its mass); Box2D holds
// the solid shapes, their contacts, the solver and, with the broad phase, the ray casts.
// Contacts are found between poses, not swept: nothing may jump clean through a collider in one
// step unless Box2D's own continuous collision catches it (dynamic bodies against static ones).

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "host/RaycastHit2D.h"
#include "host/Vec2.h"

class b2Body;
class b2Contact;
class b2Shape;
class b2World;
struct b2Transform;

namespace host {

class Behaviour;
class Collider2D;
class GameObject;
class Rigidbody2D;

class PhysicsWorld2D {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    /// One physics step of `seconds` (the scaled frame time), then the contact reports.
    void Step(float seconds);

    /// The first collider on the ray from `origin` along `direction` within `distance` (no limit
    /// by default), triggers included. A ray that starts inside a collider hits it at its origin.
    /// Colliders are where the last step put them; ones enabled since then join where their
    /// transforms are now.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                         float distance = std::numeric_limits<float>::infinity());

    Vec2 gravity() const { return gravity_; }
    void SetGravity(Vec2 g);

    /// Box2D bodies in the world (one per simulated rigid body and per solid collider without
    /// one).
    int bodyCount() const;
    /// Milliseconds Box2D itself spent in the last step.
    float lastBox2DStepMilliseconds() const;
    /// Milliseconds the search for trigger overlaps took in the last step, once timing is on (off
    /// by default: the clock is read twice a step only for tools and benchmarks).
    float lastTriggerPhaseMilliseconds() const { return triggerMilliseconds_; }
    void SetTimeTriggerPhase(bool on) { timeTriggerPhase_ = on; }
    /// Trigger pairs touching as of the last step (Box2D's own contacts are the solid ones).
    int triggerContactCount() const;
    /// The Box2D world itself, for tools and benchmarks that look at (or mirror) its bodies.
    /// Changing it behind the components' backs is not supported.
    const b2World& box2dWorld() const { return *world_; }
    /// Every collider in the world as the physics world sees it, for tools and benchmarks:
    /// `f(collider, rigidbody or null, shape in the body's frame, the body's pose)`.
    using ColliderVisitor =
        std::function<void(const Collider2D&, const Rigidbody2D*, const b2Shape&, const b2Transform&)>;
    void ForEachCollider(const ColliderVisitor& f) const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    class Listener;

    enum class ContactKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    struct ContactEvent {
        Collider2D* a;
        Collider2D* b;
        ContactKind kind;
    };

    // From the components' hooks.
    void Enlist(Collider2D& c);
    void Enlist(Rigidbody2D& rb);
    void Withdraw(Collider2D& c);
    void Withdraw(Rigidbody2D& rb);
    void Forget(Collider2D& c);
    void Forget(Rigidbody2D& rb);

    // From the listener, during a step or while fixtures are destroyed.
    void Record(b2Contact& contact, bool begin);

    void JoinPending();
    void CreateBody(Rigidbody2D& rb);
    void Place(Collider2D& c);
    void Attach(Collider2D& c, Rigidbody2D* rb);
    void Detach(Collider2D& c);
    void ApplySettings(Rigidbody2D& rb, bool joining);
    void UpdateMass(Rigidbody2D& rb);
    void RefreshShape(Collider2D& c, Rigidbody2D* rb);
    void Reattach(Collider2D& c);
    void RemoveProxy(Collider2D& c);
    void SyncProxies(Rigidbody2D& rb);
    void BeforeStep(float seconds);
    void FindTriggerContacts();
    /// Per collision category (bit), the masks of the colliders of that category.
    using CategoryMasks = std::array<uint16_t, 16>;
    static void AddToMasks(CategoryMasks& masks, const Collider2D& c);
    /// The categories whose driven bodies must stay awake in Box2D so that every pair that the
    /// filters let meet has an awake body (`fixed`: colliders of static bodies, never awake).
    /// `bodies`: driven bodies per category; the set with the fewest bodies awake is taken.
    static uint16_t AwakeCategories(const CategoryMasks& driven, const CategoryMasks& fixed,
                                    const std::array<int, 16>& bodies);
    void PutDrivenBodiesToSleep();
    void AfterStep();
    void Deliver();
    /// The rigid body a collider belongs to, or null.
    static Rigidbody2D* BodyOf(const Collider2D& c);
    void DeliverTo(GameObject& o, ContactKind kind, Collider2D& self, Collider2D& other);

    Vec2 gravity_{0.0f, -9.81f};
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<b2World> world_;
    struct Overlaps;
    std::unique_ptr<Overlaps> overlaps_;
    uint32_t nextSerial_ = 1;
    float triggerMilliseconds_ = 0.0f;
    bool timeTriggerPhase_ = false;
    std::vector<Collider2D*> flipped_;  // colliders whose trigger flag changed, rejoining
    std::vector<Rigidbody2D*> bodies_;        // simulated rigid bodies, in the order they joined
    std::vector<Collider2D*> loneColliders_;  // simulated colliders without a rigid body
    std::vector<Rigidbody2D*> pendingBodies_;
    std::vector<Collider2D*> pendingColliders_;
    std::vector<Collider2D*> scratch_;
    std::vector<ContactEvent> events_;
    bool delivering_ = false;
    CategoryMasks drivenMasks_{};
    CategoryMasks staticMasks_{};
    CategoryMasks lastDrivenMasks_{};
    CategoryMasks lastStaticMasks_{};
    uint16_t awakeCategories_ = 0xFFFF;
    int stepsSinceCover_ = 0;
};

}  // namespace host
