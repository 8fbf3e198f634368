#include "app/GameScene.h"

#include <cmath>
#include <string>

#include "app/AutoRun.h"
#include "app/CanvasAnchor.h"
#include "app/DemoPilot.h"
#include "app/GameData.h"
#include "core/GameManager.h"
#include "core/PoolingSystem.h"
#include "enemies/Asteroid.h"
#include "enemies/BehaviorList.h"
#include "enemies/EnemyEntity.h"
#include "enemies/EnemyHitDetector.h"
#include "enemies/EnemySpawner.h"
#include "host/Animator.h"
#include "host/AudioSource.h"
#include "host/BoxCollider2D.h"
#include "host/CircleCollider2D.h"
#include "host/Image.h"
#include "host/RectTransform.h"
#include "host/Rigidbody2D.h"
#include "host/SceneManager.h"
#include "host/Slider.h"
#include "host/SpriteLibrary.h"
#include "host/SpriteRenderer.h"
#include "host/Text.h"
#include "host/TextMesh.h"
#include "host/World.h"
#include "player/Death.h"
#include "player/Missile.h"
#include "player/PlayerShip.h"
#include "player/Projectile.h"
#include "presentation/DeleteIfOffscreen.h"
#include "presentation/SelfDestruction.h"

namespace {

using host::GameObject;
using host::Vec3;

// Drawing orders: the backdrop at the bottom, asteroids, enemies (their orders grow with the
// spawn count), then shots, effects and the player's ship above every enemy.
constexpr int kBackdropOrder = -100;
constexpr int kAsteroidOrder = -10;
constexpr int kShotOrder = 1000000;
constexpr int kEffectOrder = 1000010;
constexpr int kShipOrder = 1000020;

/// The box a pooled object may roam before it is given back: the visible field and a margin.
constexpr float kFieldMinX = -17.0f, kFieldMaxX = 17.0f, kFieldMinY = -10.5f, kFieldMaxY = 10.5f;
/// Where the ship flies (its x is kept there by the ship itself).
constexpr float kShipX = -6.0f;

class Assembly {
public:
    Assembly(host::World& w, GameData& d, GameScene::Options o) : w_(w), d_(d), options_(o) {}

    void Build() {
        BuildPool();
        BuildTemplates();
        BuildManager();
        BuildBackdrop();
        BuildShip();
        BuildSpawner();
        BuildRun();
    }

private:
    host::Sprite* SpriteOf(const std::string& id, const GameData::Look& look) {
        return &w_.sprites().Add({id, look.widthPx, look.heightPx, 100.0f, look.colour});
    }

    host::SpriteRenderer& Renderer(GameObject& o, host::Sprite* s, int order) {
        auto& r = o.AddComponent<host::SpriteRenderer>();
        r.sprite = s;
        r.sortingOrder = order;
        return r;
    }

    host::Rigidbody2D& Body(GameObject& o, host::RigidbodyType2D type) {
        auto& rb = o.AddComponent<host::Rigidbody2D>();
        rb.bodyType = type;
        rb.gravityScale = 0.0f;
        rb.angularDrag = 0.0f;
        return rb;
    }

    host::BoxCollider2D& Box(GameObject& o, host::Vec2 size, bool trigger) {
        auto& c = o.AddComponent<host::BoxCollider2D>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }

    void Stock(GameObject& t, int amount) { pool_->poolingItems.push_back({&t, amount}); }

    void Lifetime(GameObject& o, float seconds) { o.AddComponent<SelfDestruction>().whenToSelfDestruct = seconds; }

    DeleteIfOffscreen& Offscreen(GameObject& o) {
        auto& d = o.AddComponent<DeleteIfOffscreen>();
        d.minX = kFieldMinX;
        d.maxX = kFieldMaxX;
        d.minY = kFieldMinY;
        d.maxY = kFieldMaxY;
        return d;
    }

    host::RectTransform& Rect(GameObject& o, float x, float y, float width, float height) {
        auto& rt = o.AddComponent<host::RectTransform>();
        rt.x = x;
        rt.y = y;
        rt.width = width;
        rt.height = height;
        return rt;
    }

