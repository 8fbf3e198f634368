#pragma once
// The collision tags that templates and scene objects carry and that hit handlers compare.

#include <string_view>

namespace tags {

/// The player's laser; enemy hit areas and asteroids react to it.
inline constexpr std::string_view kLaser = "laser";
/// The player's homing rocket; enemy hit areas react to it.
inline constexpr std::string_view kRocket = "rocket";
/// A rocket's blast; enemy hit areas react to it.
inline constexpr std::string_view kRocketExplosion = "rocketExplosion";
/// Enemy shots; the player's ship reacts to them.
inline constexpr std::string_view kEnemyLaser = "enemylaser";
/// Enemy ships and their hit areas; the player's ship and its target ray react to them.
inline constexpr std::string_view kEnemy = "enemy";
/// Asteroids; the player's ship reacts to them.
inline constexpr std::string_view kAsteroid = "asteroid";
/// Dropped coins; the player's ship picks them up.
inline constexpr std::string_view kCoin = "coin";
/// The player's ship, which reacts to enemy shots, enemies, asteroids and coins (the collision
/// table in core/CollisionRules.h needs a name for it).
inline constexpr std::string_view kPlayer = "Player";

}  // namespace tags
