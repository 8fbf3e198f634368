/*
 * Turns argv and two environment variables into one settings record, or into an error message and
 * no record. A single left-to-right pass fills the fields and checks each value by itself, and a
 * repeated value flag overwrites the earlier one. Rules that involve several flags wait until the
 * pass is over, since flags may come in any order. Environment variables are looked at last and
 * only fill what the flags left open. A tool word ends the pass at once, before those later
 * stages.
 */
#include "app/cli/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "app/cli/OutputPath.h"

namespace {

// The whole text must be the number: "12x", " 12" and "+12" are refused, as is a value too large
// for T. An unsigned T also refuses a minus sign. On "12x" the 12 has already been stored in out
// when false is returned, so a caller must not use out after a failure.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Parses into a local so that minutes keeps its value when the text is refused. The test is
// written as !(v > 0.0) because from_chars accepts "nan", and a NaN would slip past v <= 0.0;
// "inf" is caught by the upper limit.
bool CommandLine::ParseRunCap(std::string_view text, double& minutes) {
    double v = 0.0;
    if (!ParseNumber(text, v) || !(v > 0.0) || v > kMaxRunCapMinutes) return false;
    minutes = v;
    return true;
}

// One string literal, so the caller must not free it. Defaults and limits such as 600 frames,
// 100000 runs and 30 minutes are typed out here and have to be changed by hand together with the
// constants behind them.
const char* CommandLine::Usage() {
    // The manual page (dist/starlane.6.in) lists the same flags, tools, files and variables.
    return "Usage: starlane [options]\n"
           "       starlane [--data-dir DIR] save show [FILE] | save check [FILE] | save from-json IN OUT\n"
           "       starlane dev daily-change|save|delete-all --yes|update-store [--data-dir DIR]\n"
           "       starlane balance [--runs N] [--run-cap MINUTES] [--jobs N] [--csv FILE] [SEED...]\n"
           "\n"
           "A side-scrolling space shooter. With no options it opens a window and plays.\n"
           "\n"
           "Options:\n"
           "  --headless          run the game loop without a window or sound\n"
           "  --frames N          stop after N frames (headless default: 600)\n"
           "  --seed N            seed of the game's chance (default: 1)\n"
           "  --data-dir DIR      folder for progress, settings and the log (default: see Files)\n"
           "  --screenshot FILE   save a frame of the canvas as a PNG image (headless runs too)\n"
           "  --at-frame N        the frame --screenshot saves (default: the last one)\n"
           "  --audio-out FILE    with --headless: write the run's mixed sound to a WAV file\n"
           "  --verbose           show warnings in the terminal as well as errors\n"
           "  --game-data DIR     folder of the designer data files (default: the installed data,\n"
           "                      else $STARLANE_GAME_DATA, else the source tree's data/)\n"
           "  --autopilot         window runs: a demo pilot flies the ship (headless runs always)\n"
           "  --test-card         show the front end's test card instead of the game\n"
           "  --dev               developer mode (also $STARLANE_DEV=1): Backspace ends the run,\n"
           "                      F3 shows the debug read-out\n"
           "  --input-script FILE feed input events by frame number, one a line (see the manual)\n"
           "  --record FILE       record the run (seed, data, start, every input) as a replay\n"
           "  --replay FILE       play a recorded run back\n"
           "  --verify            with --replay: check the game state against the recording\n"
           "                      (exit 1 naming the first frame that differs)\n"
           "  --autoplay          the autoplayer plays whole runs through the screens; headless it\n"
           "                      prints one JSON line per run and a summary\n"
           "  --runs N            with --autoplay: how many runs, 1 to 100000 (default: 1)\n"
           "  --run-cap MINUTES   with --autoplay: end a run still going after this many minutes\n"
           "                      of play through the pause screen (default: 30)\n"
           "  --today YYYY-MM-DD  play as if today were this date (default: $STARLANE_TODAY, else\n"
           "                      the local date)\n"
           "  --help, -h          show this help\n"
           "  --version           print the version\n"
           "\n"
           "Tools:\n"
           "  save show [FILE]          print the save record as JSON (default: the data folder's save)\n"
           "  save check [FILE]         exit 0 if the save reads as a whole record, 1 with the reason if not\n"
           "  save from-json IN OUT     write a save record from a JSON object\n"
           "  dev daily-change          draw three new dailies and save\n"
           "  dev save                  load the save and save it again\n"
           "  dev delete-all --yes      reset all progress to a first start\n"
           "  dev update-store          print the store: balance, owned and equipped ships\n"
           "  balance [--runs N] [--run-cap MINUTES] [--jobs N] [--csv FILE] [SEED...]\n"
           "                            autoplay N runs (10) from a new player for each seed (1-5)\n"
           "                            and print the balance report; runs end at the cap (30 min);\n"
           "                            --jobs seeds at once (cores)\n"
           "\n"
           "Files (in the data folder: --data-dir, else $STARLANE_DATA_DIR, else\n"
           "$XDG_DATA_HOME/starlane, else ~/.local/share/starlane):\n"
           "  configData.dat              the save; configData.dat.bak the previous good one\n"
           "  configData.dat.damaged-N    a save that did not read, set aside\n"
           "  settings.json               volume, screen, prompts and bindings;\n"
           "                              settings.json.damaged-N when it did not read\n"
           "  starlane.log                the log of the last run; starlane.log.1 the one before\n"
           "\n"
           "Environment:\n"
           "  STARLANE_DATA_DIR    the data folder when --data-dir is not given\n"
           "  XDG_DATA_HOME        the data folder is $XDG_DATA_HOME/starlane without either\n"
           "  STARLANE_GAME_DATA   the designer data when --game-data is not given and none is\n"
           "                       installed beside the game\n"
           "  STARLANE_TODAY       the date for today when --today is not given\n"
           "\n"
           "Exit codes: 0 success, 1 a failed check or run, 2 bad usage, 128+N ended by signal N.\n";
}

// STARLANE_VERSION has to be a string literal, since the three pieces are joined at compile time.
const char* CommandLine::Version() { return "starlane " STARLANE_VERSION "\n"; }

// Stops at the first fault and returns nothing, so a partly filled record never reaches the
// caller.
std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv, std::string& error) {
    CommandLine cl;
    // Fetches a flag's value from either spelling, "--frames=10" or "--frames 10". The text is
    // split at the first equals sign only, so "--data-dir=a=b" gives "a=b", and "--record=" gives
    // an empty value that the caller must judge. The view points into argv and is copied wherever
    // it is kept.
    auto value = [&](int& i, const char* flag, std::string_view& out) {
        const std::string_view arg = argv[i];
        const size_t eq = arg.find('=');
        if (eq != std::string_view::npos) {
            out = arg.substr(eq + 1);
            return true;
        }
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return false;
        }
        // Moving i forward here, through the reference, keeps the loop from reading the value as a
        // flag of its own. The next argument is taken whatever it looks like, so in "--frames -5"
        // the -5 reaches the range check.
        out = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Without an equals sign find gives npos, and name is then the whole argument. Flags that
        // take a value are matched by name and plain switches by arg, so "--headless=1" matches
        // nothing and ends as an unknown option.
        const std::string_view name = arg.substr(0, arg.find('='));
        std::string_view v;
        // A tool takes the rest of the line; flags before it (such as --data-dir) still count.
        if (arg == "save" || arg == "dev" || arg == "balance") {
            // For "--data-dir X save show" this leaves dataDir at "X" and tool as {"save",
            // "show"}. The words after the tool are not checked here, and the return skips the
            // cross-flag checks and the environment variables below.
            for (int k = i; k < argc; ++k) cl.tool.emplace_back(argv[k]);
            return cl;
        }
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad flag later on the line still gives an error
            // instead of the help.
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (name == "--today") {
            if (!value(i, "--today", v)) return std::nullopt;
            cl.today = host::Calendar::Parse(v, &error);
            if (!cl.today) {
                // Puts the flag's name in front of the reason passed back through error, so the
                // player sees where the bad date came from.
                error = "--today: " + error;
                return std::nullopt;
            }
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (name == "--frames") {
            if (!value(i, "--frames", v)) return std::nullopt;
            // Negative numbers are refused because −1 in this field means that no count was given;
            // 0 is a valid count.
            if (!ParseNumber(v, cl.frames) || cl.frames < 0) {
                error = "--frames needs a whole number of frames, 0 or more (got \"" + std::string(v) + "\")";
                return std::nullopt;
            }
        } else if (name == "--seed") {
            if (!value(i, "--seed", v)) return std::nullopt;
            if (!ParseNumber(v, cl.seed)) {
                error = "--seed needs a whole number, 0 or more (got \"" + std::string(v) + "\")";
                return std::nullopt;
            }
            // Lets a caller tell an explicit "--seed 1" from the default, which has the same
            // value.
            cl.seedGiven = true;
        } else if (name == "--data-dir") {
            if (!value(i, "--data-dir", v)) return std::nullopt;
            // An empty dataDir stands for "not given", so accepting an empty value would quietly
            // fall back to the default folder.
            if (v.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            cl.dataDir = std::string(v);
        } else if (arg == "--test-card") {
            cl.testCard = true;
        } else if (arg == "--autopilot") {
            cl.autopilot = true;
        } else if (arg == "--dev") {
            cl.developer = true;
        } else if (name == "--game-data") {
            if (!value(i, "--game-data", v)) return std::nullopt;
            if (v.empty()) {
                error = "--game-data needs a folder";
                return std::nullopt;
            }
            cl.gameData = std::string(v);
        } else if (name == "--input-script") {
            if (!value(i, "--input-script", v)) return std::nullopt;
            if (v.empty()) {
                error = "--input-script needs a file";
                return std::nullopt;
            }
            cl.inputScript = std::string(v);
        } else if (name == "--record" || name == "--replay") {
            // Both flags take a file under the same rules, so they share one branch and differ
            // only in the field that this reference picks.
            std::string& file = name == "--record" ? cl.record : cl.replay;
            if (!value(i, name == "--record" ? "--record" : "--replay", v)) return std::nullopt;
            if (v.empty()) {
                error = std::string(name) + " needs a file";
                return std::nullopt;
            }
            file = std::string(v);
        } else if (arg == "--verify") {
            cl.verify = true;
        } else if (arg == "--autoplay") {
            cl.autoplay = true;
        } else if (name == "--runs") {
            if (!value(i, "--runs", v)) return std::nullopt;
            if (!ParseNumber(v, cl.runs) || cl.runs < 1 || cl.runs > kMaxRuns) {
                error = "--runs needs a whole number of runs from 1 to " + std::to_string(kMaxRuns) + " (got \"" +
                        std::string(v) + "\")";
                return std::nullopt;
            }
            cl.runsGiven = true;
        } else if (name == "--run-cap") {
            if (!value(i, "--run-cap", v)) return std::nullopt;
            if (!ParseRunCap(v, cl.runCapMinutes)) {
                // The 100000 in this message is typed out and must follow kMaxRunCapMinutes if
                // that changes, unlike the --runs message, which is built from its constant.
                error = "--run-cap needs a number of minutes above 0 and at most 100000 (got \"" + std::string(v) +
                        "\")";
                return std::nullopt;
            }
            cl.runCapGiven = true;
        } else if (arg == "--verbose") {
            cl.verbose = true;
        } else if (name == "--at-frame") {
            if (!value(i, "--at-frame", v)) return std::nullopt;
            // Frame numbers start at 1 here, and the −1 default marks the flag as absent for the
            // checks after the loop.
            if (!ParseNumber(v, cl.atFrame) || cl.atFrame < 1) {
                error = "--at-frame needs a frame number, 1 or more (got \"" + std::string(v) + "\")";
                return std::nullopt;
            }
        } else if (name == "--screenshot") {
            if (!value(i, "--screenshot", v)) return std::nullopt;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            cl.screenshot = std::string(v);
            // The path is checked during parsing, so that a refused one is reported before a run
            // is played and not when the picture is due.
            if (std::string why; !CheckOutputPath(cl.screenshot, why)) {
                error = "--screenshot " + why;
                return std::nullopt;
            }
        } else if (name == "--audio-out") {
            if (!value(i, "--audio-out", v)) return std::nullopt;
            if (v.empty()) {
                error = "--audio-out needs a file name";
                return std::nullopt;
            }
            cl.audioOut = std::string(v);
            if (std::string why; !CheckOutputPath(cl.audioOut, why)) {
                error = "--audio-out " + why;
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + std::string(arg) + "\"";
            return std::nullopt;
        }
    }
    // A window run without a last frame would never reach the picture it was asked for.
    if (!cl.screenshot.empty() && cl.tool.empty() && !cl.headless && cl.frames < 0 && cl.atFrame < 0) {
        // Headless runs are exempt because they have a default length, and so a last frame, even
        // when neither number is given.
        error = "--screenshot in a window run needs --frames N or --at-frame N (the frame to save)";
        return std::nullopt;
    }
    // Judged only now because the order of flags is free: "--audio-out a.wav --headless" must pass
    // although --headless comes second.
    if (!cl.audioOut.empty() && !cl.headless) {
        error = "--audio-out needs --headless (a window plays its sound on the sound device)";
        return std::nullopt;
    }
    if (cl.atFrame >= 0 && cl.screenshot.empty()) {
        error = "--at-frame needs --screenshot FILE";
        return std::nullopt;
    }
    // Both tests for 0 or more skip a number that was not given. Equal numbers pass, so "--frames
    // 60 --at-frame 60" saves the last frame, while 61 of 60 is refused.
    if (cl.atFrame >= 0 && cl.frames >= 0 && cl.atFrame > cl.frames) {
        error = "--at-frame " + std::to_string(cl.atFrame) + " lies after the last frame (--frames " +
                std::to_string(cl.frames) + ")";
        return std::nullopt;
    }
    // The variable is ignored when --dev was given, even if its value is bad, and an empty one
    // counts as unset.
    if (const char* env = std::getenv("STARLANE_DEV"); env && *env && !cl.developer) {
        const std::string_view dev = env;
        // Anything but the two known values is an error, so "yes" or "true" is reported instead of
        // being silently taken as off.
        if (dev != "0" && dev != "1") {
            error = "STARLANE_DEV: \"" + std::string(dev) + "\" is not 1 (developer mode) or 0";
            return std::nullopt;
        }
        cl.developer = dev == "1";
    }
    // Two outputs in one file would overwrite each other; an output over an input destroys it.
    const std::pair<const char*, const std::string*> files[] = {{"--screenshot", &cl.screenshot},
                                                                {"--audio-out", &cl.audioOut},
                                                                {"--record", &cl.record},
                                                                {"--input-script", &cl.inputScript},
                                                                {"--replay", &cl.replay}};
    // Counts the entries at the front of the table that are written. A new output must go before
    // --input-script and raise this number, or it will not be compared with every other file.
    constexpr size_t kOutputs = 3;
    // Compares each output with every entry after it, which covers nine of the ten pairs. The one
    // left out is --input-script with --replay: both are only read, so they cannot damage each
    // other. Flags that were not given have empty names and are skipped.
    for (size_t a = 0; a < kOutputs; ++a)
        for (size_t b = a + 1; b < std::size(files); ++b)
            if (!files[a].second->empty() && !files[b].second->empty() && SameFile(*files[a].second, *files[b].second)) {
                error = std::string(files[a].first) + " and " + files[b].first + " name the same file \"" +
                        *files[a].second + "\"";
                return std::nullopt;
            }
    // The flag wins over the variable, and an unset or empty variable leaves today without a
    // value, which stands for the local date.
    if (!cl.today) {
        if (const char* env = std::getenv("STARLANE_TODAY"); env && *env) {
            cl.today = host::Calendar::Parse(env, &error);
            if (!cl.today) {
                error = "STARLANE_TODAY: " + error;
                return std::nullopt;
            }
        }
    }
    return cl;
}
