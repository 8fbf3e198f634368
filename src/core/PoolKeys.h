#pragma once
// The pool's template keys that the game's code names: the name of each template, under which the
// pool hands out its copies. The scene assembly names its templates with these, the data checks
// ask for them, and the behaviours take copies by them. Keys that come from data (wave members,
// enemy shots) are data; the enemies' default shot is listed here because the code sets it.

#include <string_view>

namespace pool_keys {

/// The player's laser, taken by the ship.
inline constexpr std::string_view kDefaultLaser = "prefab_defaultlaser";
/// The player's homing rocket, taken by the ship.
inline constexpr std::string_view kPlayerMissile = "PlayerMissile";
/// A coin dropped by a destroyed enemy; the ship picks up copies of it.
inline constexpr std::string_view kCoin = "prefab_coin1";
/// The explosion of a destroyed enemy.
inline constexpr std::string_view kExplosionSmall = "prefab_explosionSmall";
/// The points label shown over a destroyed enemy.
inline constexpr std::string_view kPointsCanvas = "PointsCanvas";
/// The blast of a rocket that hit an enemy.
inline constexpr std::string_view kRocketExplosion = "prefab_rocketexplosion";
/// The enemy-hit sound.
inline constexpr std::string_view kAudioEnemyHit = "audio_enemy_hit";
/// The start-of-run sound.
inline constexpr std::string_view kAudioStart = "audio_start";
/// The default of each enemy gun's shot.
inline constexpr std::string_view kIncProjectileMedium = "prefab_inc_projectile_medium";
/// Asteroids of every size and the pieces of a broken one.
inline constexpr std::string_view kAsteroid = "prefab_asteroid";
/// The explosion of a breaking asteroid.
inline constexpr std::string_view kExplosionAsteroid = "prefab_explosionAsteroid";
/// The ships the spawner's direct spawn takes.
inline constexpr std::string_view kIncEnemySmall = "inc_enemy_small";
inline constexpr std::string_view kIncEnemyMedium = "inc_enemy_medium";
inline constexpr std::string_view kIncEnemyLarge = "inc_enemy_large";
inline constexpr std::string_view kIncEnemyBoss = "inc_enemy_boss";

}  // namespace pool_keys
