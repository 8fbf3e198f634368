/*
 * Returns the installed folder beside the executable if it holds a regular game.json, else a
 * non-empty STARLANE_GAME_DATA as it stands, else the compiled-in default.
 */
#include "app/data/GameDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

bool HoldsGameData(const std::string& folder) {
    // The error_code overload turns a failed file lookup into false instead of an exception, so
    // the search moves on.
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_regular_file(folder + "/game.json", ec);
}

}  // namespace

std::string ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

std::string FindGameDataFolder() {
    if (const std::string beside = ExecutableFolder(); !beside.empty()) {
        const std::string installed = beside + "/" STARLANE_INSTALLED_GAME_DATA;
        if (HoldsGameData(installed)) return installed;
    }
    if (const char* env = std::getenv("STARLANE_GAME_DATA"); env && *env) return env;
    return STARLANE_DEFAULT_GAME_DATA;
}