    host::Text& Label(const char* name, float x, float y, float width, int size, host::TextAlign align,
                      std::string_view text = {}, host::Color colour = host::Color::White()) {
        GameObject& o = w_.CreateObject(name);
        Rect(o, x, y, width, static_cast<float>(size) + 8.0f);
        auto& t = o.AddComponent<host::Text>();
        t.fontSize = size;
        t.align = align;
        t.color = colour;
        t.SetText(text);
        return t;
    }

    // ---- Pool and templates ---------------------------------------------------------------------

    void BuildPool() {
        pool_ = &w_.CreateObject("Pool").AddComponent<PoolingSystem>();
        pool_->defaultPoolAmount = d_.settings.defaultPoolAmount;
        pool_->poolExpand = d_.settings.poolExpand;
    }

    void BuildTemplates() {
        const GameData::Settings& s = d_.settings;
        for (const GameData::Shot& shot : d_.shots) BuildShot(shot);

        // The player's homing rocket: given back when it leaves the field or after its lifetime
        // (a rocket whose target was given back keeps circling that spot).
        GameObject& rocket = w_.CreateTemplate("PlayerMissile");
        rocket.SetTag("rocket");
        rocket.AddComponent<Missile>().speedIncrement = s.rocketSpeedIncrement;
        Body(rocket, host::RigidbodyType2D::Kinematic);
        host::Sprite* rocketSprite = SpriteOf("rocket", s.rocketLook);
        Box(rocket, rocketSprite->worldSize(), true);
        Renderer(rocket, rocketSprite, kShotOrder);
        Lifetime(rocket, s.rocketLifetime);
        Offscreen(rocket);
        Stock(rocket, s.rocketStock);

        GameObject& blast = w_.CreateTemplate("prefab_rocketexplosion");
        blast.SetTag("rocketExplosion");
        Body(blast, host::RigidbodyType2D::Kinematic);
        auto& blastArea = blast.AddComponent<host::CircleCollider2D>();
        blastArea.radius = s.rocketBlastRadius;
        blastArea.isTrigger = true;
        Renderer(blast, SpriteOf("rocket_blast", s.rocketBlast.look), kEffectOrder);
        Lifetime(blast, s.rocketBlast.lifetime);
        Stock(blast, s.rocketBlast.stock);

        // Coins drift left with the scenery until picked up or gone off the field.
        GameObject& coin = w_.CreateTemplate("prefab_coin1");
        coin.SetTag("coin");
        Body(coin, host::RigidbodyType2D::Kinematic).SetVelocity({-s.coinDrift, 0.0f});
        host::Sprite* coinSprite = SpriteOf("coin", s.coinLook);
        Box(coin, coinSprite->worldSize(), true);
        Renderer(coin, coinSprite, kEffectOrder);
        Offscreen(coin).isCoin = true;
        Stock(coin, s.coinStock);

        for (const auto& [key, effect] : s.effects) {
            GameObject& e = w_.CreateTemplate(key);
            Renderer(e, SpriteOf(key, effect.look), kEffectOrder);
            Lifetime(e, effect.lifetime);
            Stock(e, effect.stock);
        }

        for (const auto& [key, sound] : s.sounds) {
            GameObject& e = w_.CreateTemplate(key);
            e.AddComponent<host::AudioSource>().playOnAwake = true;
            Lifetime(e, sound.lifetime);
            Stock(e, sound.stock);
        }

        // The points label: the text is the first child; the root follows the world.
        GameObject& points = w_.CreateTemplate("PointsCanvas");
        GameObject& label = w_.CreateObject("label", &points);
        auto& labelRect = Rect(label, 0, 0, 160, static_cast<float>(s.pointsFontSize) + 8.0f);
        auto& text = label.AddComponent<host::Text>();
        text.fontSize = s.pointsFontSize;
        text.color = s.pointsColour;
        text.align = host::TextAlign::Center;
        auto& anchor = points.AddComponent<CanvasAnchor>();
        anchor.rect = &labelRect;
        Lifetime(points, s.pointsLabel.lifetime);
        Stock(points, s.pointsLabel.stock);

        GameObject& rock = w_.CreateTemplate("prefab_asteroid");
        rock.SetTag("asteroid");
        Body(rock, host::RigidbodyType2D::Dynamic);
        host::Sprite* rockSprite = SpriteOf("asteroid", s.asteroidLook);
        // A trigger: rocks drift through ships and each other, so none is ever stopped inside the
        // field, where its wave could not end.
        auto& rockArea = rock.AddComponent<host::CircleCollider2D>();
        rockArea.radius = 0.5f * rockSprite->worldSize().x;
        rockArea.isTrigger = true;
        Renderer(rock, rockSprite, kAsteroidOrder);
        Asteroid& a = rock.AddComponent<Asteroid>();
        a.size = Asteroid::ASTEROIDSIZE::large;
        a.force = s.asteroidForce;
        a.anim = &rock.AddComponent<host::Animator>();
        Stock(rock, s.asteroidStock);

        for (const GameData::Enemy& e : d_.enemies) BuildEnemy(e);
    }

