// The game manager's save file: writing and reading the save record, and wiping it.
#include <optional>
#include <string>

#include "core/GameManager.h"
#include "host/World.h"
#include "progression/Daily.h"
#include "progression/PlayerData.h"
#include "progression/SaveFile.h"

namespace {

using PlayerData = GameManager::PlayerData;

/// Copies the 24 saved fields, which the manager and the record name alike, in either direction.
template <typename From, typename To>
void CopySavedFields(const From& from, To& to) {
    to.adsWatchedToday = from.adsWatchedToday;
    to.firstTimePlaying = from.firstTimePlaying;
    to.score = from.score;
    to.coins = from.coins;
    to.daily1Progress = from.daily1Progress;
    to.daily1Goal = from.daily1Goal;
    to.daily1Tag = from.daily1Tag;
    to.daily2Progress = from.daily2Progress;
    to.daily2Goal = from.daily2Goal;
    to.daily2Tag = from.daily2Tag;
    to.daily3Progress = from.daily3Progress;
    to.daily3Goal = from.daily3Goal;
    to.daily3Tag = from.daily3Tag;
    to.completed3Dailies = from.completed3Dailies;
    to.lastDatePlayed = from.lastDatePlayed;
    to.openedChest = from.openedChest;
    to.odyssey = from.odyssey;
    to.phantom = from.phantom;
    to.nebulaTerror = from.nebulaTerror;
    to.astariz502 = from.astariz502;
    to.velarusHybrid = from.velarusHybrid;
    to.saturnv6 = from.saturnv6;
    to.novaiv = from.novaiv;
    to.currentlyEquippedShip = from.currentlyEquippedShip;
}

}  // namespace

void GameManager::Save() {
    world().log().Info("Game saved! Good job!");
    PlayerData data;
    CopySavedFields(*this, data);
    SaveFile(world().files(), world().log()).Save(data);
}

void GameManager::Load() {
    host::Log& log = world().log();
    log.Info("Loading game...");
    // Without a readable save the fields keep their first-start values.
    if (const std::optional<PlayerData> data = SaveFile(world().files(), log).Load()) CopySavedFields(*data, *this);

    EquipShip(currentlyEquippedShip);
    UpdateAllCoinDisplays();
    GetDailiesByTag();

    // The same search once more, without logs or draws; a slot still without a record draws anew.
    daily1 = FindDailyByTag(daily1Tag, daily1);
    daily2 = FindDailyByTag(daily2Tag, daily2);
    daily3 = FindDailyByTag(daily3Tag, daily3);
    if (!daily1 || !daily2 || !daily3) {
        log.Info("One of the dailies is null. Getting random dailies.");
        GetRandomDailies();
    }

    CheckDailyDay();
    log.Info("Game Loaded! Have fun!");
}

void GameManager::DeleteAllData() {
    // Ship 0 (`apprentice`) is not saved and stays owned; displays, the ship and the bound
    // records are left as they are.
    CopySavedFields(PlayerData::FirstStart(), *this);
    Save();
}
