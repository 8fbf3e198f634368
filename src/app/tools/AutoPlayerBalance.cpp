/*
 * Plays the game unattended for a list of seeds and sums the runs up in tables and a CSV.
 * RunBalanceTool reads the arguments, loads the game data, has PlayAll fill one Seed per seed
 * asked for, passes them to Report and takes its final exit code from SayShortfalls. PlayAll calls
 * Play directly when one job is enough, or else forks a process per seed. Such a child hands its
 * runs back as a text file, written and read by RunsFile, so the field order in RunsFile::Write
 * and RunsFile::Read must stay the same.
 */
#include "app/tools/AutoPlayerBalance.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>
#include <system_error>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "app/cli/CommandLine.h"
#include "app/data/GameData.h"
#include "app/scene/Boot.h"
#include "host/DataFolder.h"
#include "host/World.h"
#include "player/PlayerShipData.h"

namespace fs = std::filesystem;

namespace {

// Takes its own copy because it sorts. {4, 1, 3, 2} becomes 1, 2, 3, 4, and the two middle values
// give (2 + 3) / 2 = 2.5. An empty list gives 0, so callers that must tell "no data" from 0 check
// for that first.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

double Mean(const std::vector<double>& v) {
    if (v.empty()) return 0.0;
    double sum = 0.0;
    for (const double x : v) sum += x;
    return sum / static_cast<double>(v.size());
}

std::string Fixed(double v, int decimals = 1) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(decimals) << v;
    return s.str();
}

/// A table printed with columns as wide as their widest cell, and its rows written to the CSV.
class Table {
public:
    Table(std::string name, std::vector<std::string> columns) : name_(std::move(name)), columns_(std::move(columns)) {}
    // A row may have fewer cells than there are columns: Print leaves the rest blank and Csv stops
    // at the row's end. Cells beyond the last column are dropped by both.
    void Row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
    void Print(std::ostream& out, const std::string& title) const {
        std::vector<size_t> width(columns_.size(), 0);
        for (size_t c = 0; c < columns_.size(); ++c) {
            width[c] = columns_[c].size();
            for (const auto& r : rows_)
                if (c < r.size()) width[c] = std::max(width[c], r[c].size());
        }
        out << title << "\n";
        const auto line = [&](const std::vector<std::string>& cells) {
            for (size_t c = 0; c < columns_.size(); ++c) {
                const std::string& cell = c < cells.size() ? cells[c] : std::string();
                if (c == 0) out << "  " << std::left << std::setw(static_cast<int>(width[c])) << cell;
                else out << "  " << std::right << std::setw(static_cast<int>(width[c])) << cell;
            }
            out << "\n";
        };
        line(columns_);
        for (const auto& r : rows_) line(r);
        out << "\n";
    }
    /// Long form: table,row,column,value (the row named by the first cell).
    void Csv(std::ostream& csv) const {
        // Starts at column 1 because cell 0 names the row: in the table "runs", the row {"7",
        // "10"} gives "runs,7,runs,10". Table and column names are written without quoting, so
        // they must hold no comma, quote or line break.
        for (const auto& r : rows_)
            for (size_t c = 1; c < columns_.size() && c < r.size(); ++c)
                csv << name_ << "," << Quote(r[0]) << "," << columns_[c] << "," << Quote(r[c]) << "\n";
    }

private:
    // A cell with a comma, quote or line break is wrapped in quotes and its own quotes are
    // doubled: a"b becomes "a""b".
    static std::string Quote(const std::string& s) {
        if (s.find_first_of(",\"\n") == std::string::npos) return s;
        std::string q = "\"";
        for (const char ch : s) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        return q + "\"";
    }
    std::string name_;
    std::vector<std::string> columns_;
    std::vector<std::vector<std::string>> rows_;
};