    void BuildShot(const GameData::Shot& shot) {
        const bool players = shot.key == "prefab_defaultlaser";
        GameObject& t = w_.CreateTemplate(shot.key);
        t.SetTag(players ? "laser" : "enemylaser");
        auto& p = t.AddComponent<Projectile>();
        p.projectileSpeed = shot.projectileSpeed;
        p.rightLimit = shot.rightLimit;
        p.damage = shot.damage;
        p.spriteRend = &Renderer(t, SpriteOf(shot.key, shot.look), kShotOrder);
        Body(t, host::RigidbodyType2D::Kinematic);
        // The sprite and the collider both follow the shot's scale: the laser's is its ship's.
        Box(t, p.spriteRend->sprite->worldSize(), true);
        if (!players) t.transform().SetLocalScale({shot.scale.x, shot.scale.y, 1.0f});
        Stock(t, shot.stock);
    }

    void BuildEnemy(const GameData::Enemy& d) {
        GameObject& t = w_.CreateTemplate(d.key);
        t.SetTag("enemy");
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
        e.projectileSprite = SpriteOf(d.key + "_shot", d.projectile);
        e.col = &Box(t, d.collider, false);
        e.anim = &t.AddComponent<host::Animator>();
        e.bodySprite = &Renderer(t, SpriteOf(d.key + "_body", d.body), 0);

        GameObject& hit = w_.CreateObject("hitArea", &t);
        hit.SetTag("enemy");
        Box(hit, d.collider, true);
        hit.AddComponent<EnemyHitDetector>().enemyScript = &e;

        // The ship turns to face left about the vertical axis, so its own x runs along the depth:
        // offsets along the ship are given in z (behind it is −z), and guns that are not aimed
        // carry the opposite turn so that their shots fly left.
        host::Sprite* gunSprite = SpriteOf(d.key + "_gun", d.gun);
        const float reach = 0.5f * gunSprite->worldSize().x + 0.1f;
        const float below = -0.2f * d.collider.y;

        GameObject& gunA = w_.CreateObject("gunA", &t);
        gunA.transform().SetLocalPosition({0.0f, below, 0.0f});
        e.gunA = &gunA;
        e.gunSprites.push_back(&Renderer(gunA, gunSprite, 0));
        GameObject& muzzleA = w_.CreateObject("muzzleA", &gunA);
        muzzleA.transform().SetLocalPosition({-reach, 0.0f, 0.0f});
        e.muzzleA = &muzzleA;
        e.muzzleFlashA = &muzzleA.AddComponent<host::Animator>();

        GameObject& gunB = w_.CreateObject("gunB", &t);
        gunB.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        gunB.transform().SetLocalPosition({0.0f, -below, 0.0f});
        e.gunB = &gunB;
        GameObject& muzzleB = w_.CreateObject("muzzleB", &gunB);
        muzzleB.transform().SetLocalPosition({-0.5f * d.collider.x, 0.0f, 0.0f});
        e.muzzleB = &muzzleB;
        e.muzzleFlashB = &muzzleB.AddComponent<host::Animator>();

        if (d.boss) {
            GameObject& dGun = w_.CreateObject("doubleGun", &t);
            dGun.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
            e.dGun = &dGun;
            e.gunSprites.push_back(&Renderer(dGun, gunSprite, 0));
            GameObject& c = w_.CreateObject("muzzleC", &dGun);
            c.transform().SetLocalPosition({-reach, 0.35f * d.collider.y, 0.0f});
            GameObject& dd = w_.CreateObject("muzzleD", &dGun);
            dd.transform().SetLocalPosition({-reach, -0.35f * d.collider.y, 0.0f});
            e.dMuzzleC = &c;
            e.dMuzzleD = &dd;
            e.muzzleFlashC = &c.AddComponent<host::Animator>();
            aimsAtPlayer_.push_back(&e);
        }

        GameObject& thruster = w_.CreateObject("thruster", &t);
        thruster.transform().SetLocalPosition({0.0f, 0.0f, -0.5f * d.collider.x});
        e.thrusterSprites.push_back(&Renderer(thruster, SpriteOf(d.key + "_thruster", d.thruster), 0));
        Stock(t, d.stock);
    }

