#pragma once
// Where the game reads its designer data when --game-data does not say: beside its own
// executable as `cmake --install` lays it out (PREFIX/bin/starlane reads PREFIX/share/starlane),
// so an installed game can be copied anywhere and still starts; else $STARLANE_GAME_DATA; else
// the source tree's data/ (a game run from its build folder).

#include <string>

/// The folder, by the order above; a candidate counts when it holds "game.json".
std::string FindGameDataFolder();
/// The folder of the running executable, or "" when the system does not say.
std::string ExecutableFolder();
