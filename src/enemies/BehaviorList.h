#pragma once
// The fixed table of enemy behaviours: a behaviour name expands into the list of action names an
// enemy ship executes in order. Designers pick behaviours by name in the wave data; they cannot
// define new ones. Names are compared exactly (case-sensitive).

#include <string>
#include <string_view>
#include <vector>

#include "host/Behaviour.h"

class BehaviorList : public host::BehaviourOf<BehaviorList> {
public:
    /// An action list: names of the action vocabulary, in execution order. The names point at the
    /// table's own static strings.
    using ActionList = std::vector<std::string_view>;

    /// A new list for `behavior`; an unknown name logs "Behavior: <name>. -Invalid." and gives an
    /// empty list.
    ActionList GetActionList(std::string_view behavior);
    /// The same, into the caller's own list (cleared first), so a ship can reuse its storage and
    /// take its list without allocating once its capacity suffices.
    void GetActionList(std::string_view behavior, ActionList& out);

    /// The longest list the table holds (a ship reserves this much once).
    static constexpr size_t kLongestList = 5;
    /// Whether the table holds this behaviour.
    static bool Has(std::string_view behavior);
    /// Every behaviour name the table holds, in table order.
    static std::vector<std::string_view> Names();

    BehaviorList() { warning_.reserve(kWarningRoom); }
    BehaviorList(const BehaviorList& o) : Cloneable(o) { warning_.reserve(kWarningRoom); }

private:
    /// Room for the warning about an unknown name: written in place, so a ship of a wave with a
    /// misspelt behaviour does not allocate each time it is enabled.
    static constexpr size_t kWarningRoom = 128;
    std::string warning_;
};
