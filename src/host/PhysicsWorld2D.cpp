#include "host/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "host/Behaviour.h"
#include "host/Collider2D.h"
#include "host/Collision2D.h"
#include "host/GameObject.h"
#include "host/Rigidbody2D.h"
#include "host/Transform.h"

namespace host {

namespace {

constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRad2Deg = 180.0f / std::numbers::pi_v<float>;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A kinematic body is a Box2D dynamic body (so that it meets kinematic and static colliders
// too) of this mass and no rotation, placed anew before every step: dynamic bodies that run into
// it are stopped as if it were immovable.
constexpr float kDrivenMass = 1.0e7f;
// An "unlimited" ray is this long: far beyond any play field, short enough for float precision.
constexpr float kLongRay = 1.0e5f;
// A dynamic body's transform that is farther than this from where the body put it was moved
// by hand (rounding in the transform's parent chain stays well below it).
constexpr float kMovedEpsilon = 1.0e-4f;
// Shapes of child colliders are rebuilt only when they changed by more than this.
constexpr float kShapeEpsilon = 1.0e-5f;
constexpr float kFriction = 0.4f;

struct Pose {
    Vec2 position;
    float angle;  // radians about the depth axis
};

Pose PoseOf(const Transform& t) {
    const Vec3 p = t.position();
    return {{p.x, p.y}, t.depthAngleRadians()};
}

Vec2 ScaleOf(const Transform& t) {
    const Vec3 s = t.lossyScale();
    return {s.x, s.y};
}

float AngleGap(float a, float b) { return std::fabs(std::remainder(a - b, 2.0f * std::numbers::pi_v<float>)); }

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
Rigidbody2D* RigidbodyOf(b2Body* b) { return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer); }

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// Where a collider sits on the Box2D body that holds it.
Collider2D::Frame FrameOf(const Collider2D& c, const Rigidbody2D* rb) {
    Collider2D::Frame f;
    const Transform& t = c.transform();
    f.scale = ScaleOf(t);
    if (!rb || &rb->gameObject() == &c.gameObject()) return f;
    const Pose body = PoseOf(rb->transform());
    const Pose own = PoseOf(t);
    const Vec2 d = own.position - body.position;
    const float cs = std::cos(-body.angle);
    const float sn = std::sin(-body.angle);
    f.position = {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
    f.angle = own.angle - body.angle;
    return f;
}

void BuildShape(const Collider2D::Shape& s, b2PolygonShape& box, b2CircleShape& circle) {
    if (s.kind == Collider2D::Shape::Kind::Box) {
        box.SetAsBox(s.halfSize.x, s.halfSize.y, ToB2(s.center), s.angle);
    } else {
        circle.m_p = ToB2(s.center);
        circle.m_radius = s.radius;
    }
}

bool Pushable(b2Body* b) {
    if (b->GetType() != b2_dynamicBody) return false;
    const Rigidbody2D* rb = RigidbodyOf(b);
    return rb && rb->bodyType == RigidbodyType2D::Dynamic;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Box2D's callbacks: only record, never touch the scene.

class PhysicsWorld2D::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld2D& owner) : owner_(owner) {}
    void BeginContact(b2Contact* contact) override { owner_.Record(*contact, true); }
    void EndContact(b2Contact* contact) override { owner_.Record(*contact, false); }
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        // Only dynamic bodies are pushed; a contact between two others only reports.
        if (!Pushable(contact->GetFixtureA()->GetBody()) && !Pushable(contact->GetFixtureB()->GetBody()))
            contact->SetEnabled(false);
    }

private:
    PhysicsWorld2D& owner_;
};

PhysicsWorld2D::PhysicsWorld2D()
    : listener_(std::make_unique<Listener>(*this)), world_(std::make_unique<b2World>(ToB2(gravity_))) {
    world_->SetContactListener(listener_.get());
    world_->SetAllowSleeping(false);
    bodies_.reserve(256);
    loneColliders_.reserve(256);
    pendingBodies_.reserve(256);
    pendingColliders_.reserve(256);
    scratch_.reserve(64);
    events_.reserve(1024);
}

// The components are gone by now (the world frees its objects first); Box2D frees the rest.
PhysicsWorld2D::~PhysicsWorld2D() { world_->SetContactListener(nullptr); }

void PhysicsWorld2D::SetGravity(Vec2 g) {
    gravity_ = g;
    world_->SetGravity(ToB2(g));
}

int PhysicsWorld2D::bodyCount() const { return world_->GetBodyCount(); }
float PhysicsWorld2D::lastBox2DStepMilliseconds() const { return world_->GetProfile().step; }

// ---------------------------------------------------------------------------------------------
// Joining and leaving

void PhysicsWorld2D::Enlist(Collider2D& c) {
    if (c.pending_) return;
    c.pending_ = true;
    pendingColliders_.push_back(&c);
}

void PhysicsWorld2D::Enlist(Rigidbody2D& rb) {
    if (rb.pending_) return;
    rb.pending_ = true;
    pendingBodies_.push_back(&rb);
}

void PhysicsWorld2D::Withdraw(Collider2D& c) { Detach(c); }

void PhysicsWorld2D::Withdraw(Rigidbody2D& rb) {
    if (!rb.body_) return;
    b2Body* body = rb.body_;
    // A body moved by physics comes back at rest: a pooled object taken again must not carry the
    // motion of its last use (asteroids get a fresh push on every activation). A transform-driven
    // body keeps its own velocity, which is part of its set-up (a coin's drift).
    if (rb.applied_.bodyType == RigidbodyType2D::Dynamic) {
        rb.velocity_ = {};
        rb.angularVelocity_ = 0.0f;
    }
    // Its colliders leave with it; those still enabled wait for it (or another body) to return.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        Collider2D* c = ColliderOf(f);
        c->fixture_ = nullptr;
        c->body_ = nullptr;
        if (c->isActiveAndEnabled()) Enlist(*c);
    }
    rb.body_ = nullptr;
    rb.force_ = {};
    rb.torque_ = 0.0f;
    std::erase(bodies_, &rb);
    world_->DestroyBody(body);  // reports the end of its contacts
}

