#pragma once
// The save record: the player's lasting progress as one plain value, copied from and into the game
// manager's fields of the same names. Its field names, their order and their types are the save
// file's format (see PlayerDataStream), so none of them may be renamed, reordered or retyped.

#include <cstdint>
#include <optional>
#include <string>

#include "core/GameManager.h"

struct GameManager::PlayerData {
    /// Number of fields, in the order ForEachField visits them.
    static constexpr int kFieldCount = 24;

    // Every field starts at zero, false or null.
    int32_t adsWatchedToday = 0;
    bool firstTimePlaying = false;
    int32_t score = 0;
    int32_t coins = 0;
    float daily1Progress = 0.0f;
    float daily1Goal = 0.0f;
    /// A tag is UTF-8 text, or null before the first draw.
    std::optional<std::string> daily1Tag;
    float daily2Progress = 0.0f;
    float daily2Goal = 0.0f;
    std::optional<std::string> daily2Tag;
    float daily3Progress = 0.0f;
    float daily3Goal = 0.0f;
    std::optional<std::string> daily3Tag;
    bool completed3Dailies = false;
    int32_t lastDatePlayed = 0;
    bool openedChest = false;
    bool odyssey = false;
    bool phantom = false;
    bool nebulaTerror = false;
    bool astariz502 = false;
    bool velarusHybrid = false;
    bool saturnv6 = false;
    bool novaiv = false;
    int32_t currentlyEquippedShip = 0;

    /// The values a game without a save starts from: first start pending, no day check yet (-10
    /// equals no day of the month), everything else zero, false or null.
    static PlayerData FirstStart();

    /// Calls visit(name, field) for every field in declaration order; the field is an int32_t&,
    /// bool&, float& or std::optional<std::string>& (const when `record` is const).
    template <typename Record, typename Visit>
    static void ForEachField(Record& record, Visit&& visit);

    bool operator==(const PlayerData&) const = default;
};

template <typename Record, typename Visit>
void GameManager::PlayerData::ForEachField(Record& r, Visit&& visit) {
    visit("adsWatchedToday", r.adsWatchedToday);
    visit("firstTimePlaying", r.firstTimePlaying);
    visit("score", r.score);
    visit("coins", r.coins);
    visit("daily1Progress", r.daily1Progress);
    visit("daily1Goal", r.daily1Goal);
    visit("daily1Tag", r.daily1Tag);
    visit("daily2Progress", r.daily2Progress);
    visit("daily2Goal", r.daily2Goal);
    visit("daily2Tag", r.daily2Tag);
    visit("daily3Progress", r.daily3Progress);
    visit("daily3Goal", r.daily3Goal);
    visit("daily3Tag", r.daily3Tag);
    visit("completed3Dailies", r.completed3Dailies);
    visit("lastDatePlayed", r.lastDatePlayed);
    visit("openedChest", r.openedChest);
    visit("odyssey", r.odyssey);
    visit("phantom", r.phantom);
    visit("nebulaTerror", r.nebulaTerror);
    visit("astariz502", r.astariz502);
    visit("velarusHybrid", r.velarusHybrid);
    visit("saturnv6", r.saturnv6);
    visit("novaiv", r.novaiv);
    visit("currentlyEquippedShip", r.currentlyEquippedShip);
}
