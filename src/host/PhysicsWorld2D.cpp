#include "host/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <numbers>

#include "host/Behaviour.h"
#include "host/Collider2D.h"
#include "host/Collision2D.h"
#include "host/GameObject.h"
#include "host/Rigidbody2D.h"
#include "host/Transform.h"
#include "host/TriggerBroadPhase.h"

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

b2Transform TransformOf(Vec2 position, float angle) {
    b2Transform xf;
    xf.Set(ToB2(position), angle);
    return xf;
}

bool SameTransform(const b2Transform& a, const b2Transform& b) {
    return a.p == b.p && a.q.s == b.q.s && a.q.c == b.q.c;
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

struct PhysicsWorld2D::Overlaps {
    TriggerBroadPhase phase;
    std::vector<TriggerBroadPhase::Pair> ended;
    std::vector<TriggerBroadPhase::Pair> begun;
};

PhysicsWorld2D::PhysicsWorld2D()
    : listener_(std::make_unique<Listener>(*this)),
      world_(std::make_unique<b2World>(ToB2(gravity_))),
      overlaps_(std::make_unique<Overlaps>()) {
    world_->SetContactListener(listener_.get());
    world_->SetAllowSleeping(false);
    bodies_.reserve(256);
    loneColliders_.reserve(256);
    pendingBodies_.reserve(256);
    pendingColliders_.reserve(256);
    scratch_.reserve(64);
    events_.reserve(1024);
    flipped_.reserve(64);
    overlaps_->ended.reserve(256);
    overlaps_->begun.reserve(256);
}

// The components are gone by now (the world frees its objects first); Box2D frees the rest.
PhysicsWorld2D::~PhysicsWorld2D() { world_->SetContactListener(nullptr); }

void PhysicsWorld2D::SetGravity(Vec2 g) {
    gravity_ = g;
    world_->SetGravity(ToB2(g));
}

int PhysicsWorld2D::bodyCount() const { return world_->GetBodyCount(); }
int PhysicsWorld2D::triggerContactCount() const { return overlaps_->phase.touchingCount(); }

void PhysicsWorld2D::ForEachCollider(const ColliderVisitor& f) const {
    overlaps_->phase.ForEach([&](const TriggerBroadPhase::ProxyDef& def, const b2Shape& shape, const b2Transform& xf) {
        f(*static_cast<const Collider2D*>(def.user), static_cast<const Rigidbody2D*>(def.body), shape, xf);
    });
}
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
    // Its colliders leave with it (their trigger contacts end here, the solid ones as Box2D
    // destroys the body); those still enabled wait for it (or another body) to return.
    for (Collider2D* c : rb.colliders_) {
        RemoveProxy(*c);
        c->fixture_ = nullptr;
        c->body_ = nullptr;
        if (c->isActiveAndEnabled()) Enlist(*c);
    }
    rb.colliders_.clear();
    rb.poseVersion_ = ~uint64_t{0};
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
    if (body->GetType() != type) {
        body->SetType(type);
        for (Collider2D* c : rb.colliders_)
            overlaps_->phase.SetFilter(c->proxy_, c->appliedCategory_, c->appliedMask_, type == b2_staticBody);
    }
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
    // The shapes (all of density 1, triggers too) give the centre and the spread; the mass is the
    // body's own. Summed newest first and rounded as Box2D's own ResetMassData does.
    float total = 0.0f;
    b2Vec2 center(0.0f, 0.0f);
    float inertia = 0.0f;
    for (auto it = rb.colliders_.rbegin(); it != rb.colliders_.rend(); ++it) {
        b2PolygonShape box;
        b2CircleShape circle;
        BuildShape((*it)->shape_, box, circle);
        b2MassData m;
        if ((*it)->shape_.kind == Collider2D::Shape::Kind::Box) {
            box.ComputeMass(&m, 1.0f);
        } else {
            circle.ComputeMass(&m, 1.0f);
        }
        total += m.mass;
        center += m.mass * m.center;
        inertia += m.I;
    }
    b2MassData md;
    if (total > 0.0f) {
        const float inverse = 1.0f / total;
        center *= inverse;
        const float aboutCenter = inertia - total * b2Dot(center, center);
        md = {total, center, aboutCenter + total * b2Dot(center, center)};
    } else {
        md = {1.0f, {0.0f, 0.0f}, 0.0f};
    }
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
    const bool placed = c.proxy_ >= 0 && (rb ? c.body_ == rb : c.lone_);
    if (placed) return;
    Detach(c);
    Attach(c, rb);
}

