// The table of which tag reacts to which: every reaction in it makes contact in the physics world,
// and every other pair of the game's tags makes none.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/CollisionRules.h"
#include "core/Tags.h"
#include "host/BoxCollider2D.h"
#include "host/GameObject.h"
#include "host/PhysicsWorld2D.h"
#include "host/RaycastHit2D.h"
#include "host/Rigidbody2D.h"
#include "support/WorldFixture.h"

namespace {

using host::GameObject;

using std::string;

// The game's tags, and two outside the table: untagged and an unknown tag.
const std::vector<string> kTags{string(tags::kPlayer),     string(tags::kLaser), string(tags::kRocket),
                                string(tags::kRocketExplosion), string(tags::kEnemyLaser),
                                string(tags::kEnemy),      string(tags::kAsteroid), string(tags::kCoin), "",
                                "scenery"};

// Receiver first, as the game's contact handlers react.
const std::set<std::pair<string, string>> kReactions{
    {string(tags::kEnemy), string(tags::kLaser)},         {string(tags::kEnemy), string(tags::kRocket)},
    {string(tags::kEnemy), string(tags::kRocketExplosion)}, {string(tags::kAsteroid), string(tags::kLaser)},
    {string(tags::kPlayer), string(tags::kEnemyLaser)},   {string(tags::kPlayer), string(tags::kEnemy)},
    {string(tags::kPlayer), string(tags::kAsteroid)},     {string(tags::kPlayer), string(tags::kCoin)},
    {string(tags::kAsteroid), string(tags::kAsteroid)},
};

// The empty tag and "scenery" stand for objects the table does not cover.
bool Tagged(const std::string& t) { return !t.empty() && t != "scenery"; }

// A reaction has a receiver, but contact has no direction, so both orders are looked up. For coin
// and player the first lookup fails and {player, coin} is found by the second.
bool Expected(const std::string& a, const std::string& b) {
    if (!Tagged(a) || !Tagged(b)) return true;  // outside the table: as the physics default
    return kReactions.count({a, b}) > 0 || kReactions.count({b, a}) > 0;
}

/// Counts the trigger contacts its object is told of.
class Counter : public host::BehaviourOf<Counter> {
public:
    int entered = 0;

protected:
    void OnTriggerEnter2D(host::Collider2D&) override { ++entered; }
};

class CollisionRulesTest : public testing_support::WorldFixture {
protected:
    // Builds an object that can touch others: a body, a trigger box and a Counter. Apply comes
    // last because it takes the filter from the tag and writes it to colliders that already exist.
    GameObject& Thing(const std::string& tag, float x) {
        GameObject& o = world().CreateObject(tag.empty() ? "untagged" : tag);
        o.SetTag(tag);
        o.transform().SetPosition({x, 0, 0});
        // Gravity does not move a kinematic body, so each pair stays on its spot while the world
        // steps.
        o.AddComponent<host::Rigidbody2D>().bodyType = host::RigidbodyType2D::Kinematic;
        o.AddComponent<host::BoxCollider2D>().isTrigger = true;
        o.AddComponent<Counter>();
        collision_rules::Apply(o);
        return o;
    }
};

TEST_F(CollisionRulesTest, EveryReactionMakesContactAndNoOtherPairDoes) {
    // Each pair on a spot of its own, far from the others.
    struct Pair {
        // The objects belong to the world; the pair keeps plain pointers to read their counters
        // after the step.
        std::string a, b;
        GameObject* oa;
        GameObject* ob;
    };
    std::vector<Pair> pairs;
    float x = 0.0f;
    for (size_t i = 0; i < kTags.size(); ++i) {
        // Starting at i takes each unordered pair once and includes a tag with itself, which
        // asteroid against asteroid needs. Ten tags give 55 pairs.
        for (size_t j = i; j < kTags.size(); ++j) {
            GameObject& a = Thing(kTags[i], x);
            // Half a unit apart, so the two boxes overlap, while the next pair starts ten units
            // further on and touches neither.
            GameObject& b = Thing(kTags[j], x + 0.5f);
            pairs.push_back({kTags[i], kTags[j], &a, &b});
            x += 10.0f;
        }
    }
    // Contacts are reported while the world steps. The count is still 1 afterwards, as entering is
    // told once and not again while the overlap lasts.
    Step(2);
    for (const Pair& p : pairs) {
        const int expected = Expected(p.a, p.b) ? 1 : 0;
        // Both objects are checked, since a contact has to be told to each side, whichever of them
        // reacts.
        EXPECT_EQ(p.oa->GetComponent<Counter>()->entered, expected) << "'" << p.a << "' with '" << p.b << "'";
        EXPECT_EQ(p.ob->GetComponent<Counter>()->entered, expected) << "'" << p.b << "' with '" << p.a << "'";
        // Meet answers the same question without physics, so it must agree with what the world
        // did.
        EXPECT_EQ(collision_rules::Meet(p.a, p.b), Expected(p.a, p.b)) << p.a << " / " << p.b;
    }
}

TEST_F(CollisionRulesTest, ApplyReachesTheCollidersBelowAndRaysStillSeeEverything) {
    GameObject& enemy = world().CreateObject("ship");
    enemy.SetTag(tags::kEnemy);
    enemy.AddComponent<host::Rigidbody2D>().bodyType = host::RigidbodyType2D::Kinematic;
    GameObject& area = world().CreateObject("hitArea", &enemy);
    // The child carries the tag itself. Apply is called on the parent, but each collider gets the
    // filter of its own object's tag, as the untagged child below shows.
    area.SetTag(tags::kEnemy);
    area.AddComponent<host::BoxCollider2D>().isTrigger = true;
    GameObject& plain = world().CreateObject("plain", &enemy);
    plain.AddComponent<host::BoxCollider2D>();
    collision_rules::Apply(enemy);
    const collision_rules::Filter f = collision_rules::FilterOf(tags::kEnemy);
    EXPECT_EQ(area.GetComponent<host::BoxCollider2D>()->categoryBits, f.category);
    EXPECT_EQ(area.GetComponent<host::BoxCollider2D>()->maskBits, f.mask);
    EXPECT_EQ(collision_rules::FilterOf(""), collision_rules::Filter{}) << "an untagged child keeps the default";
    EXPECT_EQ(plain.GetComponent<host::BoxCollider2D>()->maskBits, 0xFFFF);
    // Without this the comparisons above would prove little: if the enemy filter equalled the
    // default, an untouched collider would pass them.
    EXPECT_NE(f, collision_rules::Filter{});

    // Moving the parent carries both child colliders along. No step runs before the ray is cast,
    // so the ray has to see the new position at once.
    enemy.transform().SetPosition({5, 0, 0});
    const host::RaycastHit2D hit = world().physics().Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    // The enemy has no collider of its own, so the ray strikes a child's, yet the hit names the
    // object that holds the Rigidbody2D.
    EXPECT_EQ(hit.gameObject(), &enemy);
}

}  // namespace
