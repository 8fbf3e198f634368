#pragma once
// The older ship store screen, which no scene offers any more. It keeps its own list of the ships
// it has sold (`ownedShips`) for its buttons, but a purchase goes through the game manager's
// ownership (SetOwnedShip, which saves), so a ship bought here is kept and a ship already owned
// is not sold twice.
//
// Every pointer is an editor value (non-owning; a missing one is skipped). The widget arrays and
// `shipPrices` are indexed by ship index; an index outside them is skipped.
// Meant for a scene that wants the one-row store; the game scene's hangar uses StoreMk2.

#include <vector>

#include "host/Behaviour.h"
#include "host/Color.h"
#include "host/Event.h"

namespace host {
class GameObject;
class Image;
class Text;
}  // namespace host

class PlayerShip;
struct PlayerShipData;

class Store : public host::BehaviourOf<Store> {
public:
    PlayerShip* pShip = nullptr;
    std::vector<PlayerShipData*> totalShips;
    std::vector<PlayerShipData*> ownedShips;
    std::vector<int> shipPrices;
    std::vector<host::GameObject*> buyButtons;
    std::vector<host::GameObject*> equipButtons;
    std::vector<host::GameObject*> equippedText;
    std::vector<host::Image*> backGroundPanels;
    host::Color equippedColor = host::Color::White();
    host::Color unequippedColor = host::Color::White();
    host::Text* storeCoinDisplay = nullptr;
    host::Event<> OnNotEnoughCoins;

    /// Developer command "Update Store": the balance as "x<coins>", then every ship's buttons,
    /// marker and panel colour.
    void UpdateStore();
    /// Equips totalShips[i].
    void EquipShipInt(int i);
    /// Makes `ship` the player ship's definition and marks it on the screen.
    void EquipShip(PlayerShipData* ship);
    /// Buys ship `i` through the game manager when it is not owned and the balance covers its
    /// price, then equips it.
    void TryBuy(int i);

private:
    bool Sold(const PlayerShipData* ship) const;
};
