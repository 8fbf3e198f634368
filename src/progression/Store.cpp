/*
 * Runs a one-row ship shop: it checks a purchase, takes the coins, records the ship and redraws
 * the row. TryBuy drives the rest, calling EquipShip to change the player ship's definition and
 * then UpdateStore to set the widgets from the ship list, the sold list and the equipped ship. The
 * lists are parallel and share one index, and the small helpers skip an index that a widget list
 * does not reach.
 */
#include "progression/Store.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "host/GameObject.h"
#include "host/Image.h"
#include "host/Text.h"
#include "host/TextFormat.h"
#include "host/World.h"
#include "player/PlayerShip.h"

namespace {

template <typename T>
T* At(const std::vector<T*>& list, size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

void SetActive(const std::vector<host::GameObject*>& objects, size_t i, bool active) {
    if (host::GameObject* o = At(objects, i)) o->SetActive(active);
}

void Colour(const std::vector<host::Image*>& panels, size_t i, const host::Color& c) {
    if (host::Image* p = At(panels, i)) p->color = c;
}

}  // namespace

bool Store::Sold(const PlayerShipData* ship) const {
    // A null entry in the ship list never counts as sold, even if the sold list holds a null too.
    return ship && std::find(ownedShips.begin(), ownedShips.end(), ship) != ownedShips.end();
}

void Store::UpdateStore() {
    const GameManager* gm = GameManager::gManager;
    if (storeCoinDisplay && gm) storeCoinDisplay->SetText(host::Concat("x", host::TextFormat::Int(gm->coins)));
    const PlayerShipData* current = pShip ? pShip->pShipData : nullptr;
    for (size_t i = 0; i < totalShips.size(); ++i) {
        SetActive(buyButtons, i, true);
        SetActive(equippedText, i, false);
        SetActive(equipButtons, i, false);
        Colour(backGroundPanels, i, unequippedColor);
        if (Sold(totalShips[i])) {
            SetActive(buyButtons, i, false);
            SetActive(equipButtons, i, true);
        }
        // Comes after the ownership test because it turns off the equip button that test may just
        // have turned on.
        if (totalShips[i] && totalShips[i] == current) {
            Colour(backGroundPanels, i, equippedColor);
            SetActive(equippedText, i, true);
            SetActive(equipButtons, i, false);
        }
    }
    // Ship 0 ends with neither button, whatever the loop chose for it.
    SetActive(equipButtons, 0, false);
    SetActive(buyButtons, 0, false);
}

void Store::EquipShipInt(int i) {
    if (i < 0 || static_cast<size_t>(i) >= totalShips.size()) {
        world().log().Warning(host::Concat("No ship to equip at store index ", host::TextFormat::Int(i), "."));
        return;
    }
    EquipShip(totalShips[static_cast<size_t>(i)]);
}

void Store::EquipShip(PlayerShipData* ship) {
    // The definition is swapped first; without a player ship only the marks on the screen change.
    if (pShip) pShip->pShipData = ship;
    for (size_t i = 0; i < totalShips.size(); ++i) {
        SetActive(equipButtons, i, true);
        if (totalShips[i] != ship) {
            Colour(backGroundPanels, i, unequippedColor);
            SetActive(equippedText, i, false);
        } else {
            Colour(backGroundPanels, i, equippedColor);
            SetActive(equipButtons, i, false);
            SetActive(buyButtons, i, false);
        }
    }
}

void Store::TryBuy(int i) {
    GameManager* gm = GameManager::gManager;
    host::Log& log = world().log();
    // The index is checked against the prices as well, since that list may be shorter than the
    // ship list and both are read below.
    if (!gm || i < 0 || static_cast<size_t>(i) >= totalShips.size() || static_cast<size_t>(i) >= shipPrices.size()) {
        log.Warning(host::Concat("No ship to buy at store index ", host::TextFormat::Int(i), "."));
        return;
    }
    const auto index = static_cast<size_t>(i);
    if (gm->OwnsShip(i) || Sold(totalShips[index])) {
        log.Info("Something went wrong. Already owns ship.");
        return;
    }
    // A balance equal to the price passes: 500 coins for a price of 500 leaves 0.
    if (gm->coins < shipPrices[index]) {
        log.Info("Not enough coins");
        OnNotEnoughCoins.Invoke();
        return;
    }
    // Paid before SetOwnedShip, which saves, so the stored balance already lacks the price.
    gm->coins -= shipPrices[index];
    ownedShips.push_back(totalShips[index]);
    // The game manager keeps the ship (and saves), so it outlives this screen.
    gm->SetOwnedShip(i, true);
    EquipShip(totalShips[index]);
    // Runs last so that the buttons follow the sold list again after EquipShip has set them by the
    // equipped ship alone.
    UpdateStore();
}
