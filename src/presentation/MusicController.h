#pragma once
// The background music. Placeholder: the game manager only holds it.

#include "host/Behaviour.h"

class MusicController : public host::BehaviourOf<MusicController> {};
