#pragma once
// How a copy is named: World::Instantiate names a copy of an object "x" as "x(Clone)". Code that
// recognises copies by name asks IsCloneName instead of spelling the name out.

#include <string>
#include <string_view>

namespace host {

inline constexpr std::string_view kCloneSuffix = "(Clone)";

/// The name a copy of an object named `original` gets.
inline std::string CloneName(std::string_view original) {
    std::string name(original);
    name += kCloneSuffix;
    return name;
}

/// Whether `name` is the name a copy of an object named `original` gets (allocates nothing).
constexpr bool IsCloneName(std::string_view name, std::string_view original) {
    return name.size() == original.size() + kCloneSuffix.size() && name.substr(0, original.size()) == original &&
           name.substr(original.size()) == kCloneSuffix;
}

}  // namespace host
