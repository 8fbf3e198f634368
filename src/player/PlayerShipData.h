#pragma once
// A ship definition: a shared, read-only data record, one per ship (eight in store order). The
// ship, the store and the ship cards read it; nothing changes it during play.

#include <string>

#include "host/Vec2.h"

namespace host {
struct Sprite;
}

struct PlayerShipData {
    std::string name;
    int cost = 0;
    /// Damage of one laser hit on an enemy.
    float damage = 1.0f;
    float maxHealth = 100.0f;
    float maxShield = 100.0f;
    /// Rating 0..100: 5 to 15 units per second.
    float speed = 100.0f;
    /// Rating 0..100: a cooldown of 0.2 to 0.07 seconds.
    float rateOfFire = 100.0f;
    host::Sprite* bodyGraphic = nullptr;
    host::Sprite* gunGraphic = nullptr;
    host::Vec2 gunPosition{};
    host::Vec2 gunScale{};
    /// Shows and triggers a second muzzle flash (still one laser per shot).
    bool doubleMuzzles = false;
    /// Degrees about the depth axis.
    float thrusterAngle = 0.0f;
    host::Sprite* muzzleFlashGraphic = nullptr;
    host::Vec2 muzzleFlashPositionA{};
    host::Vec2 muzzleFlashPositionB{};
    host::Sprite* thrusterGraphic = nullptr;
    host::Vec2 thrusterPosition{};
    bool missileCapable = false;
    int missileAfterHowManyShots = 0;
    host::Vec2 projectileScale{};
    host::Sprite* projectileGraphic = nullptr;
    host::Vec2 projectileOffset{};
    host::Sprite* missileGraphic = nullptr;
    host::Sprite* missileThrusterGraphic = nullptr;
};