void PhysicsWorld2D::Forget(Collider2D& c) {
    Detach(c);
    std::erase(pendingColliders_, &c);
    for (ContactEvent& e : events_)
        if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
}

void PhysicsWorld2D::Forget(Rigidbody2D& rb) {
    Withdraw(rb);
    std::erase(pendingBodies_, &rb);
}

void PhysicsWorld2D::JoinPending() {
    for (size_t i = 0; i < pendingBodies_.size(); ++i) {
        Rigidbody2D& rb = *pendingBodies_[i];
        rb.pending_ = false;
        if (!rb.isActiveAndEnabled() || rb.body_) continue;
        CreateBody(rb);
        // Colliders already in the scene below it (for instance static until now) move onto it.
        scratch_.clear();
        rb.gameObject().GetComponentsInChildren<Collider2D>(scratch_);
        for (Collider2D* c : scratch_)
            if (c->isActiveAndEnabled()) Enlist(*c);
    }
    pendingBodies_.clear();
    for (size_t i = 0; i < pendingColliders_.size(); ++i) {
        Collider2D& c = *pendingColliders_[i];
        c.pending_ = false;
        Place(c);
    }
    pendingColliders_.clear();
}

void PhysicsWorld2D::CreateBody(Rigidbody2D& rb) {
    const Pose pose = PoseOf(rb.transform());
    b2BodyDef def;
    def.type = rb.bodyType == RigidbodyType2D::Static ? b2_staticBody : b2_dynamicBody;
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.writtenPosition_ = pose.position;
    rb.writtenAngle_ = pose.angle;
    ApplySettings(rb, true);
    bodies_.push_back(&rb);
}

