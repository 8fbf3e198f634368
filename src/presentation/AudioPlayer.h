#pragma once
// The interface's sound effects. Placeholder: the game manager only holds it.

#include "host/Behaviour.h"

class AudioPlayer : public host::BehaviourOf<AudioPlayer> {};
