/*
 * Fills a ProgressionData from the texts of two JSON files, the challenges first and the adverts
 * second, and stops at the first fault. Each text is parsed into a JSON tree, a DataReader takes
 * the fields out with their bounds, and the rules that tie several fields or entries together are
 * checked by hand afterwards. One error string is handed through all the steps, so it carries the
 * message of the step that failed. Values go straight into the caller's object and its lists are
 * appended to, so it should start out empty, and a failed read can leave it partly filled.
 */
#include "app/data/ProgressionData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/data/DataReader.h"

namespace {

using nlohmann::json;

constexpr int kBigGoal = 1000000;
constexpr int kBigReward = 1000000;
constexpr int kMinimumDailies = 3;
constexpr size_t kGameIdDigits = 7;

// Keeps two faults apart: a name absent from the map is reported here, a text that does not parse
// by DataReader::Parse.
bool Parse(const std::map<std::string, std::string>& files, const std::string& name, json& out, std::string& error) {
    const auto it = files.find(name);
    if (it == files.end()) {
        error = name + ": file missing";
        return false;
    }
    return DataReader::Parse(name, it->second, out, error);
}

bool ReadDailies(const json& root, ProgressionData& d, std::string& error) {
    const std::string file = "dailies.json";
    DataReader top(file, "", root, error);
    top.Int("chestReward", d.dailyChestRewardAmount, 0, kBigReward);
    const json* list = top.Array("dailies");
    // The reads above are not tested one by one; Finish gives the verdict on them together. It
    // must stay ahead of the first use of list, which is dereferenced without a null check.
    if (!top.Finish()) return false;
    if (list->size() < static_cast<size_t>(kMinimumDailies))
        return DataReader(file, "", root, error)
            .Fail("dailies", "needs at least " + std::to_string(kMinimumDailies) + " challenges (three are drawn " +
                                 "at once), got " + std::to_string(list->size()));
    const auto& tags = ProgressionData::Tags();
    for (size_t i = 0; i < list->size(); ++i) {
        // Built in place: emplace_back on a deque leaves earlier records at their addresses, so
        // pointers to them hold while the table grows.
        Daily& daily = d.dailies.emplace_back();
        DataReader r(file, "daily " + std::to_string(i), (*list)[i], error);
        r.String("name", daily.name);
        r.String("tag", daily.tag);
        r.String("text", daily.text);
        r.Int("minGoal", daily.minGoal, 0, kBigGoal);
        r.Int("maxGoal", daily.maxGoal, 0, kBigGoal);
        if (!r.Finish()) return false;
        // The comparison is exact, so "Coin" is refused where "coin" passes. The message spells
        // the tags out by hand and has to be kept in step with Tags().
        if (std::find(tags.begin(), tags.end(), daily.tag) == tags.end())
            return r.Fail("tag", DataReader::Quote(daily.tag) +
                                     " is not a tag that is counted (coin, enemy, incara, vizarai, arkunal, asteroid, "
                                     "distance)");
        // Equal bounds pass: 50 and 50 is accepted, 60 and 50 is refused.
        if (daily.minGoal > daily.maxGoal)
            return r.Fail("minGoal", "is above maxGoal (" + std::to_string(daily.minGoal) + " > " +
                                         std::to_string(daily.maxGoal) + ")");
    }
    return true;
}

bool ReadAdverts(const json& root, ProgressionData::Adverts& a, std::string& error) {
    const std::string file = "adverts.json";
    DataReader r(file, "", root, error);
    r.String("gameId", a.gameId);
    r.Bool("testMode", a.testMode);
    const json* placements = r.Array("placements");
    r.String("defaultPlacement", a.service.defaultPlacement);
    r.String("coinsPlacement", a.coinsPlacement);
    r.Int("coinPerAdAfterRun", a.coinPerAdAfterRun, 0, kBigReward);
    r.Int("dailyAdLimit", a.dailyAdLimit, 0, 1000);
    r.Float("cooldownBetweenAds", a.cooldownBetweenAds, 0, 86400);
    r.Float("readySeconds", a.service.readySeconds, 0, 600);
    r.Float("videoSeconds", a.service.videoSeconds, 0.1f, 600);
    r.Float("skipAfterSeconds", a.service.skipAfterSeconds, 0, 600);
    if (!r.Finish()) return false;
    // The identifier stays text, so leading zeros count as digits: "0012345" passes, "12345" fails
    // on its length.
    if (a.gameId.size() != kGameIdDigits ||
        !std::all_of(a.gameId.begin(), a.gameId.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return r.Fail("gameId", "must be the service's seven-digit game identifier, got " + DataReader::Quote(a.gameId));
    if (placements->empty()) return r.Fail("placements", "needs at least one placement");
    for (size_t i = 0; i < placements->size(); ++i) {
        const json& p = (*placements)[i];
        // The kind is tested first because get<std::string> throws on a JSON value that is not a
        // string.
        if (!p.is_string() || p.get<std::string>().empty())
            return r.Fail("placements", "entry " + std::to_string(i) + " must be a placement name, got " +
                                            DataReader::QuoteValue(p));
        a.service.placements.push_back(p.get<std::string>());
    }
    // Searches the list filled by the loop above, so both placement checks have to come after it.
    const auto known = [&](const std::string& id) {
        return std::find(a.service.placements.begin(), a.service.placements.end(), id) != a.service.placements.end();
    };
    if (!known(a.service.defaultPlacement))
        return r.Fail("defaultPlacement", DataReader::Quote(a.service.defaultPlacement) + " is not in \"placements\"");
    if (!known(a.coinsPlacement))
        return r.Fail("coinsPlacement", DataReader::Quote(a.coinsPlacement) + " is not in \"placements\"");
    // A skip time equal to the video's length is still accepted.
    if (a.service.skipAfterSeconds > a.service.videoSeconds)
        return r.Fail("skipAfterSeconds", "is longer than the video (videoSeconds)");
    return true;
}

}  // namespace

const std::vector<std::string>& ProgressionData::FileNames() {
    // Read and the two readers repeat these names as literals, so a renamed file has to change
    // there too.
    static const std::vector<std::string> names = {"dailies.json", "adverts.json"};
    return names;
}

const std::vector<std::string>& ProgressionData::Tags() {
    static const std::vector<std::string> tags = {"coin",    "enemy",    "incara",  "vizarai",
                                                  "arkunal", "asteroid", "distance"};
    return tags;
}

bool ProgressionData::Read(const std::map<std::string, std::string>& files, ProgressionData& out, std::string& error) {
    json dailies, adverts;
    // The short circuit means ReadDailies sees only a tree that parsed, and adverts.json is not
    // looked at once the challenges have failed.
    if (!Parse(files, "dailies.json", dailies, error) || !ReadDailies(dailies, out, error)) return false;
    if (!Parse(files, "adverts.json", adverts, error) || !ReadAdverts(adverts, out.adverts, error)) return false;
    return true;
}