    // ---- Game manager, HUD, backdrop ------------------------------------------------------------

    void BuildManager() {
        GameObject& o = w_.CreateObject("GameManager");
        gm_ = &o.AddComponent<GameManager>();
        gm_->behaviorList = &o.AddComponent<BehaviorList>();
        gm_->worldSpeed = d_.settings.worldSpeed;
        gm_->shipDifficultyMultiplierIncreaseRate = d_.settings.shipDifficultyMultiplierIncreaseRate;
        for (size_t i = 0; i < d_.ships.size(); ++i) {
            PlayerShipData& ship = d_.ships[i];
            const GameData::ShipLooks& looks = d_.shipLooks[i];
            const std::string id = "ship_" + ship.name;
            ship.bodyGraphic = SpriteOf(id + "_body", looks.body);
            ship.gunGraphic = SpriteOf(id + "_gun", looks.gun);
            ship.muzzleFlashGraphic = SpriteOf(id + "_muzzle", looks.muzzleFlash);
            ship.thrusterGraphic = SpriteOf(id + "_thruster", looks.thruster);
            ship.projectileGraphic = SpriteOf(id + "_laser", looks.projectile);
            ship.missileGraphic = SpriteOf(id + "_missile", looks.missile);
            ship.missileThrusterGraphic = SpriteOf(id + "_missile_thruster", looks.missileThruster);
            gm_->allShips.push_back(&ship);
        }

        const host::Color caption{0.6f, 0.7f, 0.9f, 1.0f};
        Label("ScoreCaption", 1040, 14, 100, 18, host::TextAlign::Left, "SCORE", caption);
        gm_->scoreText = &Label("ScoreText", 1040, 34, 220, 30, host::TextAlign::Left);
        Label("CoinsCaption", 1040, 74, 100, 18, host::TextAlign::Left, "COINS", caption);
        gm_->coinsInGame = &Label("CoinsText", 1040, 94, 220, 30, host::TextAlign::Left, {},
                                  host::Color{1.0f, 0.85f, 0.3f, 1.0f});
        Label("DistanceCaption", 540, 14, 200, 18, host::TextAlign::Center, "DISTANCE", caption);
        gm_->distanceDisplay = &Label("DistanceText", 540, 34, 200, 30, host::TextAlign::Center);
    }

