#pragma once
// The starlane command line: flags of a game run, or a tool command (`save ...`, `dev ...`).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Calendar.h"

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    int64_t frames = -1;  ///< −1: run until the player quits (headless default: 600)
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;
    /// Write the canvas of frame `atFrame` (default: the last frame) to this PNG file; headless
    /// runs draw it with the software renderer.
    std::string screenshot;
    /// Headless runs: write the mixed sound of the run to this 16-bit WAV file.
    std::string audioOut;
    int64_t atFrame = -1;
    bool verbose = false;  ///< the terminal shows warnings too (errors always)
    /// Folder of the designer data (ships, enemies, waves, tuning); empty: the built-in default.
    std::string gameData;
    bool testCard = false;   ///< show the front end's test card instead of the game
    bool autopilot = false;  ///< window runs: the demo pilot flies the ship (headless runs always)
    /// Developer mode (`--dev`, else $STARLANE_DEV=1): the debug keys act (Backspace ends the
    /// run, F3 shows the debug read-out); in a player's game they do nothing.
    bool developer = false;
    std::string inputScript;  ///< input events by frame number fed to the game (app/autoplay/InputScript.h)
    std::string record;       ///< write the run's seed, data, start and input to this replay file
    std::string replay;       ///< play this replay file back (app/autoplay/ReplayFile.h)
    bool verify = false;      ///< with `replay`: check the game state against the recording
    bool autoplay = false;    ///< the autoplayer plays whole runs through the screens
    /// The most runs one `--autoplay` plays (a record of each run is kept for the summary).
    static constexpr int kMaxRuns = 100000;
    int runs = 1;             ///< with `autoplay`: how many runs, 1 to kMaxRuns
    bool runsGiven = false;
    /// With `autoplay` (and `starlane balance`): minutes of play after which the autoplayer ends
    /// a run that is still going, through the pause screen's Quit to menu.
    static constexpr double kDefaultRunCapMinutes = 30.0;
    static constexpr double kMaxRunCapMinutes = 100000.0;
    double runCapMinutes = kDefaultRunCapMinutes;
    bool runCapGiven = false;
    /// The date the game takes for today (`--today`, else $STARLANE_TODAY); none: the local date.
    std::optional<host::Date> today;
    /// A tool command and its own arguments (for example {"save", "show"}), empty for a game run.
    std::vector<std::string> tool;

    /// Parses argv; on bad usage returns nothing and sets `error` to a message for the player.
    static std::optional<CommandLine> Parse(int argc, const char* const* argv, std::string& error);
    /// The help: every flag, tool, file and environment variable, as the manual page lists them.
    static const char* Usage();
    /// "starlane VERSION" and a newline, the version the build, the metadata and the package share.
    static const char* Version();
    /// A run cap in minutes: a number above 0 and at most kMaxRunCapMinutes ("30", "0.5").
    static bool ParseRunCap(std::string_view text, double& minutes);
};
