/*
 * Turns designer records into pool templates, one Make method for each kind of object. Each method
 * creates a template under its pool key, adds tag, body, colliders, sprite and behaviour, and ends
 * with Stock, which applies the collision rules and lists the template with its amount in the
 * pool. MakeAll runs the methods in a fixed order, and TemplateNames repeats that order without
 * touching a world. Sizes come mostly from the sprites or from the enemy's collider, so a sprite
 * has to exist before the collider or muzzle offset measured from it.
 */
#include "app/scene/TemplateBuilder.h"

#include <string>

#include "app/scene/CanvasAnchor.h"
#include "app/scene/SceneParts.h"
#include "core/CollisionRules.h"
#include "core/PoolKeys.h"
#include "core/PoolingSystem.h"
#include "core/Tags.h"
#include "enemies/Asteroid.h"
#include "enemies/EnemyEntity.h"
#include "enemies/EnemyHitDetector.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/BoxCollider2D.h"
#include "host/CircleCollider2D.h"
#include "host/GameObject.h"
#include "host/RectTransform.h"
#include "host/SpriteRenderer.h"
#include "host/Text.h"
#include "host/World.h"
#include "player/Missile.h"
#include "player/Projectile.h"
#include "presentation/DeleteIfOffscreen.h"

using host::GameObject;
using namespace scene_parts;

namespace {

// Returns the component so that a caller can set more on it, as the coin does.
DeleteIfOffscreen& FieldBox(GameObject& o) {
    return Offscreen(o, {TemplateBuilder::kFieldMinX, TemplateBuilder::kFieldMinY},
                     {TemplateBuilder::kFieldMaxX, TemplateBuilder::kFieldMaxY});
}

}  // namespace

host::Sprite* TemplateBuilder::SpriteOf(std::string_view id, const GameData::Look& look) {
    // The qualifier is needed: inside the class the plain name finds this two-argument member and
    // hides the shared helper.
    return scene_parts::SpriteOf(world_, id, look);
}

// Called last by each Make method, when the tag, the colliders and the children are in place,
// because the rules are applied to the object as it stands at this moment. The pool entry keeps a
// pointer to the template, and no copies are made here.
void TemplateBuilder::Stock(GameObject& t, int amount) {
    collision_rules::Apply(t);  // every template's colliders meet only what reacts to their tag
    pool_.poolingItems.push_back({&t, amount});
}

// Must be kept in step with MakeAll by hand: a template added, dropped or moved there needs the
// same change here. Nothing is filtered, so a key that appears twice in the records appears twice
// in the result.
std::vector<std::string> TemplateBuilder::TemplateNames(const GameData& data) {
    const GameData::Settings& s = data.settings;
    std::vector<std::string> names;
    for (const GameData::Shot& shot : data.shots) names.push_back(shot.key);
    names.emplace_back(pool_keys::kPlayerMissile);
    names.emplace_back(pool_keys::kRocketExplosion);
    names.emplace_back(pool_keys::kCoin);
    for (const auto& [key, effect] : s.effects) names.push_back(key);
    for (const auto& [key, sound] : s.sounds) names.push_back(key);
    names.emplace_back(pool_keys::kPointsCanvas);
    names.emplace_back(pool_keys::kAsteroid);
    for (const GameData::Enemy& e : data.enemies) names.push_back(e.key);
    return names;
}

void TemplateBuilder::MakeAll(const GameData& data) {
    const GameData::Settings& s = data.settings;
    for (const GameData::Shot& shot : data.shots) MakeShot(shot);
    MakeRocket(s);
    MakeRocketBlast(s);
    MakeCoin(s);
    for (const auto& [key, effect] : s.effects) MakeEffect(key, effect);
    for (const auto& [key, sound] : s.sounds) MakeSound(key, sound);
    MakePointsLabel(s);
    MakeAsteroid(s);
    for (const GameData::Enemy& e : data.enemies) MakeEnemy(e);
}

