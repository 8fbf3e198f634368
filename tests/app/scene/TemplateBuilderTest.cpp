// The template builder: each template carries its record's key, tag, stock and lifetime, and a
// shot or an enemy ship the parts its behaviour needs.
#include <string>
#include <vector>

#include "app/data/GameData.h"
#include "app/scene/TemplateBuilder.h"
#include "core/PoolKeys.h"
#include "core/PoolingSystem.h"
#include "core/Tags.h"
#include "enemies/EnemyEntity.h"
#include "host/BoxCollider2D.h"
#include "host/GameObject.h"
#include "host/SpriteRenderer.h"
#include "host/Rigidbody2D.h"
#include "host/World.h"
#include "player/Projectile.h"
#include "presentation/SelfDestruction.h"
#include "support/WorldFixture.h"

namespace {

using host::GameObject;
using testing_support::WorldFixture;

// Gives each test a world with an empty pool for the builder to stock. The tests then read the
// pool's list and the returned templates without the pool ever making copies.
class TemplateBuilderTest : public WorldFixture {
protected:
    TemplateBuilderTest() {
        GameObject& o = world().CreateObject("Pool");
        o.SetActive(false);  // a pool that never wakes: only its list of templates matters here
        // The component belongs to its object in the world; the fixture only borrows the pointer
        // and must not delete it.
        pool = &o.AddComponent<PoolingSystem>();
    }
    PoolingSystem* pool = nullptr;
};

TEST_F(TemplateBuilderTest, EachTemplateCarriesItsRecordsKeyTagStockAndLifetime) {
    // The stocks and lifetimes all differ, so a template that took its numbers from another record
    // would show. In the grouped records the first number is the stock and the second the
    // lifetime: the blast's 4 and 0.25 return in its row below.
    GameData::Settings s;
    s.rocketStock = 3;
    s.rocketLifetime = 2.5f;
    s.rocketBlast = {4, 0.25f, {}};
    s.coinStock = 21;
    s.pointsLabel = {6, 1.5f, {}};
    s.asteroidStock = 9;
    TemplateBuilder b(world(), *pool);
    struct Row {
        GameObject* made;
        std::string_view key;
        std::string_view tag;
        int stock;
        float lifetime;  // 0: none
    };
    // Elements in a braced list are evaluated from left to right, so the templates are made in row
    // order. The loop depends on this when it pairs row i with the pool's item i.
    const Row rows[] = {
        {&b.MakeRocket(s), pool_keys::kPlayerMissile, tags::kRocket, 3, 2.5f},
        {&b.MakeRocketBlast(s), pool_keys::kRocketExplosion, tags::kRocketExplosion, 4, 0.25f},
        {&b.MakeCoin(s), pool_keys::kCoin, tags::kCoin, 21, 0.0f},
        {&b.MakeEffect(pool_keys::kExplosionSmall, {7, 0.75f, {}}), pool_keys::kExplosionSmall, "", 7, 0.75f},
        {&b.MakeSound(pool_keys::kAudioStart, {2, 1.25f, {}}), pool_keys::kAudioStart, "", 2, 1.25f},
        {&b.MakePointsLabel(s), pool_keys::kPointsCanvas, "", 6, 1.5f},
        {&b.MakeAsteroid(s), pool_keys::kAsteroid, tags::kAsteroid, 9, 0.0f},
    };
    // Each Make call must add exactly one item. Asserted, since the loop indexes the pool's list
    // by row.
    ASSERT_EQ(pool->poolingItems.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // Names the row in the message of a failure inside the loop.
        SCOPED_TRACE(r.key);
        EXPECT_EQ(r.made->name(), r.key);
        EXPECT_EQ(r.made->tag(), r.tag);
        EXPECT_EQ(pool->poolingItems[i].template_, r.made) << "stocked in the order made";
        EXPECT_EQ(pool->poolingItems[i].amount, r.stock);
        const SelfDestruction* life = r.made->GetComponent<SelfDestruction>();
        // A lifetime above 0 requires a SelfDestruction with that very value. The coin and the
        // asteroid have 0 and must not carry the component at all, not even one set to zero.
        if (r.lifetime > 0.0f) {
            ASSERT_NE(life, nullptr);
            EXPECT_EQ(life->whenToSelfDestruct, r.lifetime);
        } else {
            EXPECT_EQ(life, nullptr) << "it goes back by other means";
        }
    }
}

TEST_F(TemplateBuilderTest, ShotsAndShipsComeWithTheirBodiesAndParts) {
    TemplateBuilder b(world(), *pool);
    GameData::Shot laser;
    // The key decides the tag: the default laser's key makes a player's shot, while the other key
    // used here makes an enemy's.
    laser.key = std::string(pool_keys::kDefaultLaser);
    GameData::Shot enemyShot;
    enemyShot.key = "prefab_test_shot";
    enemyShot.scale = {0.4f, 0.2f};
    GameObject& l = b.MakeShot(laser);
    GameObject& e = b.MakeShot(enemyShot);
    EXPECT_EQ(l.tag(), tags::kLaser);
    EXPECT_EQ(e.tag(), tags::kEnemyLaser);
    // The record gives only x and y; the builder has to supply 1 for z.
    EXPECT_EQ(e.transform().localScale(), (host::Vec3{0.4f, 0.2f, 1.0f}));
    // Both sides' shots go through the same checks, as they need the same body and sprite.
    for (GameObject* shot : {&l, &e}) {
        const host::Rigidbody2D* body = shot->GetComponent<host::Rigidbody2D>();
        ASSERT_NE(body, nullptr) << "a shot moves by its transform on a kinematic body";
        EXPECT_EQ(body->bodyType, host::RigidbodyType2D::Kinematic);
        EXPECT_NE(shot->GetComponent<Projectile>()->spriteRend, nullptr);
    }

    // A shot's art may glow round a smaller collider.
    GameData::Shot glowing;
    glowing.key = "glowing";
    // At 200 pixels a side the art should measure 2 by 2 in the world, which makes 100 pixels to a
    // unit. The hitbox below is smaller, so the two sizes cannot be confused.
    glowing.look.widthPx = glowing.look.heightPx = 200;
    glowing.hitbox = host::Vec2{1.0f, 0.5f};
    const GameObject& g = b.MakeShot(glowing);
    ASSERT_NE(g.GetComponent<host::BoxCollider2D>(), nullptr);
    EXPECT_EQ(g.GetComponent<host::BoxCollider2D>()->size, (host::Vec2{1.0f, 0.5f}));
    // The art keeps its full size although the collider beside it is only 1 by 0.5.
    EXPECT_EQ(g.GetComponent<Projectile>()->spriteRend->sprite->worldSize(), (host::Vec2{2.0f, 2.0f}));
    glowing.key = "plainShot";
    // With the optional hitbox cleared the collider falls back to the art's 2 by 2. The key is
    // changed too, so this second template does not repeat the first one's.
    glowing.hitbox.reset();
    EXPECT_EQ(b.MakeShot(glowing).GetComponent<host::BoxCollider2D>()->size, (host::Vec2{2.0f, 2.0f}))
        << "without a hitbox the collider is the art's size";

    // Apart from their keys the two records differ only in the boss flag, so the differences found
    // below come from it.
    GameData::Enemy plain, boss;
    plain.key = "plain";
    boss.key = "boss";
    boss.boss = true;
    const EnemyEntity& p = *b.MakeEnemy(plain).GetComponent<EnemyEntity>();
    const EnemyEntity& q = *b.MakeEnemy(boss).GetComponent<EnemyEntity>();
    EXPECT_EQ(p.dGun, nullptr) << "only a boss has the double gun";
    // Asserted because a boss without its double gun makes the checks on the muzzles pointless.
    ASSERT_NE(q.dGun, nullptr);
    EXPECT_NE(q.dMuzzleC, nullptr);
    EXPECT_NE(q.dMuzzleD, nullptr);
    // A boss wears its guns: gun A, its second gun and the double gun.
    EXPECT_EQ(p.gunSprites.size(), 1u);
    // The ordinary enemy shows one gun sprite and the boss three, though both have a gun B object:
    // its position is read on the ordinary one below.
    EXPECT_EQ(q.gunSprites.size(), 3u);
    EXPECT_NE(q.gunB->GetComponent<host::SpriteRenderer>(), nullptr);
    // Gun A hangs below the hull's centre, gun B as far above it.
    EXPECT_LT(p.gunA->transform().localPosition().y, 0.0f);
    // The offsets mirror each other exactly: with gun A at -0.3, gun B must be at 0.3.
    EXPECT_EQ(p.gunB->transform().localPosition().y, -p.gunA->transform().localPosition().y);
}

}  // namespace
