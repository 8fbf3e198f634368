#pragma once
// A challenge kind: a shared data record. Placeholder: only the tag, which daily progress compares.

#include <string>

struct Daily {
    /// The kind of event the challenge counts ("coin", "enemy", "distance", ...).
    std::string tag;
};
