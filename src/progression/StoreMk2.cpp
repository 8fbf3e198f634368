/*
 * Shows which ships are owned, for sale or equipped, and sells them for coins. Opening the screen
 * first copies ownership from the game manager and then sets the widgets from that copy, so
 * SetupOwnedShips has to run before SetupStore. TryBuy changes the manager's coins and ownership
 * and then runs the same two steps again, which keeps the copy and the screen in line with the
 * manager.
 */
#include "progression/StoreMk2.h"

#include <string>

#include "core/GameManager.h"
#include "host/GameObject.h"
#include "host/Text.h"
#include "host/TextFormat.h"
#include "host/World.h"
#include "player/PlayerShipData.h"
#include "presentation/AudioPlayer.h"

namespace {

void SetActive(const std::vector<host::GameObject*>& objects, size_t i, bool active) {
    if (i < objects.size() && objects[i]) objects[i]->SetActive(active);
}

}  // namespace

void StoreMk2::OnEnable() {
    SetupOwnedShips();
    SetupStore();
}

void StoreMk2::SetupOwnedShips() {
    const GameManager* gm = GameManager::gManager;
    ownedShips.clear();
    // Ship 0 is owned without asking, and pushing it first makes the loop below put ship i at
    // index i.
    ownedShips.push_back(true);
    // Without a manager the list holds ship 0 alone, and Owned answers false for indices past its
    // end.
    if (!gm) return;
    for (int i = 1; i < GameManager::kShipCount; ++i) ownedShips.push_back(gm->OwnsShip(i));
}

void StoreMk2::UpdateCoins() {
    if (coinDisplay && GameManager::gManager) coinDisplay->SetText(host::TextFormat::Int(GameManager::gManager->coins));
}

void StoreMk2::SetupStore() {
    UpdateCoins();
    // Every ship's widgets, owned or not, so a ship lost to "Delete all data" offers its buy
    // button again.
    for (size_t i = 0; i < allShips.size(); ++i) {
        const bool owned = Owned(i);
        SetActive(equippedImages, i, false);
        SetActive(buyButtons, i, !owned);
        SetActive(equipButtons, i, owned);
    }
    // The sign is tested before the cast, because a negative index would become a huge unsigned
    // one.
    if (const GameManager* gm = GameManager::gManager; gm && gm->currentlyEquippedShip >= 0) {
        const auto c = static_cast<size_t>(gm->currentlyEquippedShip);
        SetActive(equipButtons, c, false);
        SetActive(equippedImages, c, true);
    }
}

void StoreMk2::TryBuy(int i) {
    GameManager* gm = GameManager::gManager;
    host::Log& log = world().log();
    // The null test matters here because the entry is dereferenced just below.
    if (i < 0 || static_cast<size_t>(i) >= allShips.size() || !allShips[static_cast<size_t>(i)] || !gm) {
        log.Warning(host::Concat("No ship to buy at store index ", host::TextFormat::Int(i), "."));
        return;
    }
    const auto index = static_cast<size_t>(i);
    const PlayerShipData& ship = *allShips[index];
    if (Owned(index)) {
        log.Info("Something went wrong. Already owns ship.");
        return;
    }
    // With 300 coins a cost of 301 is refused, while a cost of 300 goes through and leaves 0.
    if (gm->coins < ship.cost) {
        if (gm->aPlayer) gm->aPlayer->PlaySound("notEnough");
        log.Info(host::Concat("Not enough coins!. It costs ", host::TextFormat::Int(ship.cost), " and I have ",
                              host::TextFormat::Int(gm->coins)));
        return;
    }
    log.Info(host::Concat("Buying ", ship.name, ". It costs ", host::TextFormat::Int(ship.cost), " and I have ",
                          host::TextFormat::Int(gm->coins)));
    if (gm->aPlayer) gm->aPlayer->PlaySound("purchased");
    gm->coins -= ship.cost;
    if (gm->coins < 0) gm->coins = 0;
    // The list can be shorter than the ship list, so it grows with false entries before the index
    // is written.
    if (ownedShips.size() <= index) ownedShips.resize(index + 1, false);
    ownedShips[index] = true;
    // Called after the coins are taken, so the manager's balance is already the reduced one when
    // ownership changes.
    gm->SetOwnedShip(i, true);
    UpdateCoins();
    SetupOwnedShips();
    SetupStore();
}