void PhysicsWorld2D::Attach(Collider2D& c, Rigidbody2D* rb) {
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
    c.sensor_ = c.isTrigger;
    c.appliedCategory_ = c.categoryBits;
    c.appliedMask_ = c.maskBits;
    c.shapeVersion_ = c.transform().version();
    c.shapeScale_ = ScaleOf(c.transform());
    c.shapeOffset_ = c.offset;
    c.shapeExtent_ = c.extent();
    c.shape_ = c.ShapeIn(FrameOf(c, rb));
    b2Body* body = nullptr;
    b2Transform xf;
    if (rb) {
        body = rb->body_;
        xf = body->GetTransform();
    } else {
        const Pose pose = PoseOf(c.transform());
        xf = TransformOf(pose.position, pose.angle);
        c.lone_ = true;
        loneColliders_.push_back(&c);
        if (!c.sensor_) {
            // A solid collider without a rigid body is a static Box2D body of its own.
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(pose.position);
            def.angle = pose.angle;
            body = world_->CreateBody(&def);
            c.ownBody_ = body;
        }
    }
    b2PolygonShape box;
    b2CircleShape circle;
    BuildShape(c.shape_, box, circle);
    const b2Shape& shape = c.shape_.kind == Collider2D::Shape::Kind::Box ? static_cast<const b2Shape&>(box) : circle;
    if (!c.sensor_) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1.0f;
        def.friction = kFriction;
        def.filter.categoryBits = c.appliedCategory_;
        def.filter.maskBits = c.appliedMask_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixture_ = body->CreateFixture(&def);
    }
    TriggerBroadPhase::ProxyDef def;
    def.user = &c;
    def.body = rb;
    def.serial = c.serial_;
    def.category = c.appliedCategory_;
    def.mask = c.appliedMask_;
    def.trigger = c.sensor_;
    def.fixed = !rb || rb->body_->GetType() == b2_staticBody;
    c.proxy_ = overlaps_->phase.Create(def, shape, xf);
    c.body_ = rb;
    if (rb) {
        rb->colliders_.push_back(&c);
        UpdateMass(*rb);
    }
}

void PhysicsWorld2D::RemoveProxy(Collider2D& c) {
    if (c.proxy_ < 0) return;
    std::vector<TriggerBroadPhase::Pair>& ended = overlaps_->ended;
    ended.clear();
    overlaps_->phase.Destroy(c.proxy_, ended);
    c.proxy_ = -1;
    for (const TriggerBroadPhase::Pair& p : ended)
        events_.push_back({static_cast<Collider2D*>(p.a), static_cast<Collider2D*>(p.b), ContactKind::TriggerExit});
}

void PhysicsWorld2D::Detach(Collider2D& c) {
    RemoveProxy(c);  // its trigger contacts end
    if (c.lone_) {
        c.lone_ = false;
        std::erase(loneColliders_, &c);
        c.fixture_ = nullptr;
        if (b2Body* body = c.ownBody_) {
            c.ownBody_ = nullptr;
            world_->DestroyBody(body);  // reports the end of its collision contacts
        }
        return;
    }
    Rigidbody2D* rb = c.body_;
    if (b2Fixture* f = c.fixture_) {
        c.fixture_ = nullptr;
        f->GetBody()->DestroyFixture(f);  // reports the end of its collision contacts
    }
    c.body_ = nullptr;
    if (rb) {
        std::erase(rb->colliders_, &c);
        if (rb->body_) UpdateMass(*rb);
    }
}

void PhysicsWorld2D::Reattach(Collider2D& c) {
    // A trigger that turns solid (or back) leaves and joins again: its contacts end as one kind
    // and begin anew as the other.
    if (!c.simulated()) return;
    Rigidbody2D* rb = c.body_;
    Detach(c);
    Attach(c, rb);
}