void PhysicsWorld2D::ApplySettings(Rigidbody2D& rb, bool joining) {
    b2Body* body = rb.body_;
    const Rigidbody2D::Applied wanted{rb.bodyType, rb.gravityScale, rb.mass, rb.linearDrag, rb.angularDrag};
    const bool dynamic = wanted.bodyType == RigidbodyType2D::Dynamic;
    const bool wasDynamic = !joining && rb.applied_.bodyType == RigidbodyType2D::Dynamic;
    if (wasDynamic && !dynamic) {
        // Leaving dynamic: the motion it had goes on as a kinematic body's own.
        rb.velocity_ = FromB2(body->GetLinearVelocity());
        rb.angularVelocity_ = body->GetAngularVelocity() * kRad2Deg;
    }
    if (wanted.bodyType == RigidbodyType2D::Static) {
        rb.velocity_ = {};
        rb.angularVelocity_ = 0.0f;
    }
    const b2BodyType type = wanted.bodyType == RigidbodyType2D::Static ? b2_staticBody : b2_dynamicBody;
    if (body->GetType() != type) body->SetType(type);
    body->SetGravityScale(dynamic ? wanted.gravityScale : 0.0f);
    body->SetLinearDamping(dynamic ? std::max(wanted.linearDrag, 0.0f) : 0.0f);
    body->SetAngularDamping(dynamic ? std::max(wanted.angularDrag, 0.0f) : 0.0f);
    body->SetFixedRotation(!dynamic);
    if (dynamic && !wasDynamic) {
        body->SetLinearVelocity(ToB2(rb.velocity_));
        body->SetAngularVelocity(rb.angularVelocity_ * kDeg2Rad);
    } else if (!dynamic) {
        body->SetLinearVelocity({0.0f, 0.0f});
        body->SetAngularVelocity(0.0f);
    }
    rb.applied_ = wanted;
    UpdateMass(rb);
}

void PhysicsWorld2D::UpdateMass(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (body->GetType() != b2_dynamicBody) return;
    if (rb.applied_.bodyType != RigidbodyType2D::Dynamic) {
        b2MassData heavy{kDrivenMass, {0.0f, 0.0f}, 0.0f};
        body->SetMassData(&heavy);
        return;
    }
    // The shapes (all of density 1) give the centre and the spread; the mass is the body's own.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    const float mass = std::max(rb.applied_.mass, 1.0e-4f);
    if (md.mass > 0.0f) {
        md.I *= mass / md.mass;
    } else {
        md.center = {0.0f, 0.0f};
        md.I = mass / 6.0f;  // a unit square's
    }
    md.mass = mass;
    body->SetMassData(&md);
}

void PhysicsWorld2D::Place(Collider2D& c) {
    if (!c.isActiveAndEnabled()) {
        Detach(c);
        return;
    }
    Rigidbody2D* rb = c.attachedRigidbody();
    if (rb && !rb->body_) {
        // Its rigid body is not in the world (disabled, or joining later): neither is it.
        Detach(c);
        return;
    }
    const bool placed = c.fixture_ && (rb ? c.body_ == rb : c.ownBody_ != nullptr);
    if (placed) return;
    Detach(c);
    Attach(c, rb);
}

void PhysicsWorld2D::Attach(Collider2D& c, Rigidbody2D* rb) {
    b2Body* body = nullptr;
    if (rb) {
        body = rb->body_;
    } else {
        const Pose pose = PoseOf(c.transform());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(pose.position);
        def.angle = pose.angle;
        body = world_->CreateBody(&def);
        c.ownBody_ = body;
        loneColliders_.push_back(&c);
    }
    c.shape_ = c.ShapeIn(FrameOf(c, rb));
    c.sensor_ = c.isTrigger;
    b2PolygonShape box;
    b2CircleShape circle;
    BuildShape(c.shape_, box, circle);
    b2FixtureDef def;
    def.shape = c.shape_.kind == Collider2D::Shape::Kind::Box ? static_cast<b2Shape*>(&box) : &circle;
    def.density = 1.0f;
    def.friction = kFriction;
    def.isSensor = c.sensor_;
    c.appliedCategory_ = c.categoryBits;
    c.appliedMask_ = c.maskBits;
    def.filter.categoryBits = c.appliedCategory_;
    def.filter.maskBits = c.appliedMask_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&def);
    c.body_ = rb;
    if (rb) UpdateMass(*rb);
}

