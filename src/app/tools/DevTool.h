#pragma once
// `starlane dev ...`: the developer commands of the game manager and the store, run on the save
// in the data folder without playing.
//   daily-change     draws three new dailies ("Force daily change") and saves
//   save             writes the save from what the game loads ("Force Save")
//   delete-all --yes resets all progress to a first start ("Delete all data"); asks for --yes
//   update-store     prints the store as its screen would show it ("Update Store")
// The game starts as it always does first (it loads the save, which runs the day check and
// saves), then runs the command. Flags, before or after the command: --data-dir DIR,
// --game-data DIR, --today YYYY-MM-DD (else $STARLANE_TODAY), --yes.
// Exit codes: 0 success, 1 bad game data, 2 bad usage.

#include <iosfwd>
#include <string>
#include <vector>

struct CommandLine;

/// Runs the command; `args` are the words after "dev", `cl` the flags given before "dev", and
/// `defaultGameData` the designer data folder when no flag names one. The game's log lines go to
/// `err` (mark-up stripped), results to `out`.
int RunDevTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CommandLine& cl,
               const std::string& defaultGameData);
