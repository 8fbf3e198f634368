#pragma once
// Boots the game: reads the designer data a run needs, registers the world's scenes and loads the
// first one.

#include <memory>
#include <string>

struct CommandLine;
class GameData;

namespace host {
class World;
}

struct Boot {
    /// The designer data of `--game-data` or the built-in folder; null after printing the fault
    /// (the game does not start half-configured). Null too, without a message, for the test card.
    static std::unique_ptr<GameData> LoadData(const CommandLine& cl, bool& failed);
    /// Registers the world's scenes and loads the first one: the splash (scene 0, which goes on to
    /// the game, scene 1), the game at once with the demo pilot when `autopilot`, or the test card
    /// when `data` is null. `data` must outlive the world. `developer` turns the debug keys on.
    static void Start(host::World& world, GameData* data, bool autopilot, bool developer = false);
    /// As Start for a player, straight into the game scene's menu (back from watching a replay).
    static void StartAtMenu(host::World& world, GameData* data, bool developer);
    /// The folder the game reads its designer data from when `--game-data` is not given.
    static std::string DefaultDataFolder();
    /// The folder of the art and sounds: `--game-data`'s when it has an art.json, else the default.
    static std::string LooksFolder(const CommandLine& cl);
    /// The game's icon (the launcher's and the window's), an SVG in the looks folder.
    static std::string IconFile(const CommandLine& cl);

private:
    static void Load(host::World& world, GameData* data, bool autopilot, bool developer, bool skipSplash);
};