void PhysicsWorld2D::Detach(Collider2D& c) {
    if (c.ownBody_) {
        b2Body* body = c.ownBody_;
        c.ownBody_ = nullptr;
        c.fixture_ = nullptr;
        std::erase(loneColliders_, &c);
        world_->DestroyBody(body);  // reports the end of its contacts
        return;
    }
    if (!c.fixture_) return;
    b2Fixture* f = c.fixture_;
    Rigidbody2D* rb = c.body_;
    c.fixture_ = nullptr;
    c.body_ = nullptr;
    f->GetBody()->DestroyFixture(f);  // reports the end of its contacts
    if (rb && rb->body_) UpdateMass(*rb);
}

void PhysicsWorld2D::RefreshShape(Collider2D& c, Rigidbody2D* rb) {
    const Collider2D::Shape shape = c.ShapeIn(FrameOf(c, rb));
    if (c.isTrigger != c.sensor_) {
        c.sensor_ = c.isTrigger;
        c.fixture_->SetSensor(c.sensor_);
    }
    if (c.categoryBits != c.appliedCategory_ || c.maskBits != c.appliedMask_) {
        c.appliedCategory_ = c.categoryBits;
        c.appliedMask_ = c.maskBits;
        b2Filter filter = c.fixture_->GetFilterData();
        filter.categoryBits = c.appliedCategory_;
        filter.maskBits = c.appliedMask_;
        c.fixture_->SetFilterData(filter);  // contacts it now refuses end at this step
    }
    if (shape.NearlyEquals(c.shape_, kShapeEpsilon)) return;
    if (shape.kind != c.shape_.kind) {
        // A collider never changes kind; keep the fixture as it is.
        return;
    }
    c.shape_ = shape;
    b2Shape* s = c.fixture_->GetShape();
    if (shape.kind == Collider2D::Shape::Kind::Box) {
        static_cast<b2PolygonShape*>(s)->SetAsBox(shape.halfSize.x, shape.halfSize.y, ToB2(shape.center), shape.angle);
    } else {
        auto* circle = static_cast<b2CircleShape*>(s);
        circle->m_p = ToB2(shape.center);
        circle->m_radius = shape.radius;
    }
    // Placing the body where it is refreshes its shapes' bounds in the broad phase.
    b2Body* body = c.fixture_->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    if (rb) UpdateMass(*rb);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld2D::Step(float seconds) {
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) seconds = 0.0f;
    JoinPending();
    BeforeStep(seconds);
    world_->Step(seconds, kVelocityIterations, kPositionIterations);
    AfterStep();
    Deliver();
}

