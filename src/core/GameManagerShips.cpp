// The game manager's ships: ownership flags and the equipped ship.
#include <array>

#include "core/GameManager.h"
#include "host/TextFormat.h"
#include "host/World.h"
#include "player/PlayerShip.h"
#include "progression/StoreMk2.h"

namespace {

/// The ownership flags by ship index (ship 0's flag included).
constexpr std::array<bool GameManager::*, GameManager::kShipCount> kFlags = {
    &GameManager::apprentice, &GameManager::odyssey,       &GameManager::phantom,  &GameManager::nebulaTerror,
    &GameManager::astariz502, &GameManager::velarusHybrid, &GameManager::saturnv6, &GameManager::novaiv};

}  // namespace

void GameManager::SetOwnedShip(int i, bool b) {
    if (i >= 0 && i < kShipCount) this->*kFlags[static_cast<size_t>(i)] = b;
    Save();
}

bool GameManager::OwnsShip(int i) const {
    if (i < 0 || i >= kShipCount) return false;
    return this->*kFlags[static_cast<size_t>(i)];
}

void GameManager::EquipShip(int i) {
    // A store index or a saved index outside the list, or a ship not owned (a save written
    // before its ship was lost to "Delete all data"), falls back to the first ship.
    const bool inList = i >= 0 && i < kShipCount && (allShips.empty() || static_cast<size_t>(i) < allShips.size());
    if (!inList) {
        world().log().Warning(host::Concat("Ship ", host::TextFormat::Int(i), " is not in the ship list; equipping ship 0."));
        i = 0;
    } else if (!OwnsShip(i)) {
        world().log().Warning(host::Concat("Ship ", host::TextFormat::Int(i), " is not owned; equipping ship 0."));
        i = 0;
    }
    currentlyEquippedShip = i;
    if (playerScript && static_cast<size_t>(i) < allShips.size()) playerScript->pShipData = allShips[static_cast<size_t>(i)];
    if (storeScript) storeScript->SetupStore();
}
