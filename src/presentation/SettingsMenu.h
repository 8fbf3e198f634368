#pragma once
// The master volume settings. Placeholder: only what the game manager touches exists so far.

#include "host/Behaviour.h"

class SettingsMenu : public host::BehaviourOf<SettingsMenu> {
public:
    /// Cleared when a run is set up; nothing reads it.
    bool menu = false;

    /// Pushes the volume into the sliders and applies it.
    void UpdateSettings();
};