void PhysicsWorld2D::BeforeStep(float seconds) {
    for (Rigidbody2D* rbp : bodies_) {
        Rigidbody2D& rb = *rbp;
        const Rigidbody2D::Applied wanted{rb.bodyType, rb.gravityScale, rb.mass, rb.linearDrag, rb.angularDrag};
        if (!(wanted == rb.applied_)) ApplySettings(rb, false);
        b2Body* body = rb.body_;
        Transform& t = rb.transform();
        if (rb.applied_.bodyType == RigidbodyType2D::Dynamic) {
            const Pose pose = PoseOf(t);
            if ((pose.position - rb.writtenPosition_).Length() > kMovedEpsilon ||
                AngleGap(pose.angle, rb.writtenAngle_) > kMovedEpsilon) {
                body->SetTransform(ToB2(pose.position), pose.angle);
                rb.writtenPosition_ = pose.position;
                rb.writtenAngle_ = pose.angle;
            }
            if (rb.force_.x != 0.0f || rb.force_.y != 0.0f) body->ApplyForceToCenter(ToB2(rb.force_), true);
            if (rb.torque_ != 0.0f) body->ApplyTorque(rb.torque_, true);
            rb.force_ = {};
            rb.torque_ = 0.0f;
        } else {
            if (rb.applied_.bodyType == RigidbodyType2D::Kinematic) {
                // A kinematic body's own velocity moves its transform.
                if (rb.velocity_.x != 0.0f || rb.velocity_.y != 0.0f)
                    t.SetPosition(t.position() + Vec3(rb.velocity_ * seconds));
                if (rb.angularVelocity_ != 0.0f) {
                    const Vec3 e = t.rotation().EulerAngles();
                    t.SetRotation(Quaternion::Euler(e.x, e.y, e.z + rb.angularVelocity_ * seconds));
                }
            }
            const Pose pose = PoseOf(t);
            if (body->GetPosition() != ToB2(pose.position) || body->GetAngle() != pose.angle)
                body->SetTransform(ToB2(pose.position), pose.angle);
            if (body->GetType() == b2_dynamicBody) {
                body->SetLinearVelocity({0.0f, 0.0f});
                body->SetAngularVelocity(0.0f);
            }
            rb.writtenPosition_ = pose.position;
            rb.writtenAngle_ = pose.angle;
        }
        uint16_t categories = 0;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D& c = *ColliderOf(f);
            RefreshShape(c, &rb);
            categories = static_cast<uint16_t>(categories | c.appliedCategory_);
            if (body->GetType() == b2_staticBody) {
                AddToMasks(staticMasks_, c);
            } else if (rb.applied_.bodyType != RigidbodyType2D::Dynamic) {
                AddToMasks(drivenMasks_, c);
            }
        }
        rb.categories_ = categories;
    }
    for (Collider2D* cp : loneColliders_) {
        Collider2D& c = *cp;
        const Pose pose = PoseOf(c.transform());
        b2Body* body = c.ownBody_;
        if (body->GetPosition() != ToB2(pose.position) || body->GetAngle() != pose.angle)
            body->SetTransform(ToB2(pose.position), pose.angle);
        RefreshShape(c, nullptr);
        AddToMasks(staticMasks_, c);
    }
    PutDrivenBodiesToSleep();
}

// ---------------------------------------------------------------------------------------------
// Sleeping driven bodies
//
// Box2D gives every awake body that is not static an island of its own in each step, and a
// driven body (placed by its transform, never moved by the solver) gains nothing from it. So
// driven bodies sleep, except those needed to keep every possible contact up to date: Box2D only
// updates a contact if one of its two bodies is awake and not static. From the collision filters
// in use, the categories of driven bodies that may meet a static collider or each other form a
// small graph; the driven bodies of a smallest set of categories that covers every edge stay
// awake, the rest sleep. Bodies moved by physics never sleep. What a step reports and where it
// puts things are the same either way; only the bookkeeping of idle islands goes.

void PhysicsWorld2D::AddToMasks(CategoryMasks& masks, const Collider2D& c) {
    for (int i = 0; i < 16; ++i)
        if (c.appliedCategory_ & (1u << i)) masks[i] = static_cast<uint16_t>(masks[i] | c.appliedMask_);
}