// The fields of a seed's runs, one a line: texts with their length first, floats in hexadecimal.
class RunsFile {
public:
    // Read takes the fields back by position, with no names to go by. A field added, dropped or
    // moved here needs the same change there.
    static std::string Write(const AutoPlayerBalance::Seed& s) {
        std::ostringstream o;
        o << s.seed << "\n" << s.runs.size() << "\n";
        for (const AutoPlayer::Run& r : s.runs) {
            o << r.number << "\n";
            Text(o, r.ship);
            o << r.kills << "\n";
            Float(o, r.distance);
            o << r.coins << "\n" << r.reward << "\n" << r.tallyReward << "\n" << r.advertCoins << "\n"
              << r.chestCoins << "\n";
            Text(o, r.bought);
            o << r.balance << "\n" << r.dailies.size() << "\n";
            for (const AutoPlayer::Daily& d : r.dailies) {
                Text(o, d.tag);
                Float(o, d.progress);
                Float(o, d.goal);
            }
            o << r.waves.size() << "\n";
            for (const std::string& w : r.waves) Text(o, w);
            o << r.frames << "\n" << r.wallMs << "\n" << (r.capped ? 1 : 0) << "\n";
        }
        Text(o, s.failure);
        o << "end\n";  // a file cut short lacks it
        return o.str();
    }

    static bool Read(const std::string& text, AutoPlayerBalance::Seed& s) {
        std::istringstream in(text);
        size_t runs = 0;
        // The counts read from the text set the size of the vectors, so each is checked against a
        // limit before its resize. A damaged file then fails here instead of asking for a huge
        // amount of memory.
        if (!(in >> s.seed >> runs) || runs > 100000) return false;
        s.runs.resize(runs);
        for (AutoPlayer::Run& r : s.runs) {
            size_t dailies = 0, waves = 0;
            if (!(in >> r.number) || !Text(in, r.ship) || !(in >> r.kills) || !Float(in, r.distance) ||
                !(in >> r.coins >> r.reward >> r.tallyReward >> r.advertCoins >> r.chestCoins) || !Text(in, r.bought) ||
                !(in >> r.balance >> dailies) || dailies > 1000)
                return false;
            r.dailies.resize(dailies);
            for (AutoPlayer::Daily& d : r.dailies)
                if (!Text(in, d.tag) || !Float(in, d.progress) || !Float(in, d.goal)) return false;
            if (!(in >> waves) || waves > 1000000) return false;
            r.waves.resize(waves);
            for (std::string& w : r.waves)
                if (!Text(in, w)) return false;
            int capped = 0;
            // Write puts down 0 or 1 for this flag, so another number means that the reading has
            // slipped out of step with the fields.
            if (!(in >> r.frames >> r.wallMs >> capped) || (capped != 0 && capped != 1)) return false;
            r.capped = capped == 1;
        }
        if (!Text(in, s.failure)) return false;
        std::string end;
        return in >> end && end == "end";
    }

private:
    // With the length in front, a text may be empty or hold spaces and line breaks: "red ship" is
    // written as "8 red ship".
    static void Text(std::ostream& o, const std::string& t) { o << t.size() << " " << t << "\n"; }
    static bool Text(std::istream& in, std::string& t) {
        size_t n = 0;
        // Reading the number stops right after its last digit, so get() takes exactly the one
        // separating space. What follows belongs to the text, even if it starts with a space
        // itself.
        if (!(in >> n) || n > (1u << 20) || in.get() != ' ') return false;
        t.resize(n);
        return static_cast<bool>(in.read(t.data(), static_cast<std::streamsize>(n)));
    }
    // Hexadecimal digits hold a float's bits exactly, where a rounded decimal could change the
    // last ones: 1.5 is written as "1.8p+0". The result does not depend on the locale.
    static void Float(std::ostream& o, float v) {
        char buf[64];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
        o << std::string_view(buf, static_cast<size_t>(end - buf)) << "\n";
    }
    // The sign is taken off before parsing and put back after it, so "-1.8p+0" is read as 1.5 and
    // then negated, and a negative zero keeps its sign.
    static bool Float(std::istream& in, float& v) {
        std::string word;
        if (!(in >> word)) return false;
        const bool negative = !word.empty() && word[0] == '-';
        const char* from = word.data() + (negative ? 1 : 0);
        const auto [end, ec] = std::from_chars(from, word.data() + word.size(), v, std::chars_format::hex);
        // The number must use up the whole word, so one with trailing characters is refused.
        if (ec != std::errc() || end != word.data() + word.size()) return false;
        if (negative) v = -v;
        return true;
    }
};

}  // namespace