GameObject& TemplateBuilder::MakeShot(const GameData::Shot& shot) {
    // The key alone decides whose shot this is; it selects the tag and whether the record's scale
    // is used.
    const bool players = shot.key == pool_keys::kDefaultLaser;
    GameObject& t = world_.CreateTemplate(shot.key);
    t.SetTag(players ? tags::kLaser : tags::kEnemyLaser);
    auto& p = t.AddComponent<Projectile>();
    p.projectileSpeed = shot.projectileSpeed;
    p.rightLimit = shot.rightLimit;
    p.damage = shot.damage;
    // The renderer has to come before the box below, which reads the sprite's size through this
    // pointer when the record gives no hitbox.
    p.spriteRend = &Renderer(t, SpriteOf(shot.key, shot.look), draw_order::kShot);
    Body(t, host::RigidbodyType2D::Kinematic);
    // The sprite and the collider both follow the shot's scale: the laser's is its ship's. The
    // collider may be smaller than the art, which draws a glow round the part that hits.
    Box(t, shot.hitbox.value_or(p.spriteRend->sprite->worldSize()), true);
    // The record's scale is skipped for the player's laser, whose ship sets it.
    if (!players) t.transform().SetLocalScale({shot.scale.x, shot.scale.y, 1.0f});
    Stock(t, shot.stock);
    return t;
}

GameObject& TemplateBuilder::MakeRocket(const GameData::Settings& s) {
    // Given back when it leaves the field or after its lifetime (a rocket whose target was given
    // back keeps circling that spot).
    GameObject& rocket = world_.CreateTemplate(pool_keys::kPlayerMissile);
    rocket.SetTag(tags::kRocket);
    rocket.AddComponent<Missile>().speedIncrement = s.rocketSpeedIncrement;
    Body(rocket, host::RigidbodyType2D::Kinematic);
    host::Sprite* sprite = SpriteOf("rocket", s.rocketLook);
    Box(rocket, sprite->worldSize(), true);
    Renderer(rocket, sprite, draw_order::kShot);
    Lifetime(rocket, s.rocketLifetime);
    FieldBox(rocket);
    Stock(rocket, s.rocketStock);
    return rocket;
}

GameObject& TemplateBuilder::MakeRocketBlast(const GameData::Settings& s) {
    GameObject& blast = world_.CreateTemplate(pool_keys::kRocketExplosion);
    blast.SetTag(tags::kRocketExplosion);
    Body(blast, host::RigidbodyType2D::Kinematic);
    auto& area = blast.AddComponent<host::CircleCollider2D>();
    // The hit radius has its own setting and does not follow the size of the drawn blast.
    area.radius = s.rocketBlastRadius;
    area.isTrigger = true;
    Renderer(blast, SpriteOf("rocket_blast", s.rocketBlast.look), draw_order::kEffect);
    Lifetime(blast, s.rocketBlast.lifetime);
    Stock(blast, s.rocketBlast.stock);
    return blast;
}

GameObject& TemplateBuilder::MakeCoin(const GameData::Settings& s) {
    GameObject& coin = world_.CreateTemplate(pool_keys::kCoin);
    coin.SetTag(tags::kCoin);
    // The minus sign means a positive coinDrift moves the coin left.
    Body(coin, host::RigidbodyType2D::Kinematic).SetVelocity({-s.coinDrift, 0.0f});
    host::Sprite* sprite = SpriteOf("coin", s.coinLook);
    Box(coin, sprite->worldSize(), true);
    Renderer(coin, sprite, draw_order::kEffect);
    // The coin gets no lifetime, so leaving the field box is the one way back to the pool set up
    // here.
    FieldBox(coin).isCoin = true;
    Stock(coin, s.coinStock);
    return coin;
}

GameObject& TemplateBuilder::MakeEffect(std::string_view key, const GameData::Effect& effect) {
    GameObject& e = world_.CreateTemplate(key);
    // The pool key doubles as the sprite's id. With no body or collider, an effect is purely
    // visual.
    Renderer(e, SpriteOf(key, effect.look), draw_order::kEffect);
    Lifetime(e, effect.lifetime);
    Stock(e, effect.stock);
    return e;
}

