#pragma once
// The main menu's coin read-out.

#include "host/Behaviour.h"

namespace host {
class Text;
}

class UIController : public host::BehaviourOf<UIController> {
public:
    host::Text* text_coins = nullptr;

    /// Shows the game manager's coin balance.
    void UpdateAll();
};
