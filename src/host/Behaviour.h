#pragma once
// The base of the game's behaviours: a component that also gets a start step, a per-frame step,
// the physics contact hooks and delayed calls of its own operations.
//
// Each hook states its contract where it is declared below, naming the frame's phases as World.h
// lists them.

#include <cstdint>
#include <type_traits>

#include "host/Component.h"

namespace host {

class Collider2D;
struct Collision2D;

class Behaviour : public Component {
public:
    /// Runs `Method` (a member of this behaviour's class, no arguments) after `seconds` of game
    /// time. It runs even if the object was made inactive meanwhile, but never after the object
    /// is destroyed. Several may be pending at once.
    template <auto Method>
    void Invoke(float seconds);
    /// Cancels every pending call of `Method` on this behaviour.
    template <auto Method>
    void CancelInvoke();
    /// Cancels every pending call on this behaviour.
    void CancelInvoke();
    template <auto Method>
    bool IsInvoking() const;

protected:
    Behaviour() { isBehaviour_ = true; }
    Behaviour(const Behaviour& other) : Component(other) { isBehaviour_ = true; }

    /// Once, before the first Update, in the next start phase after the behaviour first became
    /// active and enabled: activated during contact delivery or the start phase, it starts in the
    /// same frame; later in a frame, in the next one. It waits while the behaviour is inactive.
    virtual void Start() {}
    /// Once per frame in the update phase while active, enabled and started, in the behaviours'
    /// creation order; a behaviour created during the phase waits for the next frame. A class that
    /// does not override it is dropped from the update phase.
    virtual void Update() { noFrameStep_ = true; }
    /// A trigger contact began, delivered in the physics phase after the step, for colliders on
    /// this object or on the object of their rigid body; it may deactivate objects, take from the
    /// pool and move things.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    /// A trigger contact ended; one that ended outside a step (a collider disabled, an object made
    /// inactive) comes after the next step, or in the delivery under way. A destroyed collider's
    /// contacts are dropped with it.
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    /// A solid contact began; delivered as OnTriggerEnter2D is.
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
    /// A solid contact ended; delivered as OnTriggerExit2D is.
    virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}

private:
    friend class World;
    friend class PhysicsWorld2D;
    using Call = void (*)(Behaviour&);
    template <auto Method>
    static void Trampoline(Behaviour& b);
    void ScheduleCall(Call call, float seconds);
    void CancelCall(Call call);
    bool HasCall(Call call) const;

    bool started_ = false;
    bool startQueued_ = false;
    bool stepping_ = false;     // in the world's list of frame steps
    bool noFrameStep_ = false;  // its class has no frame step of its own
    uint64_t order_ = 0;        // creation order among behaviours
};

/// Shorthand for a behaviour class with its copy operation: `class Foo : public BehaviourOf<Foo>`.
template <typename Derived>
using BehaviourOf = Cloneable<Derived, Behaviour>;

namespace detail {
template <typename M>
struct MemberClass;
template <typename C>
struct MemberClass<void (C::*)()> { using type = C; };
}  // namespace detail

template <auto Method>
void Behaviour::Trampoline(Behaviour& b) {
    using C = typename detail::MemberClass<decltype(Method)>::type;
    (static_cast<C&>(b).*Method)();
}

template <auto Method>
void Behaviour::Invoke(float seconds) {
    using C = typename detail::MemberClass<decltype(Method)>::type;
    static_assert(std::is_base_of_v<Behaviour, C>, "Invoke needs a member of a behaviour");
    ScheduleCall(&Trampoline<Method>, seconds);
}

template <auto Method>
void Behaviour::CancelInvoke() { CancelCall(&Trampoline<Method>); }

template <auto Method>
bool Behaviour::IsInvoking() const { return HasCall(&Trampoline<Method>); }

}  // namespace host
