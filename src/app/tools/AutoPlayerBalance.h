#pragma once
// The balance report for designers (`starlane balance`, `scripts/balance`): the autoplayer plays
// the same number of runs from a new player for each of several seeds, and the report tells how
// the economy comes out: run length, kills and coins per run, how many runs it takes to afford
// each ship, how often each wave of each pool is played and how often each kind of daily
// challenge is completed. It prints tables and writes the same numbers as a CSV.
//
// Runs still going after the cap (`--run-cap MINUTES`, 30 by default) are ended by the
// autoplayer through the pause screen, as `--autoplay` does, and the first table counts them per
// seed. A seed that played fewer runs than asked is said on the terminal with the reason, and
// the tool exits 1 after printing what it has.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/autoplay/AutoPlayer.h"

class GameData;

struct AutoPlayerBalance {
    /// One seed's runs.
    struct Seed {
        uint64_t seed = 0;
        std::vector<AutoPlayer::Run> runs;
        std::string failure;  ///< why it played fewer runs than asked, if it did
    };
    /// A ship of the store: its name and price.
    struct Ship {
        std::string name;
        int cost = 0;
    };

    /// Plays `runs` runs from a new player (a scratch data folder) with `seed`, each run ended
    /// at `runCap` frames of play at the latest.
    static Seed Play(GameData& data, uint64_t seed, int runs,
                     int64_t runCap = AutoPlayer::CapFrames(CommandLine::kDefaultRunCapMinutes));
    /// Plays every seed, up to `jobs` at a time, each in a process of its own (a process holds one
    /// game manager and one pool) with its own scratch data folder; `played` comes back in the
    /// order of `seeds`, exactly as one job plays them. False, with `error`, if a job failed.
    static bool PlayAll(GameData& data, const std::vector<uint64_t>& seeds, int runs, int64_t runCap, int jobs,
                        std::vector<Seed>& played, std::string& error);
    /// A seed's runs as a job hands them back, and read again to the bit.
    static std::string SeedText(const Seed& s);
    static bool ReadSeed(const std::string& text, Seed& s);
    /// Says on `err` which seeds played fewer than `runs` runs, and why; 1 if any did, else 0.
    static int SayShortfalls(const std::vector<Seed>& seeds, int runs, std::ostream& err);
    /// Writes the tables to `out` and the CSV (table,row,column,value) to `csv`.
    static void Report(const std::vector<Seed>& seeds, const std::vector<Ship>& ships, std::ostream& out,
                       std::ostream& csv);
};

/// `starlane balance [--runs N] [--run-cap MINUTES] [--jobs N] [--csv FILE] [SEED...]` on the
/// designer data `cl` names (--jobs: seeds played at once, the machine's cores by default): exit
/// 0, 1 for bad data, a failed job, an unwritable CSV or a seed short of its runs, 2 for bad usage.
int RunBalanceTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const CommandLine& cl);
