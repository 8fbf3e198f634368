#pragma once
// The ship store screen. Placeholder: the game manager only holds it.

#include "host/Behaviour.h"

class StoreMk2 : public host::BehaviourOf<StoreMk2> {};