void PhysicsWorld2D::RefreshShape(Collider2D& c, Rigidbody2D* rb) {
    if (c.isTrigger != c.sensor_) {
        flipped_.push_back(&c);  // joins again once the bodies are placed
        return;
    }
    if (c.categoryBits != c.appliedCategory_ || c.maskBits != c.appliedMask_) {
        c.appliedCategory_ = c.categoryBits;
        c.appliedMask_ = c.maskBits;
        if (c.fixture_) {
            b2Filter filter = c.fixture_->GetFilterData();
            filter.categoryBits = c.appliedCategory_;
            filter.maskBits = c.appliedMask_;
            c.fixture_->SetFilterData(filter);  // contacts it now refuses end at this step
        }
        overlaps_->phase.SetFilter(c.proxy_, c.appliedCategory_, c.appliedMask_,
                                   !rb || rb->body_->GetType() == b2_staticBody);
    }
    // Nothing to work out while neither its transform (nor a parent's) nor its fields moved; on
    // its body's own object only its scale places it on the body, so a move changes nothing.
    const Transform& t = c.transform();
    const uint64_t version = t.version();
    const Vec2 extent = c.extent();
    const bool fields = c.offset == c.shapeOffset_ && extent == c.shapeExtent_;
    if (fields && version == c.shapeVersion_) return;
    const bool own = !rb || &rb->gameObject() == &c.gameObject();
    if (own) {
        const Vec2 scale = ScaleOf(t);
        if (fields && scale == c.shapeScale_) {
            c.shapeVersion_ = version;
            return;
        }
        c.shapeScale_ = scale;
    }
    c.shapeVersion_ = version;
    c.shapeOffset_ = c.offset;
    c.shapeExtent_ = extent;
    const Collider2D::Shape shape = c.ShapeIn(FrameOf(c, rb));
    if (shape.NearlyEquals(c.shape_, kShapeEpsilon)) return;
    if (shape.kind != c.shape_.kind) {
        // A collider never changes kind; keep the fixture as it is.
        return;
    }
    c.shape_ = shape;
    b2PolygonShape box;
    b2CircleShape circle;
    BuildShape(shape, box, circle);
    const b2Shape& built = shape.kind == Collider2D::Shape::Kind::Box ? static_cast<const b2Shape&>(box) : circle;
    overlaps_->phase.SetShape(c.proxy_, built);
    if (c.fixture_) {
        b2Shape* s = c.fixture_->GetShape();
        if (shape.kind == Collider2D::Shape::Kind::Box) {
            *static_cast<b2PolygonShape*>(s) = box;
        } else {
            *static_cast<b2CircleShape*>(s) = circle;
        }
        // Placing the body where it is refreshes its shapes' bounds in the broad phase.
        b2Body* body = c.fixture_->GetBody();
        body->SetTransform(body->GetPosition(), body->GetAngle());
    }
    if (rb) UpdateMass(*rb);
}

void PhysicsWorld2D::SyncProxies(Rigidbody2D& rb) {
    if (rb.colliders_.empty()) return;
    const b2Transform& xf = rb.body_->GetTransform();
    // All of a body's proxies share its pose.
    if (SameTransform(overlaps_->phase.transform(rb.colliders_.front()->proxy_), xf)) return;
    for (Collider2D* c : rb.colliders_) overlaps_->phase.SetTransform(c->proxy_, xf);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld2D::Step(float seconds) {
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) seconds = 0.0f;
    JoinPending();
    BeforeStep(seconds);
    FindTriggerContacts();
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
            // Its transform moved since the body wrote it: moved by hand.
            if (const uint64_t version = t.version(); version != rb.poseVersion_) {
                rb.poseVersion_ = version;
                const Pose pose = PoseOf(t);
                if ((pose.position - rb.writtenPosition_).Length() > kMovedEpsilon ||
                    AngleGap(pose.angle, rb.writtenAngle_) > kMovedEpsilon) {
                    body->SetTransform(ToB2(pose.position), pose.angle);
                    rb.writtenPosition_ = pose.position;
                    rb.writtenAngle_ = pose.angle;
                }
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
            if (const uint64_t version = t.version(); version != rb.poseVersion_) {
                rb.poseVersion_ = version;
                const Pose pose = PoseOf(t);
                rb.writtenPosition_ = pose.position;
                rb.writtenAngle_ = pose.angle;
            }
            // Also where a solid contact nudged it: a driven body is where its transform says.
            if (body->GetPosition() != ToB2(rb.writtenPosition_) || body->GetAngle() != rb.writtenAngle_)
                body->SetTransform(ToB2(rb.writtenPosition_), rb.writtenAngle_);
            if (body->GetType() == b2_dynamicBody) {
                body->SetLinearVelocity({0.0f, 0.0f});
                body->SetAngularVelocity(0.0f);
            }
        }
        uint16_t categories = 0;
        const bool fixed = body->GetType() == b2_staticBody;
        const bool driven = rb.applied_.bodyType != RigidbodyType2D::Dynamic;
        for (size_t i = 0; i < rb.colliders_.size(); ++i) {
            Collider2D& c = *rb.colliders_[i];
            RefreshShape(c, &rb);
            categories = static_cast<uint16_t>(categories | c.appliedCategory_);
            if (fixed) {
                AddToMasks(staticMasks_, c);
            } else if (driven) {
                AddToMasks(drivenMasks_, c);
            }
        }
        rb.categories_ = categories;
        SyncProxies(rb);
    }
    for (Collider2D* cp : loneColliders_) {
        Collider2D& c = *cp;
        if (c.shapeVersion_ != c.transform().version()) {
            const Pose pose = PoseOf(c.transform());
            if (b2Body* body = c.ownBody_; body && (body->GetPosition() != ToB2(pose.position) || body->GetAngle() != pose.angle))
                body->SetTransform(ToB2(pose.position), pose.angle);
            const b2Transform xf = TransformOf(pose.position, pose.angle);
            if (!SameTransform(overlaps_->phase.transform(c.proxy_), xf)) overlaps_->phase.SetTransform(c.proxy_, xf);
        }
        RefreshShape(c, nullptr);
        AddToMasks(staticMasks_, c);
    }
    for (Collider2D* c : flipped_) Reattach(*c);
    flipped_.clear();
    PutDrivenBodiesToSleep();
}

