#pragma once
// The results tally shown at the end of a run. Placeholder: the game manager only activates its
// object.

#include "host/Behaviour.h"

class CoinsEarnedMk3 : public host::BehaviourOf<CoinsEarnedMk3> {};
