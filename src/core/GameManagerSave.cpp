// The game manager's save file: writing and reading the save record, and wiping it.
#include <optional>
#include <string>

#include "core/GameManager.h"
#include "host/World.h"
#include "progression/Daily.h"
#include "progression/PlayerData.h"
#include "progression/SaveFile.h"

namespace {

/// The binding by tag: the table's entries from the first up to the one before the last, the
/// last match winning; without a match (or with a null tag) the slot keeps `current`.
Daily* FindDailyByTag(const std::vector<Daily*>& table, const std::optional<std::string>& tag, Daily* current) {
    if (!tag) return current;
    for (size_t i = 0; i + 1 < table.size(); ++i)
        if (table[i] && table[i]->tag == *tag) current = table[i];
    return current;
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
    daily1 = FindDailyByTag(allDailies, daily1Tag, daily1);
    daily2 = FindDailyByTag(allDailies, daily2Tag, daily2);
    daily3 = FindDailyByTag(allDailies, daily3Tag, daily3);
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

// ---------------------------------------------------------------------------------------------
// Stand-ins for steps of the daily challenges and the store, which come with those layers; they do
// only what loading needs of them so far.

void GameManager::CheckDailyDay() {}

void GameManager::GetRandomDailies() {}

void GameManager::GetDailiesByTag() {}

void GameManager::EquipShip(int i) { currentlyEquippedShip = i; }
