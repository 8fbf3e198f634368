#pragma once
// The base of the game's behaviours: a component that also gets a start step, a per-frame step,
// the physics contact hooks and delayed calls of its own operations.
//
// Lifecycle, in addition to Component's:
// - Start: once, before the behaviour's first Update, in the start phase of the frame after it
//   first became active and enabled (it waits while the behaviour is inactive).
// - Update: once per frame while active and enabled, in creation order of the behaviours.
// - OnTriggerEnter2D / OnTriggerExit2D / OnCollisionEnter2D / OnCollisionExit2D: after the
//   physics step of the frame, for contacts of colliders on this object or on the object of the
//   rigid body they belong to. Handlers may deactivate objects, take from the pool, move things.
// See World.h for the order of the phases within a frame.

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

    virtual void Start() {}
    /// The frame step. A class that does not override it is dropped from the update phase.
    virtual void Update() { noFrameStep_ = true; }
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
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
