#pragma once
// A challenge kind: a shared, read-only data record of the challenge table. A slot bound to it
// counts the events of its tag towards a goal drawn from [minGoal, maxGoal).

#include <string>

struct Daily {
    /// The kind of event the challenge counts: "coin", "enemy", "incara", "vizarai", "arkunal",
    /// "asteroid" or "distance".
    std::string tag{};
    /// The title shown in the menu.
    std::string text{};
    /// Lowest goal that can be drawn.
    int minGoal = 0;
    /// Bound above the goals that can be drawn (drawn itself only when it equals minGoal).
    int maxGoal = 0;
    /// The record's own name in the table (the debug read-out shows it).
    std::string name = "daily";
};