GameObject& TemplateBuilder::MakeSound(std::string_view key, const GameData::Effect& sound) {
    GameObject& e = world_.CreateTemplate(key);
    // No clip is assigned here, and the record's look is not read.
    e.AddComponent<host::AudioSource>().playOnAwake = true;
    Lifetime(e, sound.lifetime);
    Stock(e, sound.stock);
    return e;
}

GameObject& TemplateBuilder::MakePointsLabel(const GameData::Settings& s) {
    // The text is the first child; the root follows the world.
    GameObject& points = world_.CreateTemplate(pool_keys::kPointsCanvas);
    GameObject& label = world_.CreateObject("label", &points);
    // The height leaves 8 pixels beyond the font size: a size of 24 gives a rectangle 32 high.
    auto& rect = Rect(label, 0, 0, 160, static_cast<float>(s.pointsFontSize) + 8.0f);
    auto& text = label.AddComponent<host::Text>();
    text.fontSize = s.pointsFontSize;
    text.color = s.pointsColour;
    text.align = host::TextAlign::Center;
    // The anchor sits on the root but holds the child's rectangle, so the label must stay part of
    // this template.
    points.AddComponent<CanvasAnchor>().rect = &rect;
    Lifetime(points, s.pointsLabel.lifetime);
    Stock(points, s.pointsLabel.stock);
    return points;
}

GameObject& TemplateBuilder::MakeAsteroid(const GameData::Settings& s) {
    GameObject& rock = world_.CreateTemplate(pool_keys::kAsteroid);
    rock.SetTag(tags::kAsteroid);
    Body(rock, host::RigidbodyType2D::Dynamic);
    host::Sprite* sprite = SpriteOf("asteroid", s.asteroidLook);
    // A trigger: rocks drift through ships and each other, so none is ever stopped inside the
    // field, where its wave could not end.
    auto& area = rock.AddComponent<host::CircleCollider2D>();
    // Half the sprite's width; the height is ignored. A sprite 120 pixels wide is 1.2 units across
    // and gets a radius of 0.6.
    area.radius = 0.5f * sprite->worldSize().x;
    area.isTrigger = true;
    Renderer(rock, sprite, draw_order::kAsteroid);
    Asteroid& a = rock.AddComponent<Asteroid>();
    a.size = Asteroid::ASTEROIDSIZE::large;
    a.force = s.asteroidForce;
    a.anim = &rock.AddComponent<host::Animator>();
    Stock(rock, s.asteroidStock);
    return rock;
}

