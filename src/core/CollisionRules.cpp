/*
 * Turns the table of who reacts to whom into Box2D category and mask bits and writes them to the
 * colliders of an object tree. Apply asks FilterOf for each object's tag, and FilterOf builds the
 * mask by testing that tag against every listed one with Meet. Meet looks in both directions
 * because Box2D needs each side's mask to accept the other's category.
 */
#include "core/CollisionRules.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/Tags.h"
#include "host/Collider2D.h"
#include "host/GameObject.h"

namespace collision_rules {

namespace {

struct Row {
    std::string_view tag;
    std::initializer_list<std::string_view> reactsTo;
};

// Who reacts to whom, as the contact handlers read it (the receiver first).
const std::array<Row, 3> kReactions{{
    {tags::kPlayer, {tags::kEnemyLaser, tags::kEnemy, tags::kAsteroid, tags::kCoin}},
    {tags::kEnemy, {tags::kLaser, tags::kRocket, tags::kRocketExplosion}},  // the hit areas
    {tags::kAsteroid, {tags::kLaser, tags::kAsteroid}},
}};

// Every tag that gets a category of its own; bit 0 is everything else.
constexpr std::array<std::string_view, 8> kTags{tags::kPlayer,        tags::kLaser,      tags::kRocket,
                                                tags::kRocketExplosion, tags::kEnemyLaser, tags::kEnemy,
                                                tags::kAsteroid,   tags::kCoin};
constexpr uint16_t kOthers = 0x0001;

int IndexOf(std::string_view tag) {
    const auto* at = std::find(kTags.begin(), kTags.end(), tag);
    return at == kTags.end() ? -1 : static_cast<int>(at - kTags.begin());
}

// The shift by one leaves bit 0 to kOthers: index 0 gives 0x0002, index 7 gives 0x0100. Sixteen
// bits leave room for 15 tags.
uint16_t CategoryOf(int index) { return static_cast<uint16_t>(1u << (index + 1)); }

bool Reacts(std::string_view receiver, std::string_view other) {
    for (const Row& r : kReactions) {
        if (r.tag != receiver) continue;
        for (std::string_view t : r.reactsTo)
            if (t == other) return true;
    }
    return false;
}

}  // namespace

bool Meet(std::string_view a, std::string_view b) {
    if (IndexOf(a) < 0 || IndexOf(b) < 0) return true;
    return Reacts(a, b) || Reacts(b, a);
}

Filter FilterOf(std::string_view tag) {
    const int index = IndexOf(tag);
    if (index < 0) return {};
    // Starting from kOthers keeps unlisted objects colliding with this one. For a coin the
    // category is 0x0100 and the mask ends as 0x0003: the others and the player.
    Filter f{CategoryOf(index), kOthers};
    for (std::string_view other : kTags)
        if (Meet(tag, other)) f.mask = static_cast<uint16_t>(f.mask | CategoryOf(IndexOf(other)));
    return f;
}

void Apply(host::GameObject& root) {
    const Filter f = FilterOf(root.tag());
    for (const auto& c : root.components()) {
        if (auto* collider = dynamic_cast<host::Collider2D*>(c.get())) {
            collider->categoryBits = f.category;
            collider->maskBits = f.mask;
        }
    }
    // A child is filtered by its own tag and inherits nothing, so an unlisted child gets the
    // default.
    for (size_t i = 0; i < root.childCount(); ++i) Apply(*root.GetChild(i));
}

}  // namespace collision_rules