std::string AutoPlayerBalance::SeedText(const Seed& s) { return RunsFile::Write(s); }
bool AutoPlayerBalance::ReadSeed(const std::string& text, Seed& s) { return RunsFile::Read(text, s); }

bool AutoPlayerBalance::PlayAll(GameData& data, const std::vector<uint64_t>& seeds, int runs, int64_t runCap, int jobs,
                                std::vector<Seed>& played, std::string& error) {
    // There is one slot per seed from the start. Jobs may finish in any order, as each result goes
    // into the slot of its own index.
    played.assign(seeds.size(), Seed{});
    // Played one after another in this process. A seed that could not be played tells so in its
    // own failure text, and the call still returns true.
    if (jobs <= 1 || seeds.size() <= 1) {
        for (size_t i = 0; i < seeds.size(); ++i) played[i] = Play(data, seeds[i], runs, runCap);
        return true;
    }
    std::error_code ec;
    // mkdtemp overwrites the six X's in place, so after the call this string holds the real folder
    // name.
    std::string folder = (fs::temp_directory_path(ec) / "starlane-balance-jobs-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        error = "cannot make a scratch folder for the jobs";
        return false;
    }
    // Named by place in the list, not by seed, so a seed given twice gets two separate files.
    auto fileOf = [&](size_t i) { return folder + "/seed-" + std::to_string(i) + ".runs"; };
    std::map<pid_t, size_t> running;
    size_t next = 0;
    bool ok = true;
    // Fills the free places with jobs, then waits for one to end. With 5 seeds and 2 jobs, seeds 0
    // and 1 start together, and seed 2 starts when either is done. After a failure nothing new is
    // started, but the jobs already running are still collected.
    while (next < seeds.size() || !running.empty()) {
        while (ok && next < seeds.size() && running.size() < static_cast<size_t>(jobs)) {
            const size_t i = next++;
            // The child starts with a copy of this process's memory, so the game data is loaded
            // once and yet a job's changes to it stay in that job.
            const pid_t pid = fork();
            if (pid == 0) {
                // The job: play, write the runs, and leave without running the parent's exit code.
                const std::string text = RunsFile::Write(Play(data, seeds[i], runs, runCap));
                // _exit also leaves alone the output buffers copied from the parent, which a
                // normal exit would flush a second time.
                _exit(host::DataFolder::WriteOutputFile(fileOf(i), text, nullptr) ? 0 : 1);
            }
            if (pid < 0) {
                error = "cannot start a job for seed " + std::to_string(seeds[i]);
                ok = false;
                break;
            }
            running[pid] = i;
        }
        // Reached when a failure stopped new jobs and the last running one is done. Seeds may
        // still be left over, so the loop's own condition would not end it.
        if (running.empty()) break;
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            error = "lost track of the jobs";
            ok = false;
            break;
        }
        const auto it = running.find(done);
        // waitpid(-1) reports any child of this process, so one that was not started here is
        // passed over.
        if (it == running.end()) continue;
        const size_t i = it->second;
        running.erase(it);
        int number = 0;
        const std::optional<std::string> text = host::DataFolder::ReadFile(fileOf(i), nullptr, &number);
        // A job counts only if it ended by itself with code 0 and its file reads back through to
        // the end mark. A job killed by a signal fails the first test.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !text || !RunsFile::Read(*text, played[i])) {
            // Keeps the first error; later failures are often just more of the same and would hide
            // it.
            if (ok) error = "the job for seed " + std::to_string(seeds[i]) + " failed";
            ok = false;
        }
    }
    fs::remove_all(folder, ec);
    return ok;
}

