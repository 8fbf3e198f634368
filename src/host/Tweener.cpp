/*
 * Runs a list of tweens, each an entry with an owner, a target and two plain function pointers.
 * Advance goes through the list twice, first stepping values and then completing those that
 * reached their end. Since handlers can call Start and Stop meanwhile, stopped entries are only
 * marked while advancing_ is set and are erased afterwards.
 */
#include "host/Tweener.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/GameObject.h"

namespace host {

Tweener::Tweener() { tweens_.reserve(256); }

// The negated comparison also returns the end value when either time is NaN. OutSine from 0 to 10
// at half time gives 10 * sin(pi/4), about 7.07.
float Tweener::Evaluate(Ease ease, float from, float to, float elapsed, float duration) {
    if (!(elapsed < duration)) return to;
    const float t = elapsed > 0.0f ? elapsed / duration : 0.0f;
    switch (ease) {
        case Ease::OutSine:
            return from + (to - from) * std::sin(t * std::numbers::pi_v<float> * 0.5f);
        case Ease::Linear:
            break;
    }
    return from + (to - from) * t;
}

void Tweener::Start(const GameObject& owner, void* target, StepFn step, CompleteFn complete, float from, float to,
                    float seconds, Ease ease) {
    // An infinite duration would never be reached; as 0 the tween ends at its first advance.
    if (!std::isfinite(seconds)) seconds = 0.0f;
    tweens_.push_back({&owner, target, step, complete, from, to, seconds, 0.0f, ease, true, false});
}

void Tweener::Stop(const GameObject& owner) {
    for (Tween& t : tweens_)
        if (t.owner == &owner) t.alive = false;
    // Erasing during Advance would shift the entries it is indexing.
    if (!advancing_) std::erase_if(tweens_, [](const Tween& t) { return !t.alive; });
}

size_t Tweener::CountOf(const GameObject& owner) const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.alive && t.owner == &owner; }));
}

size_t Tweener::count() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.alive; }));
}

void Tweener::Advance(float seconds) {
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) seconds = 0.0f;
    advancing_ = true;
    // Handlers may start tweens (appended, so the list may move) and stop any: work by index
    // and read each entry afresh after every call.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        // alive is checked first, so the owner of a stopped tween is never dereferenced.
        if (!t.alive || t.finished || !t.owner->activeInHierarchy()) continue;
        t.elapsed += seconds;
        t.finished = !(t.elapsed < t.duration);
        const float value = Evaluate(t.ease, t.from, t.to, t.elapsed, t.duration);
        // Must be the last use of t, as the handler may make the list reallocate.
        if (t.step) t.step(t.target, value);
    }
    for (size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        // A finished tween of an object made inactive meanwhile completes when it is back.
        if (!t.alive || !t.finished || !t.owner->activeInHierarchy()) continue;
        // Cleared before the call, so the handler no longer counts this tween and t is not touched
        // afterwards.
        t.alive = false;
        if (t.complete) t.complete(t.target);
    }
    advancing_ = false;
    std::erase_if(tweens_, [](const Tween& t) { return !t.alive; });
}

}  // namespace host
