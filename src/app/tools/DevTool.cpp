/*
 * Runs one maintenance command on a player's save by bringing up the real game manager and store
 * in a world without a scene. RunDevTool starts from the values of the general command line, lets
 * ParseArgs override them, loads the game data and builds the manager and the store between
 * BeginBuild and EndBuild. The command then acts on these live objects and prints the result. The
 * count of failed writes is looked at last, because it can turn a command that went through into a
 * failure.
 */
#include "app/tools/DevTool.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/cli/CommandLine.h"
#include "app/data/GameData.h"
#include "app/scene/ProgressionScene.h"
#include "core/GameManager.h"
#include "host/Calendar.h"
#include "host/GameObject.h"
#include "host/World.h"
#include "player/PlayerShipData.h"
#include "progression/Daily.h"
#include "progression/StoreMk2.h"

namespace {

// Bad usage is found before any data is loaded or any world is made, so code 2 means that the save
// was not touched.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage =
    "Usage: starlane dev daily-change|save|delete-all --yes|update-store\n"
    "                    [--data-dir DIR] [--game-data DIR] [--today YYYY-MM-DD]\n";

struct Options {
    std::string command;
    std::string dataDir;
    std::string gameData;
    // Empty when no date was given anywhere; the world's calendar is then left as it is.
    std::optional<host::Date> today;
    bool yes = false;
};

/// Reads the words after "dev"; false with `error` on bad usage.
bool ParseArgs(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes both "--data-dir=x" and "--data-dir x". The second form moves i on, so the loop
        // does not see the value as a command; a still refers to the option word. An empty value
        // is refused in either form.
        const auto valueOf = [&](std::string_view flag, std::string& out) {
            const std::string prefix = std::string(flag) + "=";
            if (a.rfind(prefix, 0) == 0) {
                out = a.substr(prefix.size());
            } else if (i + 1 < args.size()) {
                out = args[++i];
            } else {
                error = std::string(flag) + " needs a value";
                return false;
            }
            if (out.empty()) error = std::string(flag) + " needs a value";
            return !out.empty();
        };
        // Cuts "--data-dir=x" down to "--data-dir"; without "=" the whole word stays. The flag
        // --yes is compared in full, so "--yes=1" is an unknown option.
        const std::string_view name = std::string_view(a).substr(0, a.find('='));
        std::string v;
        if (a == "--yes") {
            o.yes = true;
        } else if (name == "--data-dir") {
            if (!valueOf("--data-dir", o.dataDir)) return false;
        } else if (name == "--game-data") {
            if (!valueOf("--game-data", o.gameData)) return false;
        } else if (name == "--today") {
            if (!valueOf("--today", v)) return false;
            o.today = host::Calendar::Parse(v, &error);
            if (!o.today) {
                error = "--today: " + error;
                return false;
            }
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option \"" + a + "\"";
            return false;
        } else if (o.command.empty()) {
            o.command = a;
        } else {
            error = "one command at a time (got \"" + o.command + "\" and \"" + a + "\")";
            return false;
        }
    }
    if (o.command.empty()) {
        error = "which command?";
        return false;
    }
    if (o.command != "daily-change" && o.command != "save" && o.command != "delete-all" && o.command != "update-store") {
        error = "unknown command \"" + o.command + "\"";
        return false;
    }
    if (o.command == "delete-all" && !o.yes) {
        error = "delete-all wipes all progress (coins, ships, dailies); add --yes to go ahead";
        return false;
    }
    if (!o.today) {
        // Asked only when no option gave a date, so options win over the environment. A variable
        // that is set but empty counts as not set.
        if (const char* env = std::getenv("STARLANE_TODAY"); env && *env) {
            o.today = host::Calendar::Parse(env, &error);
            if (!o.today) {
                error = "STARLANE_TODAY: " + error;
                return false;
            }
        }
    }
    return true;
}