namespace {

// The whole text must be one number: "10x", "+5", an empty text and a number too big for long long
// are all refused. A minus sign is accepted, so callers check the range themselves.
bool ParseCount(const std::string& text, long long& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

AutoPlayerBalance::Seed AutoPlayerBalance::Play(GameData& data, uint64_t seed, int runs, int64_t runCap) {
    Seed result;
    result.seed = seed;
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    std::string folder = ((ec ? fs::path("/tmp") : temp) / "starlane-balance-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        // Copied at once, since building the message makes calls that may change errno.
        const int why = errno;
        result.failure = "cannot make a scratch data folder " + folder + ": " + std::strerror(why);
        return result;
    }
    {
        // The world and the player live in this inner block, so both are gone before the folder
        // they work in is removed below.
        host::WorldConfig config;
        config.seed = seed;
        config.dataDir = folder;
        host::World world(config);
        world.input().SetExclusive(true);
        Boot::Start(world, &data, false);
        // Every run ends at the cap, and the autoplayer gives up on a game that stops moving, so
        // this ends.
        AutoPlayer player(runs, seed, nullptr, runCap);
        player.Begin(world);
        for (bool going = true; going;) {
            // One frame: the player acts, the world steps, then the player looks at the outcome
            // and says whether to go on. The order matters, as AfterStep judges the step just
            // made.
            player.BeforeStep(world);
            world.Step();
            going = player.AfterStep(world);
        }
        world.Quit();
        // The runs are copied out here because the player ends with this block. On a failure they
        // hold what was played up to then.
        result.runs = player.runs();
        result.failure = player.failure();
    }
    fs::remove_all(folder, ec);
    return result;
}

void AutoPlayerBalance::Report(const std::vector<Seed>& seeds, const std::vector<Ship>& ships, std::ostream& out,
                               std::ostream& csv) {
    // One header serves all the tables, because each line starts with the name of its table.
    csv << "table,row,column,value\n";
    // Runs, by seed and over all.
    Table runs("runs", {"seed", "runs", "capped", "median run s", "median distance", "kills/run", "coins/run",
                        "reward/run", "advert/run", "final balance", "last ship flown"});
    // The "all" row is worked out from the single runs, not from the seeds' medians. With runs of
    // 10, 10, 10 s for one seed and 40 s for another it shows 10, where the median of the medians
    // would be 25.
    std::vector<double> allSeconds, allDistance, allKills, allCoins, allReward, allAdvert;
    int allCapped = 0;
    for (const Seed& s : seeds) {
        std::vector<double> seconds, distance, kills, coins, reward, advert;
        int capped = 0;
        for (const AutoPlayer::Run& r : s.runs) {
            capped += r.capped ? 1 : 0;
            // Game time counted at 60 frames a second, not time on the wall: 5400 frames are 90 s,
            // however fast they were played.
            seconds.push_back(static_cast<double>(r.frames) / 60.0);
            distance.push_back(static_cast<double>(r.distance));
            kills.push_back(r.kills);
            coins.push_back(r.coins);
            reward.push_back(r.reward);
            advert.push_back(r.advertCoins);
        }
        allSeconds.insert(allSeconds.end(), seconds.begin(), seconds.end());
        allDistance.insert(allDistance.end(), distance.begin(), distance.end());
        allKills.insert(allKills.end(), kills.begin(), kills.end());
        allCoins.insert(allCoins.end(), coins.begin(), coins.end());
        allReward.insert(allReward.end(), reward.begin(), reward.end());
        allAdvert.insert(allAdvert.end(), advert.begin(), advert.end());
        allCapped += capped;
        // A seed without runs still gets its row, with 0.0 for the medians and means and "-" where
        // there is no last run to ask.
        runs.Row({std::to_string(s.seed), std::to_string(s.runs.size()), std::to_string(capped), Fixed(Median(seconds)),
                  Fixed(Median(distance)), Fixed(Mean(kills)), Fixed(Mean(coins)), Fixed(Mean(reward)),
                  Fixed(Mean(advert)), s.runs.empty() ? "-" : std::to_string(s.runs.back().balance),
                  s.runs.empty() ? "-" : s.runs.back().ship});
    }
    runs.Row({"all", std::to_string(allSeconds.size()), std::to_string(allCapped), Fixed(Median(allSeconds)),
              Fixed(Median(allDistance)), Fixed(Mean(allKills)), Fixed(Mean(allCoins)), Fixed(Mean(allReward)),
              Fixed(Mean(allAdvert)), "", ""});
    runs.Print(out, "Runs (run s: from a run's start to the next; per run: means; capped: ended by the autoplayer "
                    "at the run cap, through the pause screen, with no reward)");
    runs.Csv(csv);

    // Runs needed to afford each ship: the first run after which the coins earned so far (reward,
    // adverts, chest) cover its price, whatever was spent.
    Table afford("afford", {"ship", "price", "median runs", "seeds that got there"});
    for (const Ship& ship : ships) {
        std::vector<double> needed;
        for (const Seed& s : seeds) {
            long long earned = 0;
            // A free ship counts as 0 runs for each seed, even one that has no runs.
            if (ship.cost <= 0) {
                needed.push_back(0);
                continue;
            }
            for (const AutoPlayer::Run& r : s.runs) {
                earned += r.reward + r.advertCoins + r.chestCoins;
                // With earnings of 300, 250 and 500 and a price of 1000, the sums are 300, 550 and
                // 1050, so the third run's number is noted. A seed that never gets there adds
                // nothing to the median and shows up in the last column instead, as in "4/5".
                if (earned >= ship.cost) {
                    needed.push_back(r.number);
                    break;
                }
            }
        }
        afford.Row({ship.name, std::to_string(ship.cost), needed.empty() ? "-" : Fixed(Median(needed)),
                    std::to_string(needed.size()) + "/" + std::to_string(seeds.size())});
    }
    afford.Print(out, "Runs needed to afford each ship (median over the seeds that got there)");
    afford.Csv(csv);

    // Waves played, by pool.
    std::map<std::string, int> waves;
    std::map<std::string, int> pools;
    for (const Seed& s : seeds)
        for (const AutoPlayer::Run& r : s.runs)
            for (const std::string& w : r.waves) {
                ++waves[w];
                // The pool is the part before the first colon. A name without a colon is its own
                // pool, since substr then takes all of it.
                ++pools[w.substr(0, w.find(':'))];
            }
    Table waveTable("waves", {"pool:wave", "played", "share of pool %"});
    for (const auto& [name, n] : waves) {
        // The name is cut the same way as when counting, so the pool is found: 3 plays out of its
        // 12 give 25.0.
        const int inPool = pools[name.substr(0, name.find(':'))];
        waveTable.Row({name, std::to_string(n), Fixed(inPool ? 100.0 * n / inPool : 0.0)});
    }
    waveTable.Print(out, "Waves played, by pool");
    waveTable.Csv(csv);

    // Daily challenges: drawn for each seed's day, completed, and after how many runs.
    struct Kind {
        int drawn = 0;
        int completed = 0;
        std::vector<double> runsToComplete;
    };
    std::map<std::string, Kind> kinds;
    for (const Seed& s : seeds) {
        if (s.runs.empty()) continue;
        // The last run's dailies stand for the set the seed drew.
        const std::vector<AutoPlayer::Daily>& last = s.runs.back().dailies;
        for (size_t slot = 0; slot < last.size(); ++slot) {
            Kind& k = kinds[last[slot].tag.empty() ? "(none)" : last[slot].tag];
            ++k.drawn;
            for (const AutoPlayer::Run& r : s.runs) {
                // Runs that had another daily in this slot are skipped, so their progress is not
                // counted towards this one.
                if (slot >= r.dailies.size() || r.dailies[slot].tag != last[slot].tag) continue;
                const AutoPlayer::Daily& d = r.dailies[slot];
                // A goal of 0 or less never counts as completed, as otherwise an empty slot would
                // pass at once. The break below keeps it to the first run that got there, so a
                // daily is completed at most once per seed.
                if (d.goal > 0.0f && d.progress >= d.goal) {
                    ++k.completed;
                    k.runsToComplete.push_back(r.number);
                    break;
                }
            }
        }
    }
    Table daily("dailies", {"kind", "drawn", "completed", "completed %", "median runs to complete"});
    for (const auto& [tag, k] : kinds)
        daily.Row({tag, std::to_string(k.drawn), std::to_string(k.completed),
                   Fixed(k.drawn ? 100.0 * k.completed / k.drawn : 0.0),
                   k.runsToComplete.empty() ? "-" : Fixed(Median(k.runsToComplete))});
    daily.Print(out, "Daily challenges (the day's three per seed)");
    daily.Csv(csv);
}

int RunBalanceTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const CommandLine& cl) {
    int runs = 10;
    double runCap = CommandLine::kDefaultRunCapMinutes;
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency gives 0 when it cannot tell, and then one job is used.
    int jobs = cores > 0 ? static_cast<int>(cores) : 1;
    std::string csvPath;
    std::vector<uint64_t> seeds;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--run-cap") {
            if (i + 1 >= args.size()) {
                err << "starlane balance: --run-cap needs a value\n";
                return 2;
            }
            const std::string& v = args[++i];
            if (!CommandLine::ParseRunCap(v, runCap)) {
                err << "starlane balance: --run-cap needs a number of minutes above 0 and at most 100000 (got \"" << v
                    << "\")\n";
                return 2;
            }
            continue;
        }
        if (a == "--runs" || a == "--csv" || a == "--jobs") {
            if (i + 1 >= args.size()) {
                err << "starlane balance: " << a << " needs a value\n";
                return 2;
            }
            // The next word is taken as the value whatever it looks like, and moving i past it
            // keeps it from being read as a seed.
            const std::string& v = args[++i];
            long long n = 0;
            if (a == "--csv") csvPath = v;
            else if (a == "--jobs") {
                if (!ParseCount(v, n) || n < 1 || n > 1024) {
                    err << "starlane balance: --jobs needs a whole number from 1 to 1024 (got \"" << v << "\")\n";
                    return 2;
                }
                jobs = static_cast<int>(n);
            } else if (!ParseCount(v, n) || n < 1 || n > 1000) {
                err << "starlane balance: --runs needs a whole number from 1 to 1000 (got \"" << v << "\")\n";
                return 2;
            } else runs = static_cast<int>(n);
            continue;
        }
        long long seed = 0;
        // Any word that is no known option ends up here, so a misspelt option is reported as a bad
        // seed. Negative numbers are refused before the cast, which would turn them into huge
        // seeds.
        if (!ParseCount(a, seed) || seed < 0) {
            err << "starlane balance: \"" << a << "\" is not a seed (a whole number, 0 or more)\n";
            return 2;
        }
        seeds.push_back(static_cast<uint64_t>(seed));
    }
    if (seeds.empty()) seeds = {1, 2, 3, 4, 5};
    bool failed = false;
    const std::unique_ptr<GameData> data = Boot::LoadData(cl, failed);
    if (failed || !data) return 1;
    std::vector<AutoPlayerBalance::Ship> ships;
    std::vector<AutoPlayerBalance::Seed> played;
    // If a job failed, no table is printed, not even for the seeds that were played.
    if (std::string error;
        !AutoPlayerBalance::PlayAll(*data, seeds, runs, AutoPlayer::CapFrames(runCap), jobs, played, error)) {
        err << "starlane balance: " << error << "\n";
        return 1;
    }
    for (const PlayerShipData& s : data->ships) ships.push_back({s.name, s.cost});
    // The CSV is gathered in memory and written in one go once the report is complete.
    std::ostringstream csv;
    out << "Balance over " << seeds.size() << " seeds, " << runs << " runs each, from a new player\n\n";
    AutoPlayerBalance::Report(played, ships, out, csv);
    if (!csvPath.empty()) {
        if (std::string error; !host::DataFolder::WriteOutputFile(csvPath, csv.str(), &error)) {
            err << "starlane balance: " << error << "\n";
            return 1;
        }
        out << "CSV: " << csvPath << "\n";
    }
    // Comes last, so the tables and the CSV are out even when a seed fell short and the exit code
    // is 1.
    return AutoPlayerBalance::SayShortfalls(played, runs, err);
}

int AutoPlayerBalance::SayShortfalls(const std::vector<Seed>& seeds, int runs, std::ostream& err) {
    int code = 0;
    for (const Seed& s : seeds) {
        // A seed with all its runs is passed over, even if it carries a failure text.
        if (static_cast<int>(s.runs.size()) >= runs) continue;
        err << "starlane balance: seed " << s.seed << " played " << s.runs.size() << " of the " << runs
            << " runs asked for: " << (s.failure.empty() ? std::string("it stopped early") : s.failure) << "\n";
        code = 1;
    }
    return code;
}
