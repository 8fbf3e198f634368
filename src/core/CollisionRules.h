#pragma once
// Which collision tags react to which: the one table from which every collider of the game gets
// its physics filter, so that Box2D never makes a pair that no contact handler looks at.
//
//   "laser"            enemy hit areas, asteroids
//   "rocket"           enemy hit areas
//   "rocketExplosion"  enemy hit areas
//   "enemylaser"       the player's ship
//   "enemy"            the player's ship (its target ray is a ray, which filters never stop)
//   "asteroid"         the player's ship, and other asteroids (they overlap as they always did)
//   "coin"             the player's ship
//
// A pair meets when either side reacts to the other. Objects whose tag is not in the table keep
// the physics default and meet everything, tagged or not; so does everything of a scene that
// never applies the table.

#include <cstdint>
#include <string_view>

namespace host {
class GameObject;
}

namespace collision_rules {

struct Filter {
    uint16_t category = 0x0001;
    uint16_t mask = 0xFFFF;
    bool operator==(const Filter&) const = default;
};

/// The filter of a collider on an object with this tag (the default for a tag not in the table).
Filter FilterOf(std::string_view tag);
/// Whether the table lets colliders of these two tags meet.
bool Meet(std::string_view a, std::string_view b);
/// Gives every collider on `root` and on the objects below it the filter of its own object's tag.
void Apply(host::GameObject& root);

}  // namespace collision_rules
