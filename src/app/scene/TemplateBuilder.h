#pragma once
// Builds the pool's templates from their designer records: a record in, a template out, stocked
// into the pool with the record's stock. The game scene, the tests' scenes and the benchmarks all
// make their templates here, so a template is put together the same way everywhere.
//
// The builder keeps no reference to a record once a call returns; the templates and their sprites
// belong to the world. Each call returns the template so that the caller can wire what only the
// scene knows (a boss's aim at the player's ship).

#include <string>
#include <string_view>
#include <vector>

#include "app/data/GameData.h"

namespace host {
class GameObject;
struct Sprite;
class World;
}  // namespace host

class PoolingSystem;

/// Drawing orders: the backdrop at the bottom, asteroids, enemies (their orders grow with the spawn
/// count), then shots, effects and the player's ship above every enemy.
namespace draw_order {
inline constexpr int kBackdrop = -100;
inline constexpr int kAsteroid = -10;
inline constexpr int kShot = 1000000;
inline constexpr int kEffect = 1000010;
inline constexpr int kShip = 1000020;
}  // namespace draw_order

class TemplateBuilder {
public:
    /// The box a pooled object may roam before it is given back: the visible field and a margin.
    static constexpr float kFieldMinX = -17.0f, kFieldMaxX = 17.0f, kFieldMinY = -10.5f, kFieldMaxY = 10.5f;

    /// `world` and `pool` are not owned and must outlive the builder.
    TemplateBuilder(host::World& world, PoolingSystem& pool) : world_(world), pool_(pool) {}

    /// Every template of `data` in the game scene's order: shots, rocket, rocket blast, coin,
    /// effects, sounds, points label, asteroid, enemy ships.
    void MakeAll(const GameData& data);
    /// The names of the templates MakeAll makes from `data`, in its order, without making them.
    static std::vector<std::string> TemplateNames(const GameData& data);

    /// A straight shot: the player's laser (tag "laser", scaled by its ship) or an enemy shot.
    host::GameObject& MakeShot(const GameData::Shot& shot);
    /// An enemy ship with its hit area, guns, muzzles and thruster (a boss also has its double gun).
    host::GameObject& MakeEnemy(const GameData::Enemy& enemy);
    /// The player's homing rocket.
    host::GameObject& MakeRocket(const GameData::Settings& s);
    /// The rocket's blast.
    host::GameObject& MakeRocketBlast(const GameData::Settings& s);
    /// A dropped coin, drifting left with the scenery.
    host::GameObject& MakeCoin(const GameData::Settings& s);
    /// A sprite that shows for its lifetime (explosions).
    host::GameObject& MakeEffect(std::string_view key, const GameData::Effect& effect);
    /// A one-shot sound that plays when taken and goes back after its lifetime.
    host::GameObject& MakeSound(std::string_view key, const GameData::Effect& sound);
    /// The points label shown over a destroyed ship.
    host::GameObject& MakePointsLabel(const GameData::Settings& s);
    /// A large asteroid.
    host::GameObject& MakeAsteroid(const GameData::Settings& s);

private:
    host::Sprite* SpriteOf(std::string_view id, const GameData::Look& look);
    void Stock(host::GameObject& t, int amount);

    host::World& world_;
    PoolingSystem& pool_;
};