uint16_t PhysicsWorld2D::AwakeCategories(const CategoryMasks& driven, const CategoryMasks& fixed,
                                         const std::array<int, 16>& bodies) {
    uint16_t present = 0;
    uint16_t forced = 0;
    for (int a = 0; a < 16; ++a) {
        if (driven[a] == 0) continue;
        present = static_cast<uint16_t>(present | (1u << a));
        for (int s = 0; s < 16; ++s)
            if ((driven[a] & (1u << s)) && (fixed[s] & (1u << a))) forced = static_cast<uint16_t>(forced | (1u << a));
    }
    // Edges between driven categories not covered by the forced ones.
    std::array<uint16_t, 16> edges{};
    int count = 0;
    for (int a = 0; a < 16; ++a) {
        if (!(present & (1u << a))) continue;
        ++count;
        for (int b = 0; b < 16; ++b)
            if ((driven[a] & (1u << b)) && (driven[b] & (1u << a)))
                edges[a] = static_cast<uint16_t>(edges[a] | (1u << b));
    }
    if (count > 12) return present;  // too many to search: all stay awake
    auto covers = [&](uint16_t set) {
        for (int a = 0; a < 16; ++a) {
            if (!edges[a] || (set & (1u << a))) continue;
            if ((edges[a] & ~set) != 0) return false;  // an edge with neither end in the set
        }
        return true;
    };
    auto cost = [&](uint16_t set) {
        int n = 0;
        for (int a = 0; a < 16; ++a)
            if (set & (1u << a)) n += bodies[a];
        return n;
    };
    uint16_t best = present;
    int bestCost = cost(present);
    // Every subset of the present categories that contains the forced ones.
    const uint16_t free = static_cast<uint16_t>(present & ~forced);
    for (uint32_t sub = free;; sub = (sub - 1) & free) {
        const auto set = static_cast<uint16_t>(sub | forced);
        const int c = cost(set);
        if ((c < bestCost || (c == bestCost && std::popcount(set) < std::popcount(best))) && covers(set)) {
            best = set;
            bestCost = c;
        }
        if (sub == 0) break;
    }
    return best;
}

void PhysicsWorld2D::PutDrivenBodiesToSleep() {
    // Worked out again when the filters in use change, and now and then as the numbers of bodies
    // of each kind move.
    if (drivenMasks_ != lastDrivenMasks_ || staticMasks_ != lastStaticMasks_ || ++stepsSinceCover_ >= 30) {
        std::array<int, 16> bodies{};
        for (const Rigidbody2D* rb : bodies_) {
            if (rb->applied_.bodyType == RigidbodyType2D::Dynamic || rb->body_->GetType() != b2_dynamicBody) continue;
            for (int i = 0; i < 16; ++i)
                if (rb->categories_ & (1u << i)) ++bodies[i];
        }
        awakeCategories_ = AwakeCategories(drivenMasks_, staticMasks_, bodies);
        stepsSinceCover_ = 0;
        lastDrivenMasks_ = drivenMasks_;
        lastStaticMasks_ = staticMasks_;
    }
    drivenMasks_.fill(0);
    staticMasks_.fill(0);
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (body->GetType() != b2_dynamicBody) continue;
        const bool awake = rb->applied_.bodyType == RigidbodyType2D::Dynamic || (rb->categories_ & awakeCategories_);
        if (body->IsAwake() != awake) body->SetAwake(awake);
    }
}

void PhysicsWorld2D::AfterStep() {
    for (Rigidbody2D* rbp : bodies_) {
        Rigidbody2D& rb = *rbp;
        if (rb.applied_.bodyType != RigidbodyType2D::Dynamic) continue;
        const b2Vec2 p = rb.body_->GetPosition();
        const float a = rb.body_->GetAngle();
        Transform& t = rb.transform();
        const Vec3 old = t.position();
        const Quaternion q = t.rotation();
        t.SetPosition({p.x, p.y, old.z});
        if (q.x == 0.0f && q.y == 0.0f) {
            // Turned about the depth axis only (its other Euler angles are 0): Euler(0, 0, z).
            t.SetRotation(Quaternion::AngleAxis(a * kRad2Deg, Vec3::Forward()));
        } else {
            const Vec3 e = q.EulerAngles();
            t.SetRotation(Quaternion::Euler(e.x, e.y, a * kRad2Deg));
        }
        rb.writtenPosition_ = FromB2(p);
        rb.writtenAngle_ = a;
    }
}

// ---------------------------------------------------------------------------------------------
// Contacts

void PhysicsWorld2D::Record(b2Contact& contact, bool begin) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    const ContactKind kind = trigger ? (begin ? ContactKind::TriggerEnter : ContactKind::TriggerExit)
                                     : (begin ? ContactKind::CollisionEnter : ContactKind::CollisionExit);
    events_.push_back({ColliderOf(fa), ColliderOf(fb), kind});
}