    void BuildBackdrop() {
        // Still stars spread by the golden ratio (no draw from the game's chance).
        host::Sprite* star = &w_.sprites().Add({"star", 8, 8, 100.0f, {0.55f, 0.6f, 0.8f, 1.0f}});
        for (int i = 0; i < 60; ++i) {
            const float u = std::fmod(0.618034f * static_cast<float>(i) + 0.1f, 1.0f);
            const float v = std::fmod(0.7548777f * static_cast<float>(i) + 0.3f, 1.0f);
            GameObject& o = w_.CreateObject("star", nullptr);
            o.transform().SetPosition({-16.0f + 32.0f * u, -9.0f + 18.0f * v, 0.0f});
            const float s = 0.6f + 0.8f * std::fmod(0.5698403f * static_cast<float>(i), 1.0f);
            o.transform().SetLocalScale({s, s, 1.0f});
            Renderer(o, star, kBackdropOrder);
        }
        // The front star streaks: the game manager stretches them with the world speed.
        host::Sprite* streak = &w_.sprites().Add({"star_streak", 100, 3, 100.0f, {0.5f, 0.65f, 1.0f, 0.5f}});
        GameObject& a = w_.CreateObject("FrontStarA");
        a.transform().SetPosition({4.0f, 6.2f, 0.0f});
        Renderer(a, streak, kBackdropOrder + 1);
        GameObject& b = w_.CreateObject("FrontStarB");
        b.transform().SetPosition({-5.0f, -6.8f, 0.0f});
        Renderer(b, streak, kBackdropOrder + 1);
        gm_->frontStarA = &a.transform();
        gm_->frontStarB = &b.transform();
    }

    // ---- The player's ship ----------------------------------------------------------------------

    void BuildShip() {
        const GameData::Settings& s = d_.settings;
        GameObject& o = w_.CreateObject("PlayerShip");
        o.transform().SetPosition({kShipX, 0.0f, 0.0f});
        Body(o, host::RigidbodyType2D::Kinematic);
        Box(o, s.shipCollider, true);
        ship_ = &o.AddComponent<PlayerShip>();
        ship_->upperLimit = s.upperLimit;
        ship_->lowerLimit = s.lowerLimit;
        ship_->shieldRechargeTime = s.shieldRechargeTime;
        ship_->shieldChargeRate = s.shieldChargeRate;
        ship_->rotationSpeed = s.rotationSpeed;
        ship_->rotationDegree = s.rotationDegree;
        ship_->apprenticeShip = gm_->allShips.empty() ? nullptr : gm_->allShips.front();
        ship_->pShipData = ship_->apprenticeShip;

        GameObject& body = w_.CreateObject("body", &o);
        ship_->shipObject = &body.transform();
        ship_->shipBodyGraphic = &Renderer(body, nullptr, kShipOrder + 1);
        GameObject& gun = w_.CreateObject("gun", &body);
        ship_->shipGun = ship_->shipGunPosition = &gun.transform();
        ship_->shipGunGraphic = &Renderer(gun, nullptr, kShipOrder + 2);
        GameObject& thruster = w_.CreateObject("thruster", &body);
        ship_->thrusterA = ship_->shipThrusterPosition = &thruster.transform();
        ship_->shipThrusterGraphic = &Renderer(thruster, nullptr, kShipOrder);
        GameObject& muzzleA = w_.CreateObject("muzzleA", &body);
        ship_->muzzle = ship_->shipMuzzlePositionA = &muzzleA.transform();
        ship_->shipMuzzleGraphicA = &Renderer(muzzleA, nullptr, kShipOrder + 3);
        ship_->muzzleAAnim = &muzzleA.AddComponent<host::Animator>();
        GameObject& muzzleB = w_.CreateObject("muzzleB", &body);
        ship_->shipMuzzlePositionB = &muzzleB.transform();
        ship_->shipMuzzleGraphicB = &Renderer(muzzleB, nullptr, kShipOrder + 3);
        ship_->muzzleBAnim = &muzzleB.AddComponent<host::Animator>();
        gm_->playerScript = ship_;
        gm_->playerShip = &o;
        for (EnemyEntity* e : aimsAtPlayer_) e->aimTargetCD = &o;

        // Bars: hull and shield, top left.
        const host::Color caption{0.6f, 0.7f, 0.9f, 1.0f};
        Label("HullCaption", 24, 14, 100, 18, host::TextAlign::Left, "HULL", caption);
        GameObject& hull = w_.CreateObject("HullBar");
        Rect(hull, 100, 18, 260, 16);
        ship_->healthSlider = &hull.AddComponent<host::Slider>();
        Label("ShieldCaption", 24, 40, 100, 18, host::TextAlign::Left, "SHIELD", caption);
        GameObject& shield = w_.CreateObject("ShieldBar");
        Rect(shield, 100, 44, 260, 16);
        ship_->shieldSlider = &shield.AddComponent<host::Slider>();

        // The wreck: the ship's body and gun and a few pieces, pushed apart on each activation.
        GameObject& wreck = w_.CreateObject("PlayerWreck");
        auto& death = wreck.AddComponent<Death>();
        death.pShip = ship_;
        death.forceLimit = s.wreckForceLimit;
        death.torqueLimit = s.wreckTorqueLimit;
        auto part = [&](const char* name, host::Sprite* sprite, Vec3 at) -> host::SpriteRenderer& {
            GameObject& p = w_.CreateObject(name, &wreck);
            p.transform().SetLocalPosition(at);
            host::Rigidbody2D& rb = Body(p, host::RigidbodyType2D::Dynamic);
            rb.linearDrag = 0.5f;
            death.parts.push_back(&rb);
            wreckPlaces_.push_back(at);
            return Renderer(p, sprite, kShipOrder + 1);
        };
        death.body = &part("wreckBody", nullptr, {0.0f, 0.0f, 0.0f});
        death.gun = &part("wreckGun", nullptr, {0.2f, -0.2f, 0.0f});
        host::Sprite* debris = &w_.sprites().Add({"wreck_debris", 22, 14, 100.0f, {0.85f, 0.45f, 0.2f, 1.0f}});
        part("debrisA", debris, {-0.4f, 0.2f, 0.0f});
        part("debrisB", debris, {0.4f, 0.25f, 0.0f});
        part("debrisC", debris, {0.0f, -0.35f, 0.0f});
        ship_->deathFX = &wreck;
        gm_->playerDeathExplosion = &wreck;
        wreck.SetActive(false);

        GameObject& panel = w_.CreateObject("PanelDark");
        Rect(panel, 0, 0, 1280, 720);
        panel.AddComponent<host::Image>().color = {0.0f, 0.0f, 0.02f, 0.55f};
        ship_->panelDark = &panel;
        gm_->panelGoDark = &panel;
        panel.SetActive(false);
    }