GameObject& TemplateBuilder::MakeEnemy(const GameData::Enemy& d) {
    GameObject& t = world_.CreateTemplate(d.key);
    t.SetTag(tags::kEnemy);
    Body(t, host::RigidbodyType2D::Kinematic);
    auto& e = t.AddComponent<EnemyEntity>();
    e.size = d.size;
    e.health = d.health;
    e.points = d.points;
    e.coinReward = d.coinReward;
    e.enemyFaction = d.faction;
    e.damageTakenWhenTouch = d.damageTakenWhenTouch;
    e.usesLaser = d.usesLaser;
    e.boss = d.boss;
    e.fireRateA = d.fireRateA;
    e.fireRateB = d.fireRateB;
    e.fireRateCD = d.fireRateCD;
    e.projectileTypeA = d.projectileTypeA;
    e.projectileTypeB = d.projectileTypeB;
    e.projectileTypeCD = d.projectileTypeCD;
    // The suffixes keep the ship's sprites apart in the library: a key "scout" would give
    // scout_shot, scout_body, scout_gun and scout_thruster.
    e.projectileSprite = SpriteOf(d.key + "_shot", d.projectile);
    // This box is solid, while the hit area below repeats its size as a trigger on a child object.
    // Both come from the same record field, so they change together.
    e.col = &Box(t, d.collider, false);
    e.anim = &t.AddComponent<host::Animator>();
    e.bodySprite = &Renderer(t, SpriteOf(d.key + "_body", d.body), 0);

    GameObject& hit = world_.CreateObject("hitArea", &t);
    hit.SetTag(tags::kEnemy);
    Box(hit, d.collider, true);
    // The detector is on the child and reaches the ship's health and state through this pointer.
    hit.AddComponent<EnemyHitDetector>().enemyScript = &e;

    // The ship turns to face left about the vertical axis, so its own x runs along the depth:
    // offsets along the ship are given in z (behind it is −z), and guns that are not aimed carry
    // the opposite turn so that their shots fly left.
    host::Sprite* gunSprite = SpriteOf(d.key + "_gun", d.gun);
    // Distance from a gun's centre to its muzzle: half the gun's length plus a gap of 0.1. A gun
    // 80 pixels long measures 0.8 units, so the muzzle sits 0.5 out.
    const float reach = 0.5f * gunSprite->worldSize().x + 0.1f;
    // A negative offset, a fifth of the collider's height: for a height of 2 it is -0.4, which
    // puts gun A at -0.4 and gun B, using the opposite sign, at +0.4.
    const float below = -0.2f * d.collider.y;

    GameObject& gunA = world_.CreateObject("gunA", &t);
    gunA.transform().SetLocalPosition({0.0f, below, 0.0f});
    e.gunA = &gunA;
    e.gunSprites.push_back(&Renderer(gunA, gunSprite, 0));
    GameObject& muzzleA = world_.CreateObject("muzzleA", &gunA);
    // The muzzle is a child of the gun, so it swings with the gun when that turns. Negative x is
    // the gun's firing side.
    muzzleA.transform().SetLocalPosition({-reach, 0.0f, 0.0f});
    e.muzzleA = &muzzleA;
    e.muzzleFlashA = &muzzleA.AddComponent<host::Animator>();

    // Made for every enemy, with its muzzle and flash, although a ship that is no boss gets no
    // renderer for it.
    GameObject& gunB = world_.CreateObject("gunB", &t);
    gunB.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    gunB.transform().SetLocalPosition({0.0f, -below, 0.0f});
    e.gunB = &gunB;
    // A boss shows its second gun too (the Arkunal overlord fires it).
    if (d.boss) e.gunSprites.push_back(&Renderer(gunB, gunSprite, 0));
    GameObject& muzzleB = world_.CreateObject("muzzleB", &gunB);
    // Measured from the ship's collider, not from the gun's sprite: a collider 3 long puts this
    // muzzle 1.5 ahead, level with the hull's front edge.
    muzzleB.transform().SetLocalPosition({-0.5f * d.collider.x, 0.0f, 0.0f});
    e.muzzleB = &muzzleB;
    e.muzzleFlashB = &muzzleB.AddComponent<host::Animator>();

    // Other ships leave this block without a double gun, so its pointers keep whatever EnemyEntity
    // starts them with.
    if (d.boss) {
        GameObject& dGun = world_.CreateObject("doubleGun", &t);
        dGun.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        e.dGun = &dGun;
        e.gunSprites.push_back(&Renderer(dGun, gunSprite, 0));
        GameObject& c = world_.CreateObject("muzzleC", &dGun);
        // The pair sits evenly above and below the gun's centre: with a collider 2 high the
        // offsets are +0.7 and -0.7, so the two shots start 1.4 apart.
        c.transform().SetLocalPosition({-reach, 0.35f * d.collider.y, 0.0f});
        GameObject& dd = world_.CreateObject("muzzleD", &dGun);
        dd.transform().SetLocalPosition({-reach, -0.35f * d.collider.y, 0.0f});
        e.dMuzzleC = &c;
        e.dMuzzleD = &dd;
        e.muzzleFlashC = &c.AddComponent<host::Animator>();
    }

    GameObject& thruster = world_.CreateObject("thruster", &t);
    // Half the collider's length behind the centre, which is the hull's rear edge: -1.5 in z for a
    // length of 3.
    thruster.transform().SetLocalPosition({0.0f, 0.0f, -0.5f * d.collider.x});
    e.thrusterSprites.push_back(&Renderer(thruster, SpriteOf(d.key + "_thruster", d.thruster), 0));
    Stock(t, d.stock);
    return t;
}
