#pragma once
// The on-screen debug read-out. Placeholder: the game manager only holds it.

#include "host/Behaviour.h"

class RealDebug : public host::BehaviourOf<RealDebug> {};
