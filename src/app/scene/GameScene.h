#pragma once
// The game's first real scene, assembled from designer data: sprites, the pool's templates
// (shots, rocket, coins, effects, sounds, points labels, asteroids, enemy ships), the pool, the
// game manager with its HUD, the behaviour table, the player's ship with its parts, bars, wreck
// and dark panel, the wave spawner over the wave pools, the screens, and, for the demo pilot, the
// demo run that plays run after run through them.

#include <string>
#include <vector>

class GameData;
struct Assets;

namespace host {
class World;
}

struct GameScene {
    static constexpr int kIndex = 1;
    /// The names of the player's ship and of its wreck, the scene's objects effects.json dresses.
    static constexpr const char* kShipObject = "PlayerShip";
    static constexpr const char* kWreckObject = "PlayerWreck";

    struct Options {
        /// Let the demo pilot fly the ship (headless runs, `--autopilot`).
        bool autopilot = false;
        /// The looks and sounds that dress the scene (art, clips, particles, music); null builds
        /// the bare scene of flat quads and silent sources.
        const Assets* assets = nullptr;
        /// Developer mode (`--dev`): the debug keys act (Backspace ends the run, F3 shows the
        /// debug read-out).
        bool developer = false;
    };

    /// Registers the scene with the world's scene manager under kIndex. `data` is not owned; it
    /// must outlive every build of the scene (the scene's records point into it).
    static void Register(host::World& world, GameData& data, Options options);
    /// Builds the scene into `world` now, as one scene build (its objects wake together at the end).
    static void Build(host::World& world, GameData& data, Options options);
    /// The objects effects.json may dress by name: the pool's templates built from `data`, and
    /// the scene's own objects that sound or burst (the ship and its wreck). A dress that names
    /// none of them is a fault of the data, found at load.
    static std::vector<std::string> DressableNames(const GameData& data);
};
