// Bad input through the real executable: flags, designer data with each kind of fault, settings,
// the save tools and folders that cannot be used. Each row gives the exit code and a phrase of
// the message; nothing may crash (an exit by signal fails every row), and nothing is lost. Then
// the cases that need a process of their own: a save the user may not read (run as an
// unprivileged user when the tests run as root), stale temporary files, and the quit signals.
#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/DataFolder.h"
#include "progression/PlayerData.h"
#include "progression/PlayerDataStream.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Both paths are fixed when the tests are built. The data path relies on joining adjacent string
// literals, so the macro has to expand to a literal.
const std::string kGame = STARLANE_EXECUTABLE;
const std::string kData = STARLANE_SOURCE_DIR "/data";

// The two numbers exclude each other: a run that exits leaves signal at 0, and a run that is
// killed leaves code at -1. Tests that compare code with 0 or more therefore fail for a killed run
// too.
struct Result {
    int code = -1;    ///< exit code, or -1 when ended by a signal
    int signal = 0;   ///< the signal that ended it
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, not an error, so a missing output file shows
// up as a failed comparison in the test that reads it.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before a game is started on it. The parent folder must exist already.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

/// Variables of the environment to set for a run, or to unset (an empty value).
using Env = std::vector<std::pair<std::string, std::string>>;

/// Starts the game with `args` (its output going to files in `scratch`, or stdout to `out` when
/// given); returns its process id.
pid_t Start(const std::vector<std::string>& args, const std::string& scratch, const std::string& gameData = {},
            const Env& env = {}, const std::string& stdoutTo = {}) {
    // From here on two processes run. The parent leaves with the child's id, and the child goes on
    // below and never returns to the test.
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // Truncation lets several runs share one scratch folder: each starts with empty output files,
    // so a test reads only what the latest run said.
    const int out = ::open((stdoutTo.empty() ? scratch + "/stdout" : stdoutTo).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((scratch + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // Never the tester's own folders, display or game data.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("STARLANE_GAME_DATA");
    // Set after the variable was cleared, so the game sees a data folder from the environment only
    // when the test asks for one.
    if (!gameData.empty()) ::setenv("STARLANE_GAME_DATA", gameData.c_str(), 1);
    ::setenv("STARLANE_DATA_DIR", (scratch + "/default-data").c_str(), 1);
    // Applied last, so a test can override or remove what was set above. An empty value for
    // STARLANE_DATA_DIR, for example, takes away the default data folder of the scratch folder.
    for (const auto& [name, value] : env) {
        if (value.empty()) ::unsetenv(name.c_str());
        else ::setenv(name.c_str(), value.c_str(), 1);
    }
    // The pointers borrow the strings in args, which stay alive until execv replaces the process.
    // The const_cast is needed because execv takes pointers to plain char, and the first argument
    // must be a path, since execv does not search PATH.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // The null pointer ends the list for execv. If execv returns at all it has failed, and the
    // child leaves with 127 through _exit, which skips the exit handlers and stream flushing
    // copied from the test process.
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Blocks until the child ends and only then reads its output, so the text is complete. The scratch
// folder must be the one given to Start; when standard output was sent elsewhere, only the error
// text belongs to this run.
Result Wait(pid_t pid, const std::string& scratch) {
    Result r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The exit code can be taken from the status only after a normal exit, and the signal only
    // after a kill, so each is guarded by its own test and otherwise keeps its default.
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    r.out = ReadAll(scratch + "/stdout");
    r.err = ReadAll(scratch + "/stderr");
    return r;
}

// The arguments come by value because the executable's path has to go in front of them.
Result RunGame(std::vector<std::string> args, const std::string& scratch) {
    args.insert(args.begin(), kGame);
    return Wait(Start(args, scratch), scratch);
}

/// The arguments that run `args` as the unprivileged user "nobody" when the tests run as root
/// (root may write anywhere, so its runs cannot show a permission fault); as they are otherwise.
/// Empty when running as root without setpriv.
std::vector<std::string> AsUnprivileged(std::vector<std::string> args) {
    // An ordinary user already meets permission faults, so the command needs no wrapper.
    if (::geteuid() != 0) return args;
    if (::access("/usr/bin/setpriv", X_OK) != 0) return {};
    // The double dash ends setpriv's own options, so the game's flags reach the game. setpriv then
    // replaces itself with the program, which keeps the process id, so Wait reports the game's own
    // exit.
    args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    return args;
}

/// A copy of the shipped designer data in `folder`, with `file` replaced by `text`.
void DataWith(const std::string& folder, const std::string& file, const std::string& text) {
    // Only the parent is made here; the recursive copy creates the folder itself.
    fs::create_directories(fs::path(folder).parent_path());
    fs::copy(kData, folder, fs::copy_options::recursive);
    if (!file.empty()) {
        // The copy is removed before it is rewritten, so the new text goes into a fresh file
        // without the copied one's permissions. Removing a name the shipped data lacks is no
        // error, which lets a row add a file such as music/Endless.json.
        fs::remove(folder + "/" + file);
        WriteText(folder + "/" + file, text);
    }
}

/// The shipped file `file` with `from` replaced by `to` (the first time it appears).
std::string Edited(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = ReadAll(kData + "/" + file);
    const std::size_t at = text.find(from);
    // Guards the test itself: if the shipped file no longer holds the text, the row would run on
    // unchanged data. The check is the non-fatal kind because a fatal one cannot be used in a
    // function that returns a value.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

/// A small picture whose root element carries `attributes`.
std::string Svg(const std::string& attributes) {
    // The red square gives the picture something to show, so a refusal comes from the attributes
    // under test and not from an empty drawing.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
           "><rect x=\"0\" y=\"0\" width=\"30\" height=\"30\" fill=\"#ff0000\"/></svg>";
}

/// The arguments of a short headless run on a copy of the shipped data whose coin is `svg`.
std::vector<std::string> ArtWith(const std::string& dir, const std::string& svg) {
    // One frame is enough, because the refusal is expected while the game starts.
    DataWith(dir + "/gd", "art/pickups/coin.svg", svg);
    return {"--headless", "--frames", "1", "--game-data", dir + "/gd"};
}

// Each row prepares its files and arguments, runs the game once and is held to four things: no
// signal, the exact exit code, the phrase and a bound on the length of the messages. The checks do
// not stop the loop, so one failing row does not hide the others.
TEST(BadInputTest, EachBadInputGivesItsExitCodeAndAClearMessage) {
    struct Row {
        const char* what;
        // A function and not a ready list, because the folder the arguments name is made only when
        // the row is run.
        std::function<std::vector<std::string>(const std::string& dir)> setUp;  ///< returns the arguments
        // In these rows 2 goes with a refused command line, script, replay or JSON input, 1 with
        // data, files or outputs that cannot be used, and 0 with a run that reports the trouble
        // and goes on.
        int code;
        std::string phrase;  ///< in stderr (or in stdout, for the summary)
    };
    // The brackets are never closed. A parser that called itself for each one could run out of
    // stack, so the rows using this text expect a refusal by depth and not a crash.
    const std::string deep(100000, '[');
    const Row rows[] = {
        // Flags.
        {"unknown flag", [](auto&) { return std::vector<std::string>{"--fly"}; }, 2, "unknown option \"--fly\""},
        {"frames not a number", [](auto&) { return std::vector<std::string>{"--frames", "ten"}; }, 2,
         "--frames needs a whole number"},
        {"negative frames", [](auto&) { return std::vector<std::string>{"--frames=-1"}; }, 2,
         "--frames needs a whole number"},
        {"seed not a number", [](auto&) { return std::vector<std::string>{"--seed", "x1"}; }, 2,
         "--seed needs a whole number"},
        {"flag without its value", [](auto&) { return std::vector<std::string>{"--headless", "--seed"}; }, 2,
         "--seed needs a value"},
        {"empty data folder", [](auto&) { return std::vector<std::string>{"--data-dir="}; }, 2,
         "--data-dir needs a folder"},
        {"empty screenshot", [](auto&) { return std::vector<std::string>{"--screenshot="}; }, 2,
         "--screenshot needs a file name"},
        {"screenshot in a missing folder",
         [](const std::string& d) { return std::vector<std::string>{"--screenshot", d + "/no/such/shot.bmp"}; }, 2,
         "--screenshot the folder"},
        {"screenshot onto a folder", [](const std::string& d) { return std::vector<std::string>{"--screenshot", d}; },
         2, "is a folder, not a file"},
        {"autoplay of a hundred million runs", [](auto&) { return std::vector<std::string>{"--headless", "--autoplay", "--runs", "100000000"}; },
         2, "--runs needs a whole number of runs from 1 to 100000"},
        {"the sound and the picture in one file",
         [](const std::string& d) {
             // Neither file exists yet, so the clash has to be found from the two names.
             return std::vector<std::string>{"--headless", "--audio-out", d + "/out", "--screenshot", d + "/out"};
         },
         2, "--screenshot and --audio-out name the same file"},
        {"screenshot in a window run that never ends",
         [](const std::string& d) { return std::vector<std::string>{"--screenshot", d + "/shot.png"}; }, 2,
         "--screenshot in a window run needs --frames N or --at-frame N"},
        // Input scripts and replays: numbers within their range, frames as far as the file holds.
        {"an input script whose frames overflow",
         [](const std::string& d) {
             // The second number is the largest a signed 64-bit integer holds, so adding even 1
             // would overflow. The first line is good, which makes the expected message prove that
             // the right line is named.
             WriteText(d + "/s.txt", "5 key down Space\n+9223372036854775807 key up Space\n");
             return std::vector<std::string>{"--headless", "--input-script", d + "/s.txt"};
         },
         2, "s.txt:2: \"+9223372036854775807\" lies beyond frame 1000000000, the last a script may name"},
        {"an input script that pushes the stick past its end",
         [](const std::string& d) {
             // The line is well formed and only the value is out of range, so the message must
             // quote the value and the limits.
             WriteText(d + "/s.txt", "5 axis Vertical 2\n");
             return std::vector<std::string>{"--headless", "--input-script", d + "/s.txt"};
         },
         2, "s.txt:1: axis value \"2\" lies outside -1 to 1"},
        {"a replay of a version that wraps to this one",
         [](const std::string& d) {
             // The number is 4294967296 + 2, so cut to 32 bits it would become 2, the version this
             // game reads. The row passes only if the comparison is made before the number is
             // narrowed.
             WriteText(d + "/r.replay", "{\"starlane-replay\":4294967298}\n");
             return std::vector<std::string>{"--headless", "--replay", d + "/r.replay", "--verify"};
         },
         2, "r.replay:1: replay format version 4294967298; this game reads version 2"},
        {"a replay whose end lies beyond what it holds",
         [](const std::string& d) {
             WriteText(d + "/r.replay", "{\"starlane-replay\":2,\"seed\":1,\"data\":\"00000000000000ff\",\"date\":"
                                        "\"2026-12-23\",\"step\":0.0166666675}\n"
                                        "{\"end\":9223372036854775807,\"state\":\"0000000000000001\"}\n");
             return std::vector<std::string>{"--headless", "--replay", d + "/r.replay", "--verify"};
         },
         2, "r.replay:2: the end at frame 9223372036854775807 lies beyond the recording"},
        {"a replay whose input lies beyond what it holds",
         [](const std::string& d) {
             // The same far frame, this time on an input and not on the end, and without the
             // verify flag: the bound has to hold for a plain replay as well.
             WriteText(d + "/r.replay", "{\"starlane-replay\":2,\"seed\":1,\"data\":\"00000000000000ff\",\"date\":"
                                        "\"2026-12-23\",\"step\":0.0166666675}\n"
                                        "{\"frame\":9223372036854775807,\"input\":\"key down Space\"}\n");
             return std::vector<std::string>{"--headless", "--replay", d + "/r.replay"};
         },
         2, "r.replay:2: an input for frame 9223372036854775807 lies beyond the recording"},
        // Outputs that cannot be written whole: said, and the run fails.
        {"a screenshot onto a full device",
         [](const std::string& d) {
             // The device can be opened but fails a write with the error for a full disk, so this
             // reaches the code that checks the writing itself. The saves go to a folder of their
             // own so that only the picture fails.
             return std::vector<std::string>{"--headless", "--frames", "2", "--screenshot", "/dev/full",
                                             "--data-dir", d + "/save"};
         },
         1, "--screenshot: cannot write /dev/full: No space left on device"},
        {"the sound onto a full device",
         [](const std::string& d) {
             // The same fault for the sound file. The message must name the flag, the path and the
             // system's reason.
             return std::vector<std::string>{"--headless", "--frames", "2", "--audio-out", "/dev/full",
                                             "--data-dir", d + "/save"};
         },
         1, "--audio-out: cannot write /dev/full: No space left on device"},
        {"a recording onto a full device",
         [](const std::string& d) {
             // A recording reports in words of its own, with the path first, so the phrase differs
             // from the two rows above.
             return std::vector<std::string>{"--headless", "--frames", "2", "--record", "/dev/full", "--data-dir",
                                             d + "/save"};
         },
         1, "/dev/full: the recording could not be written whole (No space left on device)"},
        {"the balance table onto a full device",
         [](const std::string& d) {
             // The data folder is given before the tool's name, and the full device takes the
             // place of the table, so the fault lies in the tool's output and not in its
             // arguments.
             return std::vector<std::string>{"--data-dir", d + "/save", "balance", "--runs", "1", "--csv", "/dev/full",
                                             "1"};
         },
         1, "starlane balance: cannot write /dev/full: No space left on device"},
        // Designer data.
        {"number too large for a double",
         [](const std::string& d) {
             // The largest double is about 1.8e308, so 1e309 has no finite value. The row expects
             // the file to be refused as a whole instead of running with infinity as the speed.
             DataWith(d + "/gd", "game.json", Edited("game.json", "\"worldSpeed\": 1", "\"worldSpeed\": 1e309"));
             return std::vector<std::string>{"--headless", "--frames", "1", "--game-data", d + "/gd"};
         },
         1, "game.json: not valid JSON"},
        {"nesting 100,000 deep in a wave pool",
         [deep](const std::string& d) {
             // The brackets go in right after the pool's own opening one, so the text before them
             // is the shipped data and the depth limit of 32 is what stops the reader.
             DataWith(d + "/gd", "waves.json", Edited("waves.json", "\"easy\": [", "\"easy\": [" + deep));
             return std::vector<std::string>{"--headless", "--frames", "1", "--game-data", d + "/gd"};
         },
         1, "waves.json: not valid data: nested deeper than 32 levels"},
        {"a shot that crawls",
         [](const std::string& d) {
             // This is valid JSON with a finite number, so only the range check can refuse it:
             // 0.001 lies under the least speed of 0.05. The message has to name the shot and the
             // field.
             DataWith(d + "/gd", "game.json",
                      Edited("game.json", "\"projectileSpeed\": 0.35", "\"projectileSpeed\": 0.001"));
             return std::vector<std::string>{"--headless", "--frames", "1", "--game-data", d + "/gd"};
         },
         1, "game.json: shot \"prefab_defaultlaser\": field \"projectileSpeed\": a shot must move at least 0.05"},
        {"art list with a number too large",
         [](const std::string& d) {
             // The whole file is replaced here, so the oversized number is the only entry.
             DataWith(d + "/gd", "art.json", "{\"sprites\": {\"a\": 1e999}}");
             return std::vector<std::string>{"--headless", "--frames", "1", "--game-data", d + "/gd"};
         },
         1, "art.json: not valid JSON"},
        {"effects nested deep",
         [deep](const std::string& d) {
             DataWith(d + "/gd", "effects.json", "{\"screenShake\": " + deep);
             return std::vector<std::string>{"--headless", "--frames", "1", "--game-data", d + "/gd"};
         },
         1, "effects.json: not valid data: nested deeper than 32 levels"},
        {"sounds with a number too large",
         [](const std::string& d) {
             // A negative number past the range of a double has to be refused like a positive one.
             DataWith(d + "/gd", "sounds.json", "{\"sounds\": {\"coin\": -1e400}}");
             return std::vector<std::string>{"--headless", "--frames", "1", "--game-data", d + "/gd"};
         },
         1, "sounds.json: not valid JSON"},
        // Art that does not draw, or asks for a raster beyond bounds: refused by name at start-up.
        {"a picture with garbage after its tag",
         [](const std::string& d) { return ArtWith(d, "<svg garbage"); }, 1,
         "coin.svg\" cannot be drawn: its <svg> tag does not read as attributes"},
        {"a picture of width 0",
         [](const std::string& d) { return ArtWith(d, Svg("width=\"0\" height=\"64\"")); }, 1,
         "coin.svg\" cannot be drawn: its size 0x64 lies outside 1 to 4096 pixels a side"},
        {"a picture of a negative size",
         [](const std::string& d) { return ArtWith(d, Svg("width=\"-5\" height=\"-64\"")); }, 1,
         "its size -5x-64 lies outside 1 to 4096 pixels a side"},
        {"a picture of 1e8 pixels a side",
         [](const std::string& d) { return ArtWith(d, Svg("width=\"1e8\" height=\"1e8\"")); }, 1,
         "its size 1e+08x1e+08 lies outside 1 to 4096 pixels a side"},
        {"a picture of 40000 pixels a side",
         [](const std::string& d) { return ArtWith(d, Svg("viewBox=\"0 0 40000 40000\"")); }, 1,
         "its size 40000x40000 lies outside 1 to 4096 pixels a side"},
        {"a sliver one pixel wide",
         [](const std::string& d) { return ArtWith(d, Svg("width=\"1\" height=\"100000\"")); }, 1,
         "its size 1x100000 lies outside 1 to 4096 pixels a side"},
        {"a picture in centimetres",
         [](const std::string& d) { return ArtWith(d, Svg("width=\"10cm\" height=\"10cm\"")); }, 1,
         "its width \"10cm\" is not a number of pixels"},
#ifdef STARLANE_HAS_SDL
        // Drawn once at start-up (a build with SDL2 draws; one without has no pictures to show).
        {"a picture that draws nothing",
         [](const std::string& d) {
             // The size is valid and the markup well formed, but it holds text and no shape.
             // Reading alone finds no fault, so the refusal depends on drawing the picture and
             // looking for a visible pixel.
             return ArtWith(d, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"30\">garbage</svg>");
         },
         1, "coin.svg\" draws nothing (drawn at 64 pixels a side, no pixel shows)"},
#endif
        {"designer data without art of its own, with --verbose",
         [](const std::string& d) {
             // The two empty names ask for a plain copy. The art list is then removed, and the row
             // expects the run to succeed with a message saying where the art comes from instead.
             DataWith(d + "/gd", "", "");
             fs::remove(d + "/gd/art.json");
             return std::vector<std::string>{"--headless", "--verbose", "--frames", "1", "--game-data", d + "/gd",
                                             "--data-dir", d + "/save"};
         },
         0, "/gd has no art.json: the art, sounds, music and effects come from "},
        {"a song of 2275 hours, every field within its range",
         [](const std::string& d) {
             // The list starts with one entry and the loop adds 999, so the song plays its section
             // 1000 times.
             std::string order = "\"s\"";
             for (int i = 1; i < 1000; ++i) order += ", \"s\"";
             // 1000 sections of 256 bars with 16 beats make 4,096,000 beats. At 30 beats a minute
             // each lasts 2 seconds, giving 8,192,000 seconds, or 2275 hours, 33 minutes and 20
             // seconds, the length the message must show.
             DataWith(d + "/gd", "music/Endless.json",
                      R"({"name": "Endless", "tempo": 30, "beatsPerBar": 16, "instruments": {"i": {"layers": )"
                      R"([{"wave": "sine"}]}}, "patterns": {"p": {"instrument": "i", "notes": "C4"}}, )"
                      R"("sections": {"s": {"bars": 256, "patterns": ["p"]}}, "order": [)" + order + "]}");
             return std::vector<std::string>{"--headless", "--frames", "1", "--game-data", d + "/gd", "--audio-out",
                                             d + "/out.wav"};
         },
         1, "music/Endless.json: field \"order\": the song lasts 2275:33:20"},
        {"effects that dress a template the scene never makes",
         [](const std::string& d) {
             // One letter is dropped from the name. The file still parses, so the mistake is found
             // only when the names are compared with the templates of the scene.
             DataWith(d + "/gd", "effects.json",
                      Edited("effects.json", "\"prefab_explosionSmall\"", "\"prefab_explosionSmal\""));
             return std::vector<std::string>{"--headless", "--frames", "1", "--game-data", d + "/gd"};
         },
         1, "effects.json: dress \"prefab_explosionSmal\": no template or scene object is called so, so it would "
            "dress nothing"},
        {"effects that dress by a pattern nothing matches",
         [](const std::string& d) {
             // The same mistake in a pattern with a star, where the name is matched and not
             // compared whole, hence the different wording of the expected message.
             DataWith(d + "/gd", "effects.json", Edited("effects.json", "\"inc_enemy_*\"", "\"inc_enemmy_*\""));
             return std::vector<std::string>{"--headless", "--frames", "1", "--game-data", d + "/gd"};
         },
         1, "effects.json: dress \"inc_enemmy_*\": no template or scene object matches it"},
        {"a data file missing",
         [](const std::string& d) {
             DataWith(d + "/gd", "", "");
             // Removed after the copy, so the rest of the data is complete and the message has to
             // name this one file.
             fs::remove(d + "/gd/ships.json");
             return std::vector<std::string>{"--headless", "--frames", "1", "--game-data", d + "/gd"};
         },
         1, "ships.json: file missing"},
        {"a data file that cannot be read",
         [](const std::string& d) {
             DataWith(d + "/gd", "", "");
             fs::remove(d + "/gd/enemies.json");
             // A folder under the file's name exists but cannot be read as a file. This also works
             // when the tests run as root, which a permission bit would not stop.
             fs::create_directory(d + "/gd/enemies.json");
             return std::vector<std::string>{"--headless", "--frames", "1", "--game-data", d + "/gd"};
         },
         1, "enemies.json: cannot be read"},
        // Settings: the run goes on; the damage is shown, counted and kept.
        {"damaged settings",
         [](const std::string& d) {
             fs::create_directories(d + "/save");
             // The text breaks off in the middle, as after an interrupted write. The run still
             // ends with 0, since settings can fall back to defaults once the file is moved aside.
             WriteText(d + "/save/settings.json", "{\"volume\": ");
             return std::vector<std::string>{"--headless", "--frames", "1", "--data-dir", d + "/save"};
         },
         0, "moved to settings.json.damaged-1"},
        {"a settings value too large for a float",
         [](const std::string& d) {
             fs::create_directories(d + "/save");
             // 1e39 fits a double but is beyond the largest float, about 3.4e38, so the file
             // parses and the fault appears only when the value is narrowed.
             WriteText(d + "/save/settings.json", "{\"volume\": 1e39, \"storedVolume\": -25}");
             return std::vector<std::string>{"--headless", "--verbose", "--frames", "1", "--data-dir", d + "/save"};
         },
         0, "\"volume\" in " /* ... */},
        {"a stored window size beyond an int",
         [](const std::string& d) {
             fs::create_directories(d + "/save");
             // 3e38 fits a float but is far beyond 2147483647, the largest 32-bit int. Converting
             // it unchecked would be undefined behaviour, so the range has to be tested first.
             WriteText(d + "/save/settings.json", "{\"window.width\": 3e38, \"window.height\": 720}");
             return std::vector<std::string>{"--verbose", "--frames", "1", "--data-dir", d + "/save"};
         },
         0, "The window size 3e+38x720 stored in settings.json cannot be used"},
        {"a stored window size of a fraction of a pixel",
         [](const std::string& d) {
             fs::create_directories(d + "/save");
             WriteText(d + "/save/settings.json", "{\"window.width\": 800.5, \"window.height\": 600}");
             return std::vector<std::string>{"--verbose", "--frames", "1", "--data-dir", d + "/save"};
         },
         0, "The window size 800.5x600 stored in settings.json cannot be used"},
        {"a portrait strip kept from a resize, too small for the texts",
         [](const std::string& d) {
             fs::create_directories(d + "/save");
             // Both sides are whole and the height is above the minimum of 540, so only the width
             // of 640, below 960, makes this size unusable.
             WriteText(d + "/save/settings.json", "{\"window.width\": 640, \"window.height\": 720}");
             return std::vector<std::string>{"--verbose", "--frames", "1", "--data-dir", d + "/save"};
         },
         0, "The window size 640x720 stored in settings.json cannot be used (each side a whole number of pixels, 960x540"},
        // Save tools.
        {"from-json with a number too large",
         [](const std::string& d) {
             // The input is refused with 2, whereas the row below that cannot write its output
             // expects 1.
             WriteText(d + "/in.json", "{\"coins\": 1e309}");
             return std::vector<std::string>{"save", "from-json", d + "/in.json", d + "/out.dat"};
         },
         2, "is not valid JSON"},
        {"from-json nested deep",
         [deep](const std::string& d) {
             // For a save record the first nested value is already wrong, so the message speaks of
             // nesting as such and not of a depth of 32.
             WriteText(d + "/in.json", "{\"coins\": " + deep);
             return std::vector<std::string>{"save", "from-json", d + "/in.json", d + "/out.dat"};
         },
         2, "a save record holds no nested arrays or objects"},
        {"from-json onto a device",
         [](const std::string& d) {
             // The input is good, so the run gets as far as the output. The refusal is by file
             // type, which is why the message does not mention a full device as the rows for
             // screenshots and sounds do.
             WriteText(d + "/in.json", "{\"coins\": 5}");
             return std::vector<std::string>{"save", "from-json", d + "/in.json", "/dev/full"};
         },
         1, "cannot write /dev/full: it is not a regular file"},
        {"check of a damaged save",
         [](const std::string& d) {
             WriteText(d + "/bad.dat", "not a save");
             return std::vector<std::string>{"save", "check", d + "/bad.dat"};
         },
         1, "is not a whole save record"},
        {"show of a missing save",
         [](const std::string& d) { return std::vector<std::string>{"save", "show", d + "/none.dat"}; }, 1,
         "cannot open"},
        {"dev save into a folder that cannot be used",
         [](const std::string& d) {
             // An ordinary file stands where the data folder should be, so the tool cannot create
             // or write anything below it.
             WriteText(d + "/file", "x");
             return std::vector<std::string>{"dev", "save", "--data-dir", d + "/file"};
         },
         1, "saves failed (see the errors above); the save in "},
        {"from-json onto its own input",
         [](const std::string& d) {
             // The second path differs in spelling but leads to the same file, so comparing the
             // two strings would miss it and the input would be overwritten.
             WriteText(d + "/in.json", "{\"coins\": 5}");
             return std::vector<std::string>{"save", "from-json", d + "/in.json", d + "/./in.json"};
         },
         2, "IN.json and OUT name the same file"},
        {"unknown tool", [](auto&) { return std::vector<std::string>{"save", "mend"}; }, 2, "unknown tool \"mend\""},
        // Files that never end: refused at once, never read into memory.
        {"show of a save that never ends", [](auto&) { return std::vector<std::string>{"save", "show", "/dev/zero"}; },
         1, "cannot read /dev/zero: it is not a regular file"},
        {"an input script that never ends",
         [](auto&) { return std::vector<std::string>{"--headless", "--input-script", "/dev/zero"}; }, 2,
         "/dev/zero: cannot read the input script (cannot read /dev/zero: it is not a regular file)"},
        {"a replay that never ends", [](auto&) { return std::vector<std::string>{"--headless", "--replay", "/dev/zero"}; },
         2, "/dev/zero: cannot read the replay (cannot read /dev/zero: it is not a regular file)"},
        {"a save that is a link to a file that never ends",
         [](const std::string& d) {
             fs::create_directories(d + "/save");
             // A link is made so that the save's own name leads to an endless device. Reading it
             // must fail by file type, after which SaveFile takes the unreadable branch: nothing
             // is moved aside, the saves are refused and the run ends with 1.
             fs::create_symlink("/dev/zero", d + "/save/configData.dat");
             return std::vector<std::string>{"--headless", "--frames", "2", "--data-dir", d + "/save"};
         },
         1, "configData.dat: it is not a regular file). It is left where it is and this run will not save over it."},
        {"settings that are a link to a file that never ends",
         [](const std::string& d) {
             fs::create_directories(d + "/save");
             // The same link for the settings. Unlike the damaged settings above, which end with
             // 0, a file that cannot be read at all makes the run fail.
             fs::create_symlink("/dev/zero", d + "/save/settings.json");
             return std::vector<std::string>{"--headless", "--frames", "2", "--data-dir", d + "/save"};
         },
         1, "settings.json: it is not a regular file); using defaults"},
        // Folders that cannot be used: said at start-up, and the run fails.
        {"a file as the data folder",
         [](const std::string& d) {
             // The path exists and can be opened, so a check for existence alone would accept it.
             WriteText(d + "/file", "x");
             return std::vector<std::string>{"--headless", "--frames", "1", "--data-dir", d + "/file"};
         },
         1, "The data folder " /* ... cannot be used: it is not a folder */},
        {"a data folder path too long",
         [](const std::string& d) {
             // A single name of 5000 characters is beyond both the usual limit of 255 bytes for a
             // name and that of 4096 for a path on Linux, so the system refuses it before a folder
             // is made.
             return std::vector<std::string>{"--headless", "--frames", "1", "--data-dir", d + "/" + std::string(5000, 'n')};
         },
         1, "cannot be used"},
    };
    for (const Row& row : rows) {
        // Made inside the loop so that a row never finds files, saves or settings of the row
        // before it.
        TempDir dir;
        const std::vector<std::string> args = row.setUp(dir.path());
        const Result r = RunGame(args, dir.path());
        // Checked apart from the exit code to show a crash as a crash. The quoted error text is
        // cut at 2000 characters to keep a failure readable.
        EXPECT_EQ(r.signal, 0) << row.what << ": ended by signal " << r.signal << "\n" << r.err.substr(0, 2000);
        EXPECT_EQ(r.code, row.code) << row.what << "\n" << r.err.substr(0, 2000);
        // Both outputs are searched because some phrases belong to the log and others may stand in
        // the summary.
        EXPECT_NE((r.err + r.out).find(row.phrase), std::string::npos)
            << row.what << ": \"" << row.phrase << "\" not in:\n" << r.err.substr(0, 2000) << r.out;
        // Messages may quote their arguments, so the bound grows with them: the row with the
        // 5000-character name is allowed a little over 120,000 bytes. The 100,000 brackets lie in
        // a file and not in the arguments, so those rows get little more than 20,000, and a
        // message that echoed the nesting would fail.
        std::size_t given = 0;
        for (const std::string& a : args) given += a.size();
        EXPECT_LT(r.err.size(), 20000u + 20 * given) << row.what << ": messages stay short";
    }
}

// Starts with an earlier damaged copy already in place, to show that a second one takes the next
// number and does not replace the first.
TEST(BadInputTest, DamagedSettingsAreShownCountedAndKept) {
    TempDir dir;
    fs::create_directories(dir.path() + "/save");
    WriteText(dir.path() + "/save/settings.json", "{\"volume\": ");
    WriteText(dir.path() + "/save/settings.json.damaged-1", "older");
    const Result r = RunGame({"--headless", "--frames", "1", "--data-dir", dir.path() + "/save"}, dir.path());
    // Damaged settings do not fail the run, yet they must appear both in the error text and in the
    // summary's count.
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("error: Stored settings file " + dir.path() + "/save/settings.json is damaged"),
              std::string::npos)
        << r.err;
    // The comma in front keeps a count such as 11 from matching.
    EXPECT_NE(r.out.find(", 1 errors"), std::string::npos) << r.out;
    // Both copies are compared byte for byte: the older one unchanged under 1, and the newly
    // damaged text complete under 2.
    EXPECT_EQ(ReadAll(dir.path() + "/save/settings.json.damaged-1"), "older");
    EXPECT_EQ(ReadAll(dir.path() + "/save/settings.json.damaged-2"), "{\"volume\": ");
}

TEST(BadInputTest, AFailedSaveMakesTheRunFailAndSaysSo) {
    TempDir dir;
    WriteText(dir.path() + "/file", "x");
    // The path goes through an ordinary file, so the folder can neither be found nor created, even
    // by root. The game has to run without a place to save and still finish its frames.
    const Result r = RunGame({"--headless", "--frames", "5", "--data-dir", dir.path() + "/file/sub"}, dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("The data folder " + dir.path() + "/file/sub cannot be used: " + dir.path() +
                         "/file is not a folder; progress and settings will not be saved."),
              std::string::npos)
        << r.err;
    // This second message comes from the save itself, after the one at start-up, and shows that
    // the game did try.
    EXPECT_NE(r.err.find("Could not save the game: "), std::string::npos) << r.err;
    // ", N failed saves" (", 1 failed save" for one) ends the summary.
    std::smatch m;
    // The first group catches the number and the second the plural ending. The match is fatal when
    // missing, because the groups are read just below.
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(" errors, ([0-9]+) failed save(s?)\n"))) << r.out;
    EXPECT_GE(std::stoi(m[1].str()), 1);
    // The two sides have to agree: for 1 the ending must be empty, and for 3 it must be there, so
    // both comparisons give the same answer.
    EXPECT_EQ(m[2].str().empty(), m[1].str() == "1") << r.out;
}

/// The game the unprivileged user runs. As root, a copy in `folder` (bin/starlane beside
/// share/starlane, the installed layout, every part readable by all): the build may lie in a
/// folder only root may enter, such as a clone in root's home. Otherwise the build's own. Empty,
/// with `why`, when that user cannot run even the copy (no setpriv, a temporary folder it cannot
/// reach or that is mounted without exec).
std::string GameForUnprivileged(const std::string& folder, std::string& why) {
    if (::geteuid() != 0) return kGame;
    // Without this tool root cannot step down, so the reason is handed back and the caller skips
    // its test instead of failing it.
    if (::access("/usr/bin/setpriv", X_OK) != 0) {
        why = "running as root without setpriv";
        return {};
    }
    const std::string game = folder + "/game/bin/starlane";
    fs::create_directories(folder + "/game/bin");
    fs::copy_file(kGame, game, fs::copy_options::overwrite_existing);
    DataWith(folder + "/game/share/starlane", "", "");
    std::error_code ec;
    // The folder must be open for others, or nobody could not reach the copy inside it. Errors
    // from these calls are dropped, because the trial run below shows whether the result works.
    fs::permissions(folder, fs::perms(0755), ec);
    fs::permissions(game, fs::perms(0755), ec);
    for (const auto& e : fs::recursive_directory_iterator(folder + "/game", ec))
        if (e.path() != game) fs::permissions(e.path(), fs::perms(e.is_directory() ? 0755 : 0644), ec);
    // Asking the copy for its version tests everything at once: the path can be entered, the file
    // can be executed and its libraries load. Start opens the output files before setpriv runs, so
    // they are still written with root's rights.
    const Result probe = Wait(Start(AsUnprivileged({game, "--version"}), folder), folder);
    // Any other outcome counts as a limit of the machine. The code and the first 200 characters of
    // the error text go into the reason, so that a skipped test can be understood.
    if (probe.code != 0) {
        why = "the user nobody cannot run a copy of the game in " + folder + " (exit code " +
              std::to_string(probe.code) + ", " + probe.err.substr(0, 200) + ")";
        return {};
    }
    return game;
}

// Exercises the path from ReadRecord's unreadable state to Save's refusal in a real process: the
// file must stay in place with its bytes unchanged, and the run must fail.
TEST(BadInputTest, ASaveThatCannotBeReadIsLeftAloneAndTheRunFails) {
    TempDir dir;
    const std::string save = dir.path() + "/save";
    fs::create_directories(save);
    // A whole, valid record is written, so the permission is the only thing wrong with the file.
    PlayerData record;
    record.coins = 4321;
    record.lastDatePlayed = 3;
    const std::string bytes = PlayerDataStream::Write(record);
    WriteText(save + "/configData.dat", bytes);
    std::string why;
    const std::string game = GameForUnprivileged(dir.path(), why);
    // Skipped before the permissions are changed, so a machine that cannot run the test leaves
    // nothing locked behind.
    if (game.empty()) GTEST_SKIP() << why;
    std::vector<std::string> args = {game, "--headless", "--frames", "5", "--data-dir", save};
    if (::geteuid() == 0) {
        // Root reads every file: the game runs as nobody, in a folder of its own, on root's save.
        const uid_t nobody = 65534;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        // The folder belongs to the user who runs the game, so that user may rename a new file
        // over the save without being able to read the old one. The file therefore survives only
        // because the game holds back, and not because the system stops it.
        ASSERT_EQ(::chown(save.c_str(), nobody, nobody), 0);
        // The file stays root's, so nobody is not its owner and could not give itself the right to
        // read it.
        ASSERT_EQ(::chown((save + "/configData.dat").c_str(), 0, 0), 0);
        args = AsUnprivileged(args);
    }
    // With no permission bits at all, even the file's owner cannot open it, which makes the test
    // work for an ordinary user too.
    ASSERT_EQ(::chmod((save + "/configData.dat").c_str(), 0000), 0);
    const Result r = Wait(Start(args, dir.path()), dir.path());
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.code, 1) << r.err;
    // The text is the one ReadRecord logs, with the reason of the failed read in brackets.
    EXPECT_NE(r.err.find("The save file configData.dat could not be read (cannot open " + save +
                         "/configData.dat: Permission denied). It is left where it is and this run will not save "
                         "over it."),
              std::string::npos)
        << r.err;
    // Save tries no write in this state and counts the failure itself, and this is where that
    // count becomes visible.
    EXPECT_NE(r.out.find(" failed save"), std::string::npos) << r.out;
    ::chmod((save + "/configData.dat").c_str(), 0644);
    // The file is readable again by now. Comparing all its bytes catches a rewrite that would hold
    // the same values in another form.
    EXPECT_EQ(ReadAll(save + "/configData.dat"), bytes) << "the save is untouched";
    EXPECT_FALSE(fs::exists(save + "/configData.dat.damaged-1")) << "not treated as damaged";
}

// Here the folder and not the save is closed to the user. The fault has to be reported when the
// game starts, before progress is made that cannot be kept.
TEST(BadInputTest, AFolderTheUserMayNotWriteIsReportedAtStartUp) {
    TempDir dir;
    const std::string save = dir.path() + "/locked";
    fs::create_directories(save);
    // The outer folder must let others through, or the run would stop there and not at the locked
    // folder.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(save.c_str(), 0555), 0);  // root's, or ours without the write bit
    std::string why;
    // Called after the locked folder is set up; it makes its copy beside that folder and leaves
    // its permissions alone.
    const std::string game = GameForUnprivileged(dir.path(), why);
    if (game.empty()) GTEST_SKIP() << why;
    // For an ordinary user the wrapper returns the arguments unchanged, so the same line serves
    // both cases.
    const std::vector<std::string> args = AsUnprivileged({game, "--headless", "--frames", "3", "--data-dir", save});
    const Result r = Wait(Start(args, dir.path()), dir.path());
    ::chmod(save.c_str(), 0755);
    // The folder can be entered and listed, so the failure shows that writing was really tested
    // and not just existence.
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("The data folder " + save + " cannot be used: Permission denied; progress and settings will "
                         "not be saved."),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find(" failed save"), std::string::npos) << r.out;
    // A picture cannot go there either: said before the run starts.
    const Result shot = Wait(Start(AsUnprivileged({game, "--headless", "--frames", "1", "--screenshot",
                                                   save + "/shot.png", "--data-dir", dir.path() + "/other"}),
                                   dir.path()),
                             dir.path());
    EXPECT_EQ(shot.code, 2) << shot.err;
    EXPECT_NE(shot.err.find("--screenshot cannot write into the folder \"" + save + "\" (Permission denied)"),
              std::string::npos)
        << shot.err;
}

// Checks the order in which places for the data are tried, by giving the game a broken folder in
// the environment and seeing when that folder is used.
TEST(BadInputTest, AnInstalledGameFindsItsDataBesideItself) {
    TempDir dir;
    // The layout `cmake --install` makes, copied somewhere else, with the source tree's data
    // and $STARLANE_GAME_DATA both unusable: the data beside the executable must win.
    fs::create_directories(dir.path() + "/copy/bin");
    fs::copy_file(kGame, dir.path() + "/copy/bin/starlane");
    DataWith(dir.path() + "/copy/share/starlane", "", "");
    fs::create_directories(dir.path() + "/bad");
    // The file is broken on purpose: a run that reads it must fail, so the exit code tells which
    // folder was chosen.
    WriteText(dir.path() + "/bad/game.json", "{\"broken\": ");
    const std::vector<std::string> args = {dir.path() + "/copy/bin/starlane", "--headless", "--frames", "2",
                                           "--data-dir", dir.path() + "/save"};
    // Start clears the variable and then sets it to the broken folder. The run can succeed only if
    // the data beside the executable is preferred.
    Result r = Wait(Start(args, dir.path(), dir.path() + "/bad"), dir.path());
    EXPECT_EQ(r.code, 0) << r.err;
    // Without the installed data, $STARLANE_GAME_DATA is next.
    fs::remove_all(dir.path() + "/copy/share");
    // The same command once more, with nothing but the installed data taken away, so the changed
    // result can only come from the next place in the order.
    r = Wait(Start(args, dir.path(), dir.path() + "/bad"), dir.path());
    EXPECT_EQ(r.code, 1);
    // The path in the message proves that the folder from the environment was read, and not that
    // the game failed for want of data.
    EXPECT_NE(r.err.find(dir.path() + "/bad/game.json: not valid JSON"), std::string::npos) << r.err;
}

// Leaves behind the kind of files that a killed save would, then checks that one ordinary run
// clears them and touches nothing else.
TEST(BadInputTest, StaleTemporaryFilesGoAtStartUp) {
    TempDir dir;
    const std::string save = dir.path() + "/save";
    fs::create_directories(save);
    // The first two belong to the save and its backup, which SaveFile::Load clears one after the
    // other. The third belongs to the settings, which are cleared elsewhere.
    const char* stale[] = {"configData.dat.tmp-Ab12Cd", "configData.dat.bak.tmp-xYz789", "settings.json.tmp-000aaa"};
    for (const char* name : stale) WriteText(save + "/" + name, "half a file");
    // Has the same ending but a name the game does not use, so removal by the ending alone would
    // wrongly take it.
    WriteText(save + "/notes.tmp-Ab12Cd", "not ours");
    const Result r = RunGame({"--headless", "--frames", "2", "--data-dir", save}, dir.path());
    EXPECT_EQ(r.code, 0) << r.err;
    for (const char* name : stale) EXPECT_FALSE(fs::exists(save + "/" + name)) << name;
    // The line break right after the word shows that no count of failed saves follows it.
    EXPECT_NE(r.out.find(" errors\n"), std::string::npos) << "a clean run's summary ends with its counts: " << r.out;
    EXPECT_TRUE(fs::exists(save + "/notes.tmp-Ab12Cd"));
    // In the one file that stays the marker begins at position 5, after the word notes; in all the
    // others it must not be found. This also catches temporary files left by the saves of this run
    // itself.
    for (const auto& e : fs::directory_iterator(save))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), e.path().filename() == "notes.tmp-Ab12Cd" ? 5u : std::string::npos)
            << e.path();
}