void PhysicsWorld2D::FindTriggerContacts() {
    const auto start = timeTriggerPhase_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    std::vector<TriggerBroadPhase::Pair>& ended = overlaps_->ended;
    std::vector<TriggerBroadPhase::Pair>& begun = overlaps_->begun;
    ended.clear();
    begun.clear();
    overlaps_->phase.Update(ended, begun);
    for (const TriggerBroadPhase::Pair& p : ended)
        events_.push_back({static_cast<Collider2D*>(p.a), static_cast<Collider2D*>(p.b), ContactKind::TriggerExit});
    for (const TriggerBroadPhase::Pair& p : begun)
        events_.push_back({static_cast<Collider2D*>(p.a), static_cast<Collider2D*>(p.b), ContactKind::TriggerEnter});
    if (timeTriggerPhase_)
        triggerMilliseconds_ =
            std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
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
    for (unsigned bits = c.appliedCategory_; bits != 0; bits &= bits - 1) {
        const int i = std::countr_zero(bits);
        masks[i] = static_cast<uint16_t>(masks[i] | c.appliedMask_);
    }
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
        rb.poseVersion_ = t.version();
        SyncProxies(rb);  // rays see where it went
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
    return c.lone_ ? nullptr : c.attachedRigidbody();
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
    Collider2D* within = inside.hit ? ColliderOf(inside.hit) : static_cast<Collider2D*>(overlaps_->phase.TriggerAt(ToB2(origin)));
    if (within) {
        result.collider = within;
        result.point = origin;
        result.normal = -dir;
        result.distance = 0.0f;
    } else if (reach > 0.0f) {
        // The solid shapes are Box2D's, the triggers the broad phase's: the nearer hit counts.
        const b2Vec2 from = ToB2(origin);
        const b2Vec2 to = ToB2(origin + dir * reach);
        ClosestRay ray;
        world_->RayCast(&ray, from, to);
        const TriggerBroadPhase::RayHit trigger = overlaps_->phase.RayCastTriggers(from, to);
        if (trigger.user && (!ray.hit || trigger.fraction < ray.fraction)) {
            result.collider = static_cast<Collider2D*>(trigger.user);
            result.point = FromB2((1.0f - trigger.fraction) * from + trigger.fraction * to);
            result.normal = FromB2(trigger.normal);
            result.distance = trigger.fraction * reach;
        } else if (ray.hit) {
            result.collider = ColliderOf(ray.hit);
            result.point = FromB2(ray.point);
            result.normal = FromB2(ray.normal);
            result.distance = ray.fraction * reach;
        } else {
            return result;
        }
    } else {
        return result;
    }
    result.rigidbody = result.collider->body_;
    return result;
}

}  // namespace host
