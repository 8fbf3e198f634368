#pragma once
// The menu's ship store screen: the eight ships in store order, a buy button for each ship not
// owned, an equip button for each owned one and an "equipped" marker on the equipped ship.
// Ownership itself lives on the game manager (and in the save); `ownedShips` is this screen's
// copy, rebuilt from it each time the screen is enabled and after every purchase.
//
// Every pointer is an editor value set by the scene assembly: non-owning, and a missing one is
// skipped. The widget arrays are indexed by ship index; a missing entry is skipped too.

#include <vector>

#include "host/Behaviour.h"

namespace host {
class GameObject;
class Text;
}  // namespace host

struct PlayerShipData;

class StoreMk2 : public host::BehaviourOf<StoreMk2> {
public:
    /// Owned flag per ship index. Its starting content is editor data: the store may be refreshed
    /// (by EquipShip while loading) before the screen was ever enabled.
    std::vector<bool> ownedShips;
    std::vector<PlayerShipData*> allShips;
    std::vector<host::GameObject*> equipButtons;
    std::vector<host::GameObject*> equippedImages;
    std::vector<host::GameObject*> buyButtons;
    host::Text* coinDisplay = nullptr;

    /// A buy button: buys ship `i` when it is not owned and the balance covers its price (a
    /// balance equal to the price is enough). Does not equip it.
    void TryBuy(int i);
    /// Rebuilds `ownedShips` from the game manager: ship 0, then the seven saved flags.
    void SetupOwnedShips();
    /// Shows the balance and every ship's buttons: buy for a ship not owned, equip for an owned
    /// one, the marker (and no equip button) for the equipped one.
    void SetupStore();
    /// Shows the balance.
    void UpdateCoins();

protected:
    /// The screen comes up: the owned list, then the widgets.
    void OnEnable() override;

private:
    bool Owned(size_t i) const { return i < ownedShips.size() && ownedShips[i]; }
};