/// The names of the files in `folder`, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
    // The names are gathered without an error when the folder cannot be opened: the list is then
    // empty, which the waiting loops rely on. Directory order is unspecified, so sorting is needed
    // before lists are compared. Folders are listed as well as files.
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Prepares a player folder that the game would find by itself, runs the game in four ways without
// naming a data folder, and checks after each that the folder's contents are the same and the
// scratch folder is gone.
TEST(BadInputTest, HeadlessRunsWithoutADataFolderNeverWriteThePlayersOwn) {
    TempDir dir;
    // The player's own folder (the XDG one) with progress, and a window size no display gives.
    const std::string own = dir.path() + "/xdg/starlane";
    // A private temporary folder makes what the runs leave behind countable, without the files of
    // other programs.
    const std::string tmp = dir.path() + "/tmp";
    fs::create_directories(own);
    fs::create_directories(tmp);
    PlayerData record;
    record.coins = 4321;
    // The exact bytes are kept for the comparison after each run, so a save with equal values but
    // other bytes would be noticed too.
    const std::string save = PlayerDataStream::Write(record);
    // Each side of 100000 is above the upper limit of 16384, which tempts a window run to store a
    // corrected size. The settings must stay as they are all the same.
    const std::string settings = "{\"volume\": -10, \"window.width\": 100000, \"window.height\": 100000}";
    WriteText(own + "/configData.dat", save);
    WriteText(own + "/settings.json", settings);
    // The empty first value unsets the data folder that Start puts in. Without that the game would
    // never look in the player's folder, and the test would pass without showing anything.
    const Env env = {{"STARLANE_DATA_DIR", ""}, {"XDG_DATA_HOME", dir.path() + "/xdg"}, {"HOME", dir.path() + "/home"},
                     {"TMPDIR", tmp}};
    struct Row {
        const char* what;
        std::vector<std::string> args;
        int code;
        std::string phrase;  ///< in stderr or stdout
    };
    // The autoplayer row expects 1 because its run is cut off at 600 frames. The two window rows
    // work without a screen because Start removes the display variables.
    const Row rows[] = {
        {"the demo pilot headless", {"--headless", "--frames", "900"}, 0, "starlane headless: 900 frames"},
        {"the autoplayer headless, cut short", {"--headless", "--autoplay", "--frames", "600"}, 1, "\"summary\":true"},
        {"a window run without a display",
         {"--verbose", "--frames", "900"}, 0,
         "warning: The window size 100000x100000 stored in settings.json cannot be used (each side a whole number of "
         "pixels, 960x540 to 16384x16384); the window opens at 1280x720 and that size is stored instead."},
        {"a window run without a display, said at once", {"--frames", "30"}, 0, "no display available"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = row.args;
        args.insert(args.begin(), kGame);
        // The empty braces leave the designer data at its default, so only the environment differs
        // from an ordinary run.
        const Result r = Wait(Start(args, dir.path(), {}, env), dir.path());
        EXPECT_EQ(r.code, row.code) << row.what << "\n" << r.err;
        EXPECT_NE((r.err + r.out).find(row.phrase), std::string::npos) << row.what << ":\n" << r.err << r.out;
        // The folder and its files are shared by all four rows, so a change made by one run would
        // show in the later rows as well.
        EXPECT_EQ(ReadAll(own + "/configData.dat"), save) << row.what << ": the player's save is untouched";
        EXPECT_EQ(ReadAll(own + "/settings.json"), settings) << row.what << ": and the settings too";
        // Log files are allowed, and searching from position 0 makes the name a prefix, so
        // numbered or renamed logs pass too.
        for (const std::string& name : FilesIn(own))
            EXPECT_TRUE(name == "configData.dat" || name == "settings.json" || name.rfind("starlane.log", 0) == 0)
                << row.what << ": " << name << " was written into the player's folder";
        // Each run ends by itself here, so it must have removed its own temporary folder; the
        // killed case has its own test below.
        EXPECT_EQ(FilesIn(tmp), std::vector<std::string>{}) << row.what << ": the scratch folder is gone";
    }
}

// Kills one replay to get a real leftover, adds folders that look almost like it, and then checks
// which of them the next start removes.
TEST(BadInputTest, ScratchFoldersOfKilledRunsGoAtTheNextStart) {
    TempDir dir;
    const std::string tmp = dir.path() + "/tmp";
    fs::create_directories(tmp);
    const Env env = {{"TMPDIR", tmp}};
    // A recording to play back, and a replay of it killed half-way: its folder stays behind.
    ASSERT_EQ(Wait(Start({kGame, "--headless", "--frames", "3000", "--record", dir.path() + "/r.replay",
                          "--data-dir", dir.path() + "/rec"},
                         dir.path(), {}, env),
                   dir.path())
                  .code,
              0);
    // Started without waiting, so that the test can kill it while it is still playing.
    const pid_t replay = Start({kGame, "--headless", "--replay", dir.path() + "/r.replay"}, dir.path(), {}, env);
    // Looks every 10 milliseconds, for about 30 seconds at most, until the replay has made its
    // folder. The kill that follows cannot be caught, so the replay gets no chance to clean up.
    for (int i = 0; i < 3000 && FilesIn(tmp).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(replay, SIGKILL);
    // Waiting collects the dead process, which has then given up its files and locks. Its result
    // does not matter.
    Wait(replay, dir.path());
    const std::vector<std::string> killed = FilesIn(tmp);
    // Fatal when it fails, because the first name is read next. An empty list would mean that no
    // leftover was made and the rest proves nothing.
    ASSERT_EQ(killed.size(), 1u) << "the killed replay left its folder";
    EXPECT_EQ(killed[0].rfind("starlane-replay-", 0), 0u) << killed[0];

    // Beside it, folders of other runs and of nobody's, and what is not the game's.
    for (const char* name : {"starlane-run-Ab12Cd", "starlane-run-locked", "starlane-run-fresh1", "starlane-replay-5char",
                             "starlane-balance-Ab12Cd", "other-Ab12Cd"}) {
        // Each name tests one rule. The first has the right form and should go; the next two have
        // it too but are locked or new; the fourth has five characters at its end where the others
        // have six; the last two begin with a different word.
        fs::create_directories(tmp + "/" + name);
        // Gives each folder some content, so removing it has to work for folders that are not
        // empty.
        WriteText(tmp + "/" + name + "/configData.dat", "x");
    }
    // The name has the right form, so only a check of the type keeps this file.
    WriteText(tmp + "/starlane-run-file00", "a file, not a folder");
    const int held = ::open((tmp + "/starlane-run-locked").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    // The lock belongs to this opening of the folder, so the game, which opens it anew, cannot
    // take it as well. It has to be held until the later run is over.
    ASSERT_EQ(::flock(held, LOCK_EX), 0) << "a run still going holds its folder";
    // Left alone for an hour, but for the one just made.
    for (const std::string& name : FilesIn(tmp)) {
        // This folder keeps its present time, so its age is the only thing that protects it.
        if (name == "starlane-run-fresh1") continue;
        const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
        // Done after the files were written, because creating a file inside a folder sets the
        // folder's time to now.
        fs::last_write_time(tmp + "/" + name, hourAgo);
    }
    // An ordinary run with a data folder of its own does the clearing, which shows that it happens
    // at any such start and not only before a replay.
    const Result again =
        Wait(Start({kGame, "--headless", "--frames", "1", "--data-dir", dir.path() + "/save"}, dir.path(), {}, env),
             dir.path());
    EXPECT_EQ(again.code, 0) << again.err;
    // The expected names are in sorted order because FilesIn sorts. Of the eight entries two are
    // gone: the killed replay's folder and the old unlocked one.
    EXPECT_EQ(FilesIn(tmp), (std::vector<std::string>{"other-Ab12Cd", "starlane-balance-Ab12Cd", "starlane-replay-5char",
                                                      "starlane-run-file00", "starlane-run-fresh1",
                                                      "starlane-run-locked"}))
        << "the killed replay's folder and the unlocked old one went; nothing else";
    // The number in the log has to match what the list shows, and the folder's path tells the
    // player where the files were.
    EXPECT_NE(ReadAll(dir.path() + "/save/starlane.log")
                  .find("Removed 2 scratch folders that runs killed before their end left in " + tmp + "."),
              std::string::npos)
        << "said in the log";
    ::close(held);
}

// Sends standard output to a device that refuses the data, so a program that ignored the result of
// its writes would still end with 0.
TEST(BadInputTest, OutputThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    // Three different sources of output: the summary of a run, the text of a save tool and the
    // help. Each has to notice the failure.
    const std::vector<std::vector<std::string>> runs = {
        {kGame, "--headless", "--frames", "2", "--data-dir", dir.path() + "/save"},
        {kGame, "save", "show", STARLANE_SOURCE_DIR "/tests/fixtures/save/typical.dat"},
        {kGame, "--help"},
    };
    for (const auto& args : runs) {
        // Only standard output goes to the full device; the error text still lands in the scratch
        // folder, where the message can be read.
        const Result r = Wait(Start(args, dir.path(), {}, {}, "/dev/full"), dir.path());
        EXPECT_EQ(r.code, 1) << args[1] << "\n" << r.err;
        EXPECT_NE(r.err.find("starlane: cannot write the output: "), std::string::npos)
            << args[1] << "\n" << r.err;
    }
}

// Shows that a signal ends the run in an orderly way: it saves, logs, prints its summary and
// reports the signal in its exit code.
TEST(BadInputTest, QuitSignalsSaveInAHeadlessRun) {
    for (const int sig : {SIGHUP, SIGTERM, SIGINT}) {
        TempDir dir;
        const std::string save = dir.path() + "/save";
        // The number of frames is far more than the test waits for, so the signal is what ends the
        // run.
        const pid_t pid = Start({kGame, "--headless", "--frames", "100000000", "--data-dir", save}, dir.path());
        // The first save comes while the game loads; the loop runs from then on.
        for (int i = 0; i < 3000 && !fs::exists(save + "/configData.dat"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The wait above gives up after about 30 seconds, so this stops the test when the game
        // never saved.
        ASSERT_TRUE(fs::exists(save + "/configData.dat"));
        // Both files are removed while the game runs, so a save found afterwards must have been
        // written later. The next Save finds no file to compare, takes the missing state and
        // writes the record anew.
        fs::remove(save + "/configData.dat");
        fs::remove(save + "/configData.dat.bak");
        ::kill(pid, sig);
        const Result r = Wait(pid, dir.path());
        // Zero means that the game handled the signal and ended by itself, instead of being killed
        // by it.
        EXPECT_EQ(r.signal, 0) << strsignal(sig);
        // Follows the shell's convention of 128 plus the signal's number: 130 for SIGINT, which is
        // 2, and 143 for SIGTERM, which is 15.
        EXPECT_EQ(r.code, 128 + sig) << strsignal(sig) << "\n" << r.err;
        const std::string log = ReadAll(save + "/starlane.log");
        // The position is kept because saving is logged before this point as well. Searching from
        // here on accepts only a save made while quitting.
        const std::size_t quitting = log.find("Quitting...");
        ASSERT_NE(quitting, std::string::npos) << log;
        EXPECT_NE(log.find("Game saved! Good job!", quitting), std::string::npos) << log;
        const char* name = sig == SIGHUP ? "SIGHUP" : sig == SIGTERM ? "SIGTERM" : "SIGINT";
        // The line break after the name shows that the summary ends there, with no failed saves
        // behind it.
        EXPECT_NE(r.out.find(std::string(" errors, stopped by ") + name + "\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("failed save"), std::string::npos) << r.out;
        // Read through the game's own folder class, then parsed as a record, so the test shows
        // that the file is whole and not only that it exists.
        const std::optional<std::string> bytes = host::DataFolder(save).Read("configData.dat");
        ASSERT_TRUE(bytes) << "the quit save wrote the file again";
        EXPECT_TRUE(PlayerDataStream::Read(*bytes).has_value());
    }
}

}  // namespace
