#pragma once
// Runs the game: in a window with the SDL2 front end, or headless with the null backends and a
// fixed frame time, and dispatches the command-line tools.

#include <memory>
#include <string>

struct CommandLine;
class GameData;
class AutoRun;
class FrontEnd;

namespace host {
class World;
}

struct GameRunner {
    /// Headless: the same frame loop, no window, no sound; prints a one-line summary.
    static int RunHeadless(const CommandLine& cl);
    /// In a window; without a display it says so and runs headless instead.
    static int RunWindow(const CommandLine& cl);
    /// `starlane save ...` and any later tools.
    static int RunTool(const CommandLine& cl);
    /// The designer data of `--game-data` or the built-in folder; null after printing the fault
    /// (the game does not start half-configured). Null too, without a message, for the test card.
    static std::unique_ptr<GameData> LoadData(const CommandLine& cl, bool& failed);
    /// Registers the world's scenes and loads the first one: the splash (scene 0, which goes on to
    /// the game, scene 1), the game at once with the demo pilot when `autopilot`, or the test card
    /// when `data` is null. `data` must outlive the world.
    static void Boot(host::World& world, GameData* data, bool autopilot);
    /// The screens of the game scene, or null (splash, test card).
    static FrontEnd* FindFrontEnd(host::World& world);
    /// The demo run of the game scene (headless runs, --autopilot), or null.
    static AutoRun* FindRun(host::World& world);
    /// The folder the game reads its designer data from when `--game-data` is not given.
    static std::string DefaultDataFolder();
};
