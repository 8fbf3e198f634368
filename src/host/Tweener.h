#pragma once
// Value tweens: a float runs from a start to an end value over a time in seconds along an ease
// curve, handing each new value to a member function of its target and calling another member
// function once when it ends. The last step hands over the end value exactly.
//
// Tweens belong to an object (the target component's own): they advance by the scaled frame
// time in the tweens phase of World::Step (every tween's step first, then the completions),
// stand still while their object is inactive, and go when it is destroyed. Stop(object) ends all of an
// object's tweens without completing them. Handlers may stop tweens and start new ones; a tween
// started during the tween phase makes its first step in the next frame.
//
//   world().tweens().Value<&Ship::SlidePercentage, &Ship::MovementComplete>(*this, 0, 1, 3, Ease::OutSine);
//
// Starting and running tweens allocates nothing once the tween list has grown to its peak.

#include <cstddef>
#include <type_traits>
#include <vector>

#include "host/Component.h"

namespace host {

class GameObject;

enum class Ease { Linear, OutSine };

class Tweener {
public:
    Tweener();

    /// The value of an ease curve from `from` to `to` after `elapsed` of `duration` seconds;
    /// `to` from the end on (and at once for a duration of 0 or less).
    static float Evaluate(Ease ease, float from, float to, float elapsed, float duration);

    /// Tweens a value for `target`'s object: `OnStep` (a `void (C::*)(float)`) gets each new
    /// value, `OnComplete` (a `void (C::*)()`, or nullptr for none) runs once at the end.
    template <auto OnStep, auto OnComplete = nullptr, typename C>
    void Value(C& target, float from, float to, float seconds, Ease ease = Ease::Linear);

    /// Stops every tween of `owner`; none of them completes.
    void Stop(const GameObject& owner);
    /// Tweens of `owner` that have not ended or been stopped.
    size_t CountOf(const GameObject& owner) const;
    size_t count() const;

    /// Advances every tween of an active object by `seconds`. Run by the world each frame.
    void Advance(float seconds);
    /// Drops the tweens of an object that is being destroyed, without calling anything.
    void Forget(const GameObject& owner) { Stop(owner); }

private:
    using StepFn = void (*)(void*, float);
    using CompleteFn = void (*)(void*);

    struct Tween {
        const GameObject* owner;
        void* target;
        StepFn step;
        CompleteFn complete;
        float from;
        float to;
        float duration;
        float elapsed;
        Ease ease;
        bool alive;
        bool finished;  // reached its end value, completion still to come
    };

    // The target is kept as a C* turned into void*, and turned back into a C* before the call,
    // so members of C's base classes work as handlers too.
    template <typename C, auto M>
    static void StepTrampoline(void* t, float v) {
        (static_cast<C*>(t)->*M)(v);
    }
    template <typename C, auto M>
    static void CompleteTrampoline(void* t) {
        (static_cast<C*>(t)->*M)();
    }

    void Start(const GameObject& owner, void* target, StepFn step, CompleteFn complete, float from, float to,
               float seconds, Ease ease);

    std::vector<Tween> tweens_;
    bool advancing_ = false;
};

template <auto OnStep, auto OnComplete, typename C>
void Tweener::Value(C& target, float from, float to, float seconds, Ease ease) {
    static_assert(std::is_base_of_v<Component, C>, "a tween's target is a component (its object owns the tween)");
    StepFn step = &StepTrampoline<C, OnStep>;
    CompleteFn complete = nullptr;
    if constexpr (!std::is_null_pointer_v<decltype(OnComplete)>) complete = &CompleteTrampoline<C, OnComplete>;
    Start(target.gameObject(), static_cast<void*>(&target), step, complete, from, to, seconds, ease);
}

}  // namespace host