void PrintDailies(const GameManager& gm, std::ostream& out) {
    const Daily* records[3] = {gm.daily1, gm.daily2, gm.daily3};
    const float progress[3] = {gm.daily1Progress, gm.daily2Progress, gm.daily3Progress};
    const float goals[3] = {gm.daily1Goal, gm.daily2Goal, gm.daily3Goal};
    for (int i = 0; i < 3; ++i) {
        out << "daily " << (i + 1) << ": ";
        if (records[i]) {
            out << records[i]->text << " (" << records[i]->tag << ") ";
        } else {
            out << "(none) ";
        }
        out << progress[i] << "/" << goals[i] << "\n";
    }
}

void PrintStore(const GameManager& gm, const StoreMk2& store, std::ostream& out) {
    out << "coins: " << gm.coins << "\n";
    for (size_t i = 0; i < store.allShips.size(); ++i) {
        const PlayerShipData* ship = store.allShips[i];
        // An empty place is not printed but keeps its number, so the numbers shown still match the
        // manager's currentlyEquippedShip.
        if (!ship) continue;
        // The owned list may be shorter than the ship list; a ship beyond its end counts as not
        // owned.
        const bool owned = i < store.ownedShips.size() && store.ownedShips[i];
        out << i << " " << ship->name << ": ";
        if (static_cast<int>(i) == gm.currentlyEquippedShip) {
            out << "equipped";
        } else if (owned) {
            out << "owned (equip)";
        } else {
            out << "for sale, " << ship->cost << " coins";
        }
        out << "\n";
    }
}

}  // namespace

int RunDevTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CommandLine& cl,
               const std::string& defaultGameData) {
    Options o;
    o.dataDir = cl.dataDir;
    o.gameData = cl.gameData;
    o.today = cl.today;
    std::string error;
    if (!ParseArgs(args, o, error)) {
        err << "starlane dev: " << error << "\n" << kUsage;
        return kBadUsage;
    }
    // Must be declared before the world: the manager and the store keep pointers to the ships in
    // here, and locals are destroyed in reverse order, so the data outlives them.
    const std::unique_ptr<GameData> data = GameData::Load(o.gameData.empty() ? defaultGameData : o.gameData, error);
    if (!data) {
        err << "starlane dev: bad game data: " << error << "\n";
        return kFailed;
    }

    host::WorldConfig config;
    config.dataDir = o.dataDir;
    host::World world(config);
    // The date has to be fixed before the build, since the manager checks the day as it wakes.
    if (o.today) world.calendar().Fix(*o.today);
    // Set before the build as well, so messages about loading the save reach err. They stay apart
    // from the command's result, which goes to out.
    world.log().SetSink([&err](host::LogLevel level, std::string_view text) {
        if (level == host::LogLevel::Warning) err << "warning: ";
        if (level == host::LogLevel::Error) err << "error: ";
        err << host::Log::RenderMarkup(text, false) << "\n";
    });

    // The game as it starts: the manager loads the save as it wakes (day check and save included).
    world.BeginBuild();
    host::GameObject& o2 = world.CreateObject("GameManager");
    GameManager& gm = o2.AddComponent<GameManager>();
    auto& store = o2.AddComponent<StoreMk2>();
    // Both lists get the same pointers in the same order, so an index means the same ship in each.
    // The loop goes by reference because a copy would be gone after its turn and leave the
    // pointers dangling.
    for (PlayerShipData& ship : data->ships) {
        gm.allShips.push_back(&ship);
        store.allShips.push_back(&ship);
    }
    gm.storeScript = &store;
    ProgressionScene::Apply(data->progression, gm, world);
    world.EndBuild();

    if (o.command == "daily-change") {
        gm.ForceDailyChange();
        PrintDailies(gm, out);
    } else if (o.command == "save") {
        gm.Save();
        out << "saved " << world.files().PathOf("configData.dat") << "\n";
    } else if (o.command == "delete-all") {
        gm.DeleteAllData();
        out << "all progress deleted in " << world.files().path() << "\n";
    } else {
        // The store came up with the manager, its owned list rebuilt from the save.
        PrintStore(gm, store, out);
    }
    // Counts failures since the world was made, including the save the manager does as it wakes,
    // so even update-store can end with code 1.
    if (const int failures = world.files().failures(); failures > 0) {
        err << "starlane dev: " << failures << (failures == 1 ? " save" : " saves")
            << " failed (see the errors above); the save in " << world.files().path() << " is not up to date\n";
        return kFailed;
    }
    return kOk;
}
