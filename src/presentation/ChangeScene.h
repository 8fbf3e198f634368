#pragma once
// Loads a scene by its index, for buttons and animation events.

#include "host/Behaviour.h"

class ChangeScene : public host::BehaviourOf<ChangeScene> {
public:
    /// Loads scene index `i` at the end of the frame; an unknown index is reported and ignored.
    void ChangeTo(int i);
};
