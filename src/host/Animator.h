#pragma once
// An animation controller driven by named triggers. It keeps a count of triggers and the last
// few names so tests can observe them, and tells a listener (the front end, which plays a visual
// effect or an animation event for a trigger). Firing a trigger allocates nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "host/Component.h"

namespace host {

class Animator : public Cloneable<Animator> {
public:
    using Listener = std::function<void(Animator&, std::string_view trigger)>;

    /// Fires the trigger (names longer than 31 bytes are recorded cut short).
    void SetTrigger(std::string_view name);
    /// Triggers fired so far.
    uint64_t triggerCount() const { return count_; }
    /// The most recent trigger, or "" when none was fired.
    std::string_view lastTrigger() const { return Recent(0); }
    /// The n-th most recent trigger (0 is the last), or "" beyond what is kept (8).
    std::string_view Recent(size_t n) const;
    /// How many of the kept recent triggers have this name.
    int RecentCount(std::string_view name) const;
    /// Game seconds since the last trigger of this name among the kept ones, or a negative
    /// number when none is kept (front ends show flashes for a moment after their trigger).
    float SecondsSince(std::string_view name) const;

    /// A listener for every animator of the world, set once by a front end or a test.
    static void SetListener(Listener l) { Listener_() = std::move(l); }

private:
    static Listener& Listener_();
    struct Name {
        std::array<char, 32> text{};
        uint8_t len = 0;
        double at = 0.0;  // game time when it fired
    };
    std::array<Name, 8> recent_{};
    uint64_t count_ = 0;
};

}  // namespace host
