#pragma once
// The designer data of a game scene, read from the JSON files of a data folder: the eight ship
// definitions (ships.json), the enemy ship templates (enemies.json), the waves and their pools
// (waves.json), and the pool stock, shots, effects and tuning of the scene (game.json).
//
// Load either gives a whole, checked set of data or none and one message that names the file,
// the entry and the field at fault; the game never starts half-configured. The records own
// their waves and ship definitions; `waves` (the pools) and the ships' sprite pointers point
// into them or into the world's sprite library, so a GameData lives as long as every scene built
// from it.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data/PresentationData.h"
#include "app/data/ProgressionData.h"
#include "app/data/LayoutData.h"
#include "core/PoolKeys.h"
#include "enemies/AllWaves.h"
#include "enemies/EnemyEntity.h"
#include "enemies/Wave.h"
#include "host/Color.h"
#include "host/Vec2.h"
#include "player/PlayerShipData.h"

class GameData {
public:
    /// A coloured quad: its size in pixels at 100 pixels per world unit, and its colour.
    struct Look {
        int widthPx = 100;
        int heightPx = 100;
        host::Color colour = host::Color::White();
    };

    /// The sprites of one ship definition (PlayerShipData points at sprites made from these), and
    /// the title the hangar shows beside the ship's `name` (which stays the save's field name).
    struct ShipLooks {
        std::string title;
        Look body, gun, muzzleFlash, thruster, projectile, missile, missileThruster;
    };

    /// An enemy ship template, by its pool key.
    struct Enemy {
        std::string key;
        int stock = 4;
        EnemyEntity::SHIPSIZE size = EnemyEntity::SHIPSIZE::medium;
        int health = 1;
        int points = 0;
        int coinReward = 0;
        std::optional<std::string> faction;
        float damageTakenWhenTouch = 10.0f;
        bool usesLaser = false;
        bool boss = false;
        float fireRateA = 0.5f, fireRateB = 0.5f, fireRateCD = 0.5f;
        std::string projectileTypeA{pool_keys::kIncProjectileMedium};
        std::string projectileTypeB{pool_keys::kIncProjectileMedium};
        std::string projectileTypeCD{pool_keys::kIncProjectileMedium};
        /// The hull's collider and hit area, in world units.
        host::Vec2 collider{1, 1};
        Look body, gun, thruster, projectile;
    };

    /// A straight shot template: the player's laser ("prefab_defaultlaser") or an enemy shot.
    struct Shot {
        std::string key;
        int stock = 10;
        float projectileSpeed = 1.0f;
        int rightLimit = 17;
        float damage = 10.0f;
        /// World size of an enemy shot (the player's laser takes its ship's projectile scale).
        host::Vec2 scale{0.3f, 0.1f};
        Look look;
        /// The collider's size at scale 1, in world units, when it is smaller than the art (a
        /// glow drawn round the part that hits); unset, it is the art's own size.
        std::optional<host::Vec2> hitbox;
    };

    /// A short-lived effect: explosions, the rocket's blast, sounds, points labels.
    struct Effect {
        int stock = 5;
        float lifetime = 0.5f;
        Look look;
    };

    struct Settings {
        // Pool.
        int defaultPoolAmount = 10;
        bool poolExpand = true;
        // Game manager.
        float shipDifficultyMultiplierIncreaseRate = 0.01f;
        float worldSpeed = 1.0f;
        // Player's ship.
        float upperLimit = 7.5f;
        float lowerLimit = -7.5f;
        float shieldRechargeTime = 2.0f;
        float shieldChargeRate = 20.0f;
        float rotationSpeed = 5.0f;
        int rotationDegree = 10;
        host::Vec2 shipCollider{1.4f, 0.7f};
        int wreckForceLimit = 150;
        int wreckTorqueLimit = 60;
        // Spawner.
        int howManyWavesToAdd = 2;
        // Run.
        float restartDelay = 3.0f;
        // Rocket.
        int rocketStock = 4;
        float rocketSpeedIncrement = 30.0f;
        float rocketLifetime = 3.0f;
        Look rocketLook;
        Effect rocketBlast;
        float rocketBlastRadius = 1.2f;
        // Coins.
        int coinStock = 20;
        float coinDrift = 2.0f;
        Look coinLook;
        // Asteroids.
        int asteroidStock = 12;
        float asteroidForce = 150.0f;
        Look asteroidLook;
        // Effects by key, and the points label.
        std::map<std::string, Effect, std::less<>> effects;
        Effect pointsLabel;
        int pointsFontSize = 22;
        host::Color pointsColour = host::Color::White();
        std::map<std::string, Effect, std::less<>> sounds;
    };

    /// Ship definitions in store order (apprentice .. novaiv) and their looks, same index.
    std::deque<PlayerShipData> ships;
    std::vector<ShipLooks> shipLooks;
    std::vector<Enemy> enemies;
    std::vector<Shot> shots;
    /// Wave records (owned here; the pools point at them).
    std::deque<Wave> waveRecords;
    AllWaves waves;
    Settings settings;
    /// The challenge table, the chest and the advert setup (dailies.json, adverts.json).
    ProgressionData progression;
    /// The looks and sounds (art, clips, effects) the game runner loads beside the data; null in
    /// scenes built bare (tests).
    std::shared_ptr<const struct Assets> assets;
    PresentationData presentation;
    /// The screens' layouts (layout/*.json).
    LayoutData layouts;
    /// The folder the data was read from (empty when made from texts).
    std::string folder;
    /// What loading noticed that does not stop the game (a fallback taken); the runner logs each
    /// as a warning once the world's log is up.
    std::vector<std::string> warnings;

    /// The ship names in store order.
    static const std::vector<std::string>& ShipNames();
    /// The files a data folder holds.
    static const std::vector<std::string>& FileNames();

    /// Reads and checks every file of `folder`; null and `error` set on the first fault.
    static std::unique_ptr<GameData> Load(const std::string& folder, std::string& error);
    /// The same from texts by file name ("ships.json", ...), as a folder would give them.
    static std::unique_ptr<GameData> FromTexts(const std::map<std::string, std::string>& files, std::string& error);

    const Enemy* FindEnemy(std::string_view key) const;
    const Shot* FindShot(std::string_view key) const;

    GameData() = default;
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;
};
