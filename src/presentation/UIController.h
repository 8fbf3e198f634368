#pragma once
// The coin read-out. Placeholder: only what the game manager calls exists so far.

#include "host/Behaviour.h"

class UIController : public host::BehaviourOf<UIController> {
public:
    /// Shows the coin balance.
    void UpdateAll();
};
