#pragma once
// The player's personal bests, kept in "records.json" of the data folder (written atomically,
// like the settings; the save record does not change): the best score, distance, kills and
// reward of any run, each with the date and the ship of the run that set it. A damaged file is set
// aside as a damaged settings file is, and the bests start over; nothing else is touched.
//
//   {"score":{"value":2330,"date":"2026-12-25","ship":"odyssey"},"distance":{...},...}

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class DataFolder;
class Log;
}  // namespace host

class Records {
public:
    enum Kind { kScore, kDistance, kKills, kReward, kKinds };
    static constexpr const char* kFileName = "records.json";

    struct Best {
        double value = 0.0;  ///< a whole number but for the distance
        std::string date;    ///< "YYYY-MM-DD"; empty while nothing is set
        std::string ship;
        bool set() const { return !date.empty(); }
    };
    /// One finished run, as the results show it.
    struct Run {
        int score = 0;
        float distance = 0.0f;
        int kills = 0;
        int reward = 0;
        std::string date;
        std::string ship;
    };

    /// The file's key and the words of each kind ("score", "distance", ...).
    static std::string_view Key(Kind k);

    /// Reads the file of `folder` (both not owned; they must outlive this). A missing file is a
    /// first start; a damaged one is set aside with an error in the log.
    void Load(const host::DataFolder& folder, host::Log& log);
    /// Takes a run: every best it beats is replaced, and the file is written when one was.
    /// Returns the kinds it beat, in Kind order. A failed write is a warning; the bests stay.
    std::vector<Kind> Note(const Run& run);

    const Best& best(Kind k) const { return bests_[static_cast<size_t>(k)]; }
    /// "New best distance!" and the like, one per beaten kind, on one line; empty for none.
    static std::string Beaten(const std::vector<Kind>& kinds);
    /// The menu's line: the best distance and score, or empty before a first run.
    std::string MenuLine() const;

private:
    std::string Text() const;

    const host::DataFolder* folder_ = nullptr;
    host::Log* log_ = nullptr;
    std::array<Best, kKinds> bests_{};
};