Rigidbody2D* PhysicsWorld2D::BodyOf(const Collider2D& c) {
    if (c.body_) return c.body_;
    // Out of the world (its contact ended as it left): the nearest in its hierarchy.
    return c.ownBody_ ? nullptr : c.attachedRigidbody();
}

void PhysicsWorld2D::Deliver() {
    if (delivering_) return;
    delivering_ = true;
    // Handlers may end contacts (deactivating objects); those are appended and delivered here too.
    for (size_t i = 0; i < events_.size(); ++i) {
        for (int side = 0; side < 2; ++side) {
            const ContactEvent e = events_[i];
            if (!e.a || !e.b) break;
            Collider2D& self = side == 0 ? *e.a : *e.b;
            Collider2D& other = side == 0 ? *e.b : *e.a;
            GameObject& own = self.gameObject();
            DeliverTo(own, e.kind, self, other);
            if (Rigidbody2D* rb = BodyOf(self); rb && &rb->gameObject() != &own)
                DeliverTo(rb->gameObject(), e.kind, self, other);
        }
    }
    events_.clear();
    delivering_ = false;
}

void PhysicsWorld2D::DeliverTo(GameObject& o, ContactKind kind, Collider2D& self, Collider2D& other) {
    const size_t n = o.components().size();
    for (size_t i = 0; i < n && i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (!c->isBehaviour()) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (!b->isActiveAndEnabled()) continue;
        if (kind == ContactKind::TriggerEnter) {
            b->OnTriggerEnter2D(other);
        } else if (kind == ContactKind::TriggerExit) {
            b->OnTriggerExit2D(other);
        } else {
            Collision2D collision{&other, BodyOf(other), &self, BodyOf(self)};
            if (kind == ContactKind::CollisionEnter) {
                b->OnCollisionEnter2D(collision);
            } else {
                b->OnCollisionExit2D(collision);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

class ContainsQuery : public b2QueryCallback {
public:
    explicit ContainsQuery(b2Vec2 p) : point(p) {}
    bool ReportFixture(b2Fixture* f) override {
        if (!f->TestPoint(point)) return true;
        hit = f;
        return false;
    }
    b2Vec2 point;
    b2Fixture* hit = nullptr;
};

class ClosestRay : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float at) override {
        hit = f;
        point = p;
        normal = n;
        fraction = at;
        return at;  // clip: later reports can only be nearer
    }
    b2Fixture* hit = nullptr;
    b2Vec2 point{0.0f, 0.0f};
    b2Vec2 normal{0.0f, 0.0f};
    float fraction = 0.0f;
};

}  // namespace

RaycastHit2D PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
    RaycastHit2D result;
    const float len = direction.Length();
    if (!Finite(origin) || !(len > 1.0e-12f) || !std::isfinite(len) || !(distance >= 0.0f)) return result;
    JoinPending();
    const Vec2 dir = direction / len;
    const float reach = std::min(distance, kLongRay);

    // Box2D does not see a ray from inside a shape; such a shape is hit where the ray starts.
    ContainsQuery inside(ToB2(origin));
    b2AABB box;
    box.lowerBound = ToB2(origin - Vec2{1.0e-4f, 1.0e-4f});
    box.upperBound = ToB2(origin + Vec2{1.0e-4f, 1.0e-4f});
    world_->QueryAABB(&inside, box);
    if (inside.hit) {
        result.collider = ColliderOf(inside.hit);
        result.point = origin;
        result.normal = -dir;
        result.distance = 0.0f;
    } else if (reach > 0.0f) {
        ClosestRay ray;
        world_->RayCast(&ray, ToB2(origin), ToB2(origin + dir * reach));
        if (!ray.hit) return result;
        result.collider = ColliderOf(ray.hit);
        result.point = FromB2(ray.point);
        result.normal = FromB2(ray.normal);
        result.distance = ray.fraction * reach;
    } else {
        return result;
    }
    result.rigidbody = result.collider->body_;
    return result;
}

}  // namespace host
