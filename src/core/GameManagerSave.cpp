// The game manager's save file: writing and reading the save record, and wiping it.
#include <memory>
#include <optional>
#include <string>

#include "core/GameManager.h"
#include "host/World.h"
#include "progression/Daily.h"
#include "progression/PlayerData.h"
#include "progression/SaveFile.h"

void GameManager::Save() {
    world().log().Info("Game saved! Good job!");
    PlayerData data;
    CopySavedFields(*this, data);
    if (!saveBuffers_) saveBuffers_ = std::make_shared<SaveBuffers>();
    SaveFile(world().files(), world().log(), saveBuffers_.get()).Save(data);
}

void GameManager::Load() {
    host::Log& log = world().log();
    log.Info("Loading game...");
    // Without a readable save the fields keep their first-start values.
    if (!saveBuffers_) saveBuffers_ = std::make_shared<SaveBuffers>();
    if (const std::optional<PlayerData> data = SaveFile(world().files(), log, saveBuffers_.get()).Load())
        CopySavedFields(*data, *this);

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