    // ---- Spawner and the run ----------------------------------------------------------------------

    void BuildSpawner() {
        GameObject& o = w_.CreateObject("EnemySpawner");
        o.transform().SetPosition({GameManager::rightSideXSpawning + 5.0f, 0.0f, 0.0f});
        spawner_ = &o.AddComponent<EnemySpawner>();
        spawner_->allWaves = &d_.waves;
        spawner_->howManyWavesToAdd = d_.settings.howManyWavesToAdd;
        GameObject& name = w_.CreateObject("WaveName");
        name.transform().SetPosition({0.0f, 7.5f, 0.0f});
        spawner_->tMesh = &name.AddComponent<host::TextMesh>();
        name.SetActive(false);
        gm_->enemySpawner = spawner_;
    }

    void BuildRun() {
        GameObject& o = w_.CreateObject("Run");
        auto& run = o.AddComponent<AutoRun>();
        run.gm = gm_;
        run.ship = ship_;
        run.restartDelay = d_.settings.restartDelay;
        if (Death* death = ship_->deathFX->GetComponent<Death>()) run.wreckParts = death->parts;
        run.wreckPlaces = wreckPlaces_;
        if (options_.autopilot) {
            auto& pilot = o.AddComponent<DemoPilot>();
            pilot.ship = ship_;
            pilot.spawner = spawner_;
        }
    }

    host::World& w_;
    GameData& d_;
    GameScene::Options options_;
    PoolingSystem* pool_ = nullptr;
    GameManager* gm_ = nullptr;
    PlayerShip* ship_ = nullptr;
    EnemySpawner* spawner_ = nullptr;
    std::vector<EnemyEntity*> aimsAtPlayer_;
    std::vector<Vec3> wreckPlaces_;
};

}  // namespace

void GameScene::Build(host::World& world, GameData& data, Options options) {
    world.BeginBuild();
    Assembly(world, data, options).Build();
    world.EndBuild();
}

void GameScene::Register(host::World& world, GameData& data, Options options) {
    world.scenes().Register(kIndex, [&data, options](host::World& w) { Build(w, data, options); });
}
